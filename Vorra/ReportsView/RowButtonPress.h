#pragma once

#include <QPersistentModelIndex>
#include <QRectF>

class QEvent;
class QStyleOptionViewItem;

// A button a delegate draws in its rows: which row's button is held down (drawn pressed until
// the release) and whether a release on it completes a click.
class RowButtonPress {
public:
    bool isDown(const QModelIndex& index) const { return m_pressed == index; }

    enum class Outcome { ignored, taken, clicked };
    // A mouse event of the row drawn in `option.rect` whose button lies at `button`: `taken` when
    // it pressed or released the button without completing a click, `clicked` when it did.
    Outcome handle(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index, const QRectF& button);

private:
    QPersistentModelIndex m_pressed;
};
