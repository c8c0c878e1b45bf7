#pragma once

#include "DraftHandle.h"

#include <QList>
#include <QWidget>

class LineRow;
class LinesCard;
class PullDown;
class QVBoxLayout;
class TotalsColumn;
class VorraButton;

// The lines of a draft and its live totals: a row per line in a card, the buttons that add a blank
// line, a catalogue item or (on an invoice) all of the client's billable expenses, and the totals
// under them. Everything shown is worked out again from the draft at each refresh.
class LinesEditor : public QWidget {
    Q_OBJECT
public:
    LinesEditor(const DraftHandle& draft, DocKind kind, QWidget* parent = nullptr);

    void refresh(const Document& draft);

    // The actions, as the buttons and menu run them.
    void addBlankLine();
    void addFromCatalogue(const CatalogItem& item);
    void addBillableExpenses();
    void removeLine(const QUuid& lineID);

    // Whether the draft's lines are taxed: the regime charges tax and the supply type does.
    static bool taxes(const Business& business, const Document& draft);

    QList<LineRow*> rows() const { return m_rows; }
    // The buttons that add lines, which the draft puts after its fields in the Tab key's order.
    QList<QWidget*> lineMakers() const;

private:
    void rebuildRows(const Document& draft, bool india);
    // After the rows are made again: the keyboard goes back to the row it was in (the same line,
    // or the one that took the place of a removed line) and to the same box, or to a line just
    // added; without lines, to "+ Line".
    void keepFocus(qsizetype row, const QUuid& line, const QString& control);
    // The client's billable expenses not billed yet, worked out again only when the expenses or
    // the client changed.
    const QList<Expense>& unbilled(const Library& library, const std::optional<QUuid>& client);
    void rebuildCatalogue(const Library& library, const QString& currency);

    DraftHandle m_draft;
    VorraButton* m_billable;
    PullDown* m_catalogue;
    VorraButton* m_addLine;
    LinesCard* m_card;
    QList<LineRow*> m_rows;
    QList<QWidget*> m_rules;
    QList<QUuid> m_rowIDs;
    bool m_rowsIndia = false;
    bool m_focusNewLine = false;
    QList<QPair<QUuid, QString>> m_catalogueShown;
    TotalsColumn* m_totals;
    RecordList<Expense> m_expensesSeen;
    std::optional<QUuid> m_unbilledClient;
    QList<Expense> m_unbilled;
    bool m_unbilledKnown = false;
};
