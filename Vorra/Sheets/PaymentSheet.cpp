/*
 * Takes the amount received and the TDS for one invoice, shows what the two together leave to pay,
 * and records them as a Payment. m_amount and m_tds hold the figures entered, while refresh()
 * stores the balance, taxable value and currency from the books. Edits and the two shortcuts end
 * in inputsChanged(), which redraws through showInputs() and fits the height. A refresh has to
 * come before settling() is first used, because that works from the stored balance.
 */
#include "PaymentSheet.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Accessibility/Accessible.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/PullDown.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/Row.h"
#include "Views/Stacks.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kPaymentWidth = 480;
constexpr int kPaymentLabelWidth = 90;
constexpr int kMethodWidth = 180;
} // namespace

PaymentSheet::PaymentSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kPaymentWidth, u"Record a payment"_s, QString(), parent)
    , m_docID(sheet.record)
    , m_date(Day::today())
{
    buildRows();
    refreshNow();
    // The sheet opens on the full balance due.
    setAmount(settling());
}

void PaymentSheet::buildRows()
{
    QVBoxLayout* rows = SheetParts::column(10);

    m_amountField = SheetParts::amountField(u"received"_s);
    connect(m_amountField, &MoneyField::valueEdited, this, [this](qint64 value) {
        m_amount = value;
        inputsChanged();
    });
    auto* fullBalance = new LinkButton(u"Full balance"_s, Theme::Typo::small(), Theme::tin);
    fullBalance->setObjectName(u"fullBalance"_s);
    // The TDS already entered is taken off first: a balance of 118000 with a TDS of 10000 fills in
    // 108000.
    connect(fullBalance, &QAbstractButton::clicked, this, [this] { setAmount(settling()); });
    rows->addWidget(new Row(u"Received"_s, kPaymentLabelWidth, sideBySide(8, { m_amountField, fullBalance })));

    m_tdsField = SheetParts::amountField(u"tds"_s);
    connect(m_tdsField, &MoneyField::valueEdited, this, [this](qint64 value) {
        // Typing a TDS leaves the amount received as it is; the "Deducted at" menu is what works
        // out both.
        m_tds = value;
        inputsChanged();
    });
    auto* deducted = new PullDown(Theme::Typo::small());
    deducted->setObjectName(u"deductedAt"_s);
    deducted->setText(u"Deducted at"_s);
    auto* menu = new QMenu(deducted);
    // The rate is captured by value, since the action runs long after the loop variable is gone.
    for (qint64 rate : kTDSRates)
        menu->addAction(MoneyFormat::rate(rate) + u" of taxable value"_s, this, [this, rate] { deductAt(rate); });
    deducted->setMenu(menu);
    m_tdsRow = new Row(u"TDS"_s, kPaymentLabelWidth, sideBySide(8, { m_tdsField, deducted }));
    // While either box shows a text it refuses, the settlement line, which speaks of the amounts
    // kept, says nothing: the refusal's note says what was kept.
    for (MoneyField* field : { m_amountField, m_tdsField })
        connect(field, &NumberField::refusalShown, this, &PaymentSheet::inputsChanged);
    rows->addWidget(m_tdsRow);

    m_datePicker = new DayPicker;
    m_datePicker->setObjectName(u"date"_s);
    m_datePicker->setDay(m_date);
    connect(m_datePicker, &DayPicker::dayChosen, this, [this](const Day& day) { m_date = day; });
    rows->addWidget(new Row(u"Date"_s, kPaymentLabelWidth, m_datePicker));

    m_methodPicker = new PopUpPicker(kMethodWidth);
    m_methodPicker->setObjectName(u"method"_s);
    m_methodPicker->setFixedWidth(kMethodWidth);
    // The raw value is the tag, so reading the choice back does not depend on the title shown.
    for (PaymentMethod method : allCases<PaymentMethod>())
        m_methodPicker->addTagged(title(method), rawValue(method));
    m_methodPicker->selectTag(rawValue(m_method));
    connect(m_methodPicker, &QComboBox::activated, this, [this] {
        // A tag that matches no method leaves the earlier choice in place.
        if (const auto method = fromRawValue<PaymentMethod>(m_methodPicker->currentTag()))
            m_method = *method;
    });
    rows->addWidget(new Row(u"Method"_s, kPaymentLabelWidth, m_methodPicker));

    m_referenceField = new KField(u"UTR, cheque no."_s);
    m_referenceField->setObjectName(u"reference"_s);
    connect(m_referenceField, &KField::textEdited, this, [this](const QString& text) { m_reference = text; });
    rows->addWidget(new Row(u"Reference"_s, kPaymentLabelWidth, m_referenceField));

    m_settlement = SheetParts::smallText(QString(), Theme::ink2);
    m_settlement->setObjectName(u"settlement"_s);
    rows->addWidget(m_settlement);
    m_errorLine = SheetParts::smallText(QString(), Theme::brick);
    m_errorLine->setObjectName(u"error"_s);
    m_errorLine->hide();
    rows->addWidget(m_errorLine);
    frame()->addItem(rows);

    VorraButton* recordButton = makePrimaryButton(u"Record"_s);
    connect(recordButton, &QAbstractButton::clicked, this, &PaymentSheet::record);
    frame()->addItem(buttonRow({ makeCancelButton(), recordButton }));
}

void PaymentSheet::refresh()
{
    const Library& lib = OpenBooks::of(model()).lib();
    const std::optional<Document> invoice = lib.document(m_docID);
    const QString currency = invoice ? invoice->currency : u"INR"_s;
    // With the invoice gone the balance and taxable value are zero; the sheet stays open until
    // record() finds the same and rejects.
    m_balance = invoice ? balance(lib, *invoice) : 0;
    m_taxable = invoice ? DocMath::totals(*invoice).taxable : 0;

    frame()->setSubtitle(
        (invoice ? invoice->displayNumber() : QString()) + u" · balance "_s + SheetParts::money(m_balance, currency));
    m_amountField->setCurrency(currency);
    m_tdsField->setCurrency(currency);
    // The TDS row is offered only where the business is under an Indian regime and the invoice
    // itself is in INR.
    m_tdsRow->setVisible(lib.business.isIndia() && currency == u"INR"_s);

    // Stored before showInputs(), which formats the amount left to pay with it.
    m_currency = currency;
    showInputs();
}

void PaymentSheet::showInputs()
{
    // Both figures count towards the balance: against 118000, an amount of 100000 and a TDS of
    // 10000 settle 110000 and leave 8000 to pay, while 108000 and 10000 settle it in full.
    const qint64 settled = MoneyMath::saturatingAdd(m_amount, m_tds);
    const bool refused = m_amountField->showsRefusal() || m_tdsField->showsRefusal();
    const QString before = m_settlement->text();
    if (settled <= 0 || refused)
        m_settlement->clear();
    else if (settled >= m_balance)
        m_settlement->setTextIfChanged(u"This settles the invoice."_s);
    else
        m_settlement->setTextIfChanged(
            u"Leaves "_s + SheetParts::money(MoneyMath::saturatingSub(m_balance, settled), m_currency) + u" to pay."_s);
    m_settlement->setVisible(!m_settlement->text().isEmpty());
    // Compared with the text from before the update, so a refresh that changes nothing isn't
    // spoken again to a screen reader.
    if (m_settlement->text() != before)
        Accessible::sayPolitely(m_settlement, m_settlement->text());

    m_errorLine->setTextIfChanged(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    // The sum is tested and not the amount alone, so a payment made up only of TDS can be
    // recorded.
    setPrimaryEnabled(settled > 0, u"Record needs an amount received."_s);
}

void PaymentSheet::setAmount(qint64 amount)
{
    // Writes the member and the field together, so the figure shown and the one record() uses
    // agree without relying on the field's edit signal.
    m_amount = amount;
    m_amountField->setValue(amount);
    inputsChanged();
}

void PaymentSheet::setTDS(qint64 tds)
{
    m_tds = tds;
    m_tdsField->setValue(tds);
    inputsChanged();
}

void PaymentSheet::deductAt(qint64 basisPoints)
{
    refreshNow(); // the taxable value and balance as the books stand now
    // The TDS must be set before the amount, because settling() subtracts it. For a taxable value
    // of 100000, a balance of 118000 and 1000 basis points, the TDS becomes 10000 and the amount
    // 108000.
    setTDS(MoneyMath::percent(m_taxable, basisPoints));
    setAmount(settling());
}

qint64 PaymentSheet::settling() const
{
    // A TDS above what is left to pay leaves nothing to receive, never a negative amount: Record
    // then says the two are more than the balance due.
    return std::max<qint64>(0, MoneyMath::saturatingSub(m_balance, m_tds));
}

void PaymentSheet::inputsChanged()
{
    showInputs();
    fitHeight();
}

void PaymentSheet::record()
{
    // Looked up again because the books can change while the sheet is open, and a payment needs
    // its invoice.
    if (!OpenBooks::of(model()).lib().document(m_docID)) {
        reject(); // the invoice has gone
        return;
    }
    Payment payment(m_date, m_amount, m_tds, m_method);
    payment.reference = m_reference;
    // The result is a refusal's text or nothing, and assigning it also drops the error of an
    // earlier attempt.
    m_error = DocumentActions::recordPayment(model(), payment, m_docID);
    if (!m_error) {
        accept();
        return;
    }
    // After a refusal this reads the balance again and, through showInputs(), puts the error on
    // its line; the figures entered stay.
    refreshNow();
}
