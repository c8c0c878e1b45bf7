/*
 * Lists the recurring expenses of the books, one RecurringRow each, or a hint when there are none.
 * The sheet holds no data of its own: rows write to the books themselves, and refresh() compares
 * the rows with the records to decide between updating and rebuilding. The Tab order is set again
 * with each rebuild because the old widgets are gone.
 */
#include "RecurringSheet.h"

#include "AppModel/OpenBooks.h"
#include "RecurringRow.h"
#include "SheetFrame.h"
#include "SheetList.h"
#include "Views/TabOrder.h"

#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRecurringWidth = 560;
constexpr int kEmptyPadding = 20;
} // namespace

RecurringSheet::RecurringSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kRecurringWidth, u"Recurring expenses"_s,
        u"Added automatically on their day, each time Vorra opens."_s, parent)
    , m_list(new SheetList(kMaxListHeight))
    , m_empty(new ThemedLabel(u"Open an expense and choose Repeat to have Vorra add it every week, month, quarter "
                              u"or year."_s,
          Theme::Typo::body(), Theme::ink2))
{
    m_list->setObjectName(u"recurring"_s);
    m_empty->setObjectName(u"empty"_s);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, kEmptyPadding, 0, kEmptyPadding);
    frame()->addItem(m_list);
    // The list and the hint are both in the frame from the start; refresh() shows or hides the
    // hint.
    frame()->addItem(m_empty);

    VorraButton* done = makePrimaryButton(u"Done"_s);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    frame()->addItem(buttonRow({ done }));
    refreshNow();
}

void RecurringSheet::refresh()
{
    const QList<RecurringExpense>& records = OpenBooks::of(model()).lib().recurring;
    // Rows are kept while ids and order match, so changing a frequency leaves the control in use
    // alive. Rows A, B against records B, A differ at index 0 and are rebuilt. The size check
    // comes first so that no missing row is asked for.
    bool same = m_list->count() == records.size();
    for (qsizetype i = 0; same && i < records.size(); ++i)
        same = static_cast<RecurringRow*>(m_list->row(int(i)))->recordID() == records[i].id;
    if (same) {
        for (qsizetype i = 0; i < records.size(); ++i)
            static_cast<RecurringRow*>(m_list->row(int(i)))->display(records[i]);
    } else {
        m_list->clear();
        QList<QWidget*> fields;
        QList<QWidget*> stops;
        for (const RecurringExpense& record : records) {
            auto* row = new RecurringRow(model(), record);
            m_list->addRow(row);
            fields += row->fields();
            stops.append(row->stopButton());
        }
        // The rows as listed, before the sheet's button; the buttons that end a repeating after
        // every field, where no key meant for a field reaches them.
        TabOrder::chain(fields + stops + QList<QWidget*> { primaryButton() });
    }
    // Done on both paths, after the rows are final, so the list's height follows what it now
    // holds.
    m_list->fit();
    m_empty->setVisible(records.isEmpty());
}
