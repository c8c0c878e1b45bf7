#pragma once

#include "BankRow.h"

#include <QListView>

class AppModel;
class BankLineModel;
class BankSuggestions;
class QMenu;

// The bank screen's list of line cards (painted, one per line, laid out as they come into view)
// and what a click on a card's parts does: a link opens its expense or invoice, "Match" links
// the suggestion, the actions button opens the line's menu.
class BankListView : public QListView {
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    AppModel& m_model;
    BankLineModel& m_lines;
    BankSuggestions& m_suggestions;
};
