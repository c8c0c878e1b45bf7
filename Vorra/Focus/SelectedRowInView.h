#pragma once

#include <QObject>

class QAbstractItemView;

// Keeps a list's chosen row (RowActions::chosenRow) wholly in view once it is chosen, scrolling as
// little as it takes. A row chosen before the list has its final size (while its screen is hidden,
// before the window is laid out) is brought into view again each time the list is laid out or
// resized, until the person scrolls the list by hand: only then does the list know where the row
// lies on it.
class SelectedRowInView : public QObject {
    Q_OBJECT
public:
    explicit SelectedRowInView(QAbstractItemView* view);

    // A row was chosen (by the model, by the keys, a click): bring it into view.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scroll();
    void scrollLater();

    QAbstractItemView* m_view;
    bool m_following = false;
    bool m_scheduled = false;
};
