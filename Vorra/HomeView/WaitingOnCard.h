#pragma once

#include "Books/DocumentFigures.h"
#include "Money/Day.h"
#include "Pieces/Card.h"

#include <QUuid>

class AppModel;
class ThemedLabel;
class QVBoxLayout;
struct Library;

// The "Waiting on" card: the issued invoices that still have money due, late ones first and then
// by due date, at most six, under the total owed in the home currency. "Remind" opens the reminder
// sheet for the invoice; a click elsewhere on a row opens it in the invoices screen.
class WaitingOnCard : public Card {
    Q_OBJECT
public:
    struct Row {
        QUuid id;
        QString client; // the buyer frozen in the invoice, else the client's name, else "—"
        QString detail; // "INV-7 · 3 days late" or "INV-7 · due 7 Mar"
        bool late = false;
        QString balance; // in the invoice's own currency

        bool operator==(const Row&) const = default;
    };
    static constexpr qsizetype maxRows = 6;

    WaitingOnCard(AppModel& model, QWidget* parent = nullptr);

    // The rows the card lists for the books on a day.
    static QList<Row> rowsOf(const Library& library, const Day& today, const DocumentFigures& known = {});
    void setContent(const QList<Row>& rows, const QString& total);

    const QList<Row>& rows() const { return m_rows; }
    QString total() const;

private:
    void rebuild();
    QWidget* rowWidget(const Row& row);

    AppModel& m_model;
    ThemedLabel* m_total;
    QVBoxLayout* m_list;
    QList<Row> m_rows;
    bool m_built = false;
};
