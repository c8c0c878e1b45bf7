/*
 * Shows one recurring expense and writes each change of its controls to the books. The row keeps
 * the record's id, not the record: write() and stop() pass that id to ExpenseActions, and
 * display() copies the values of a given record into the widgets. Its handlers listen to signals
 * of the person's own actions, so display() can set the controls without causing a write. The
 * owning sheet calls display() on refresh and uses fields() and stopButton() to order the Tab key.
 */
#include "RecurringRow.h"

#include "AppModel/ExpenseActions.h"
#include "SheetParts.h"

#include "Accessibility/Accessible.h"
#include "AppModel/Question.h"
#include "Fields/PopUpPicker.h"
#include "Fields/Switch.h"
#include "Pieces/Surfaces.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRecurringRowPadding = 8;
constexpr int kFrequencyWidth = 110;
} // namespace

RecurringRow::RecurringRow(AppModel& model, const RecurringExpense& record, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_id(record.id)
    , m_vendor(new ThemedLabel(QString(), Theme::Typo::bodyStrong(), Theme::ink))
    , m_detail(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2))
    , m_frequency(new PopUpPicker(kFrequencyWidth))
    , m_active(new Switch)
    , m_stop(new VorraButton(VorraButton::Kind::quiet, QString()))
{
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_vendor);
    texts->addWidget(m_detail);
    // With their own width ignored, the two texts take what the controls leave, and a long vendor
    // name can't push the controls out of the row.
    m_vendor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_frequency->setObjectName(u"frequency"_s);
    m_frequency->setAccessibleName(u"Repeats"_s);
    m_frequency->setFixedWidth(kFrequencyWidth);
    // Each item carries the raw value as its tag; display() selects by that tag and the handler
    // below turns it back into a Frequency.
    for (Frequency frequency : allCases<Frequency>())
        m_frequency->addTagged(title(frequency), rawValue(frequency));
    connect(m_frequency, &QComboBox::activated, this, [this] {
        // A tag that matches no Frequency writes nothing. The change holds chosen by reference, so
        // it has to be run before write() returns and mustn't be stored.
        if (const auto chosen = fromRawValue<Frequency>(m_frequency->currentTag()))
            write([&chosen](RecurringExpense& r) { r.frequency = *chosen; });
    });

    m_active->setObjectName(u"active"_s);
    m_active->setAccessibleName(u"Active"_s);
    // clicked, unlike toggled, isn't emitted by the setChecked() in display(), so a redraw doesn't
    // write back. The switch shows the opposite of the stored flag: on means paused is false.
    connect(m_active, &QAbstractButton::clicked, this,
        [this](bool on) { write([on](RecurringExpense& r) { r.paused = !on; }); });

    m_stop->setObjectName(u"stopRepeating"_s);
    m_stop->setAccessibleName(u"Stop repeating"_s);
    m_stop->setToolTip(u"Stop repeating"_s);
    m_stop->setSymbol(u"trash"_s);
    connect(m_stop, &QAbstractButton::clicked, this, &RecurringRow::stop);
    ButtonKeys::askFirst(m_stop, confirming(model, [this] {
        // Read from the label when the question is built, so it names the vendor as the row shows
        // it then, "Untitled" included.
        const QString vendor = m_vendor->text();
        return Question { u"Stop repeating \u201c"_s + vendor + u"\u201d?"_s, u"The expenses it already added stay."_s,
            u"Stop Repeating"_s };
    }));

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, kRecurringRowPadding, 0, kRecurringRowPadding);
    line->setSpacing(10);
    line->addLayout(texts, 1);
    line->addWidget(m_frequency, 0, Qt::AlignVCenter);
    line->addWidget(m_active, 0, Qt::AlignVCenter);
    line->addWidget(m_stop, 0, Qt::AlignVCenter);

    // The controls sit in an inner layout with the padding, so the hairline below them lies at the
    // very bottom of the row.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(line);
    column->addWidget(new Hairline(Qt::Horizontal));

    display(record);
}

// The record must be the one with this row's id, since m_id isn't changed here. The accessible
// name is taken from the label after it is set, so both say "Untitled" when the vendor is empty.
void RecurringRow::display(const RecurringExpense& record)
{
    const Expense& e = record.template_;
    m_vendor->setTextIfChanged(e.vendor.isEmpty() ? u"Untitled"_s : e.vendor);
    Accessible::nameRow(this, m_vendor->text());
    m_detail->setTextIfChanged(
        SheetParts::money(e.amount, e.currency) + u" · next "_s + record.nextDate.formatted(u"d MMM yyyy"));
    m_frequency->selectTag(rawValue(record.frequency));
    m_active->setChecked(!record.paused);
}

void RecurringRow::write(const std::function<void(RecurringExpense&)>& change)
{
    ExpenseActions::changeRecurring(m_model, m_id, change);
}

// The stop button is left out on purpose: the sheet places the stop buttons after the fields of
// all rows.
QList<QWidget*> RecurringRow::fields() const
{
    return { m_frequency, m_active };
}

void RecurringRow::stop()
{
    ExpenseActions::stopRecurring(m_model, m_id);
}
