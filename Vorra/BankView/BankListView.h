#pragma once

#include "BankRow.h"

#include "Theme/RowActions.h"

#include <QListView>
#include <QPointer>

class AppModel;
class BankLineModel;
class BankSuggestions;
class RowFocus;
class QMenu;

// The bank screen's list of line cards (painted, one per line, laid out as they come into view)
// and what a click on a card's parts does: a link opens its expense or invoice, "Match" links
// the suggestion, the actions button opens the line's menu. The keyboard reaches every card's
// link and buttons (RowFocus); assistive technology reads a card as one item with those buttons.
class BankListView : public QListView, public RowActions {
    Q_OBJECT
public:
    BankListView(AppModel& model, BankLineModel& lines, BankSuggestions& suggestions, QWidget* parent = nullptr);

    // What the card of a row shows and where its parts stand, as drawn now.
    BankRow::Content content(int row) const;
    BankRow::Geometry rowGeometry(int row) const;
    const BankTransaction& line(int row) const;
    QString amount(int row) const;

    // The line's actions menu, built from the books as they are now.
    static QMenu* actionsMenu(AppModel& model, const BankTransaction& line, QWidget* parent);

    // Does what a click at a point of the row does (tests click through this too).
    void clickAt(int row, QPoint point);

    QString rowName(const QModelIndex& index) const override;
    QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void pressButton(const QModelIndex& index, int button) override;
    QMenu* openMenu(const QModelIndex& index, int button) const override;
    QRect focusRect(const QModelIndex& index, const QRect& rowRect) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& m_model;
    BankLineModel& m_lines;
    BankSuggestions& m_suggestions;
    RowFocus* m_focus;
    QPointer<QMenu> m_menu; // the actions menu while it is open, and its row
    int m_menuRow = -1;
};
