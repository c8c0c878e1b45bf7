/*
 * Collects either an amount or the choice of the whole invoice, plus a reason, and hands them to
 * DocumentActions::creditNote, which answers with an error text or nothing. The controls' handlers
 * write into m_amount, m_full and m_reason, and showInputs() draws the radio buttons, the amount
 * row, the error and the primary button from the members. refresh() looks the invoice up by its
 * id, so the sheet keeps no copy of it. build() has to run before the first refresh, which uses
 * the widgets it makes.
 */
#include "CreditNoteSheet.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Accessibility/Accessible.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Money/MoneyMath.h"
#include "Pieces/ThemedLabel.h"
#include "Views/Row.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kCreditNoteWidth = 480;
constexpr int kCreditNoteLabelWidth = 70;
} // namespace

CreditNoteSheet::CreditNoteSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kCreditNoteWidth, u"Credit note"_s, QString(), parent)
    , m_docID(sheet.record)
{
    build();
    refreshNow();
}

void CreditNoteSheet::build()
{
    QVBoxLayout* column = SheetParts::column(10);

    m_amountChoice = new QRadioButton(u"An amount (tax included)"_s);
    m_amountChoice->setObjectName(u"amountMode"_s);
    m_everyLineChoice = new QRadioButton(u"Every line of the invoice"_s);
    m_everyLineChoice->setObjectName(u"everyLineMode"_s);
    auto* group = new QButtonGroup(this);
    group->addButton(m_amountChoice);
    group->addButton(m_everyLineChoice);
    m_amountChoice->setChecked(true);
    // clicked comes from a click and not from setChecked(), so showInputs() can set both buttons
    // without ending up in setFull() again.
    connect(m_amountChoice, &QAbstractButton::clicked, this, [this] { setFull(false); });
    connect(m_everyLineChoice, &QAbstractButton::clicked, this, [this] { setFull(true); });
    // The two choices are read as one named group.
    auto* choices = new QWidget;
    choices->setObjectName(u"creditChoices"_s);
    choices->setAccessibleName(u"Credit"_s);
    Accessible::setRole(choices, QAccessible::Grouping);
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(10);
    choiceColumn->addWidget(m_amountChoice);
    choiceColumn->addWidget(m_everyLineChoice);
    column->addWidget(choices);

    m_amountField = SheetParts::amountField(u"amount"_s);
    connect(m_amountField, &MoneyField::valueEdited, this, [this](qint64 value) {
        m_amount = value;
        showInputs();
    });
    m_amountRow = new Row(u"Amount"_s, kCreditNoteLabelWidth, m_amountField);
    column->addWidget(m_amountRow);

    m_reasonField = new KField(u"Discount after delivery, returned goods…"_s);
    m_reasonField->setObjectName(u"reason"_s);
    connect(m_reasonField, &KField::textEdited, this, [this](const QString& text) { m_reason = text; });
    column->addWidget(new Row(u"Reason"_s, kCreditNoteLabelWidth, m_reasonField));

    column->addWidget(
        SheetParts::smallText(u"The note copies the invoice’s place of supply and tax treatment, and opens "
                              u"as a draft so you can check it before issuing."_s,
            Theme::ink3));
    m_errorLine = SheetParts::smallText(QString(), Theme::brick);
    m_errorLine->setObjectName(u"error"_s);
    m_errorLine->hide();
    column->addWidget(m_errorLine);
    frame()->addItem(column);

    VorraButton* draftButton = makePrimaryButton(u"Draft Credit Note"_s);
    connect(draftButton, &QAbstractButton::clicked, this, &CreditNoteSheet::draft);
    frame()->addItem(buttonRow({ makeCancelButton(), draftButton }));
}

void CreditNoteSheet::refresh()
{
    const Library& lib = OpenBooks::of(model()).lib();
    const std::optional<Document> invoice = lib.document(m_docID);
    const QString currency = invoice ? invoice->currency : u"INR"_s;
    // The invoice's total less what credits() gives for it: 118000 less 18000 leaves 100000. An
    // invoice that is no longer in the books counts as nothing left, in INR.
    const qint64 left = invoice ? MoneyMath::saturatingSub(DocMath::total(*invoice), credits(lib, invoice->id)) : 0;
    frame()->setSubtitle(u"Against "_s + (invoice ? invoice->displayNumber() : QString()) + u" · up to "_s
        + SheetParts::money(left, currency));
    m_amountField->setCurrency(currency);
    showInputs();
}

void CreditNoteSheet::setFull(bool full)
{
    // The typed amount stays in m_amount while its row is hidden, so going back to the amount
    // finds it again.
    m_full = full;
    showInputs();
    fitHeight();
}

void CreditNoteSheet::showInputs()
{
    m_amountChoice->setChecked(!m_full);
    m_everyLineChoice->setChecked(m_full);
    m_amountRow->setVisible(!m_full);
    m_errorLine->setTextIfChanged(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    // Crediting every line needs no amount, so the button is then enabled even at zero; in the
    // other mode the amount must be above zero.
    setPrimaryEnabled(m_full || m_amount > 0, u"Draft Credit Note needs an amount."_s);
}

void CreditNoteSheet::draft()
{
    if (!OpenBooks::of(model()).lib().document(m_docID)) {
        reject(); // the invoice has gone
        return;
    }
    // No amount stands for every line, so one typed before switching modes is not passed on. This
    // assignment also clears the error of an earlier attempt once the note is accepted.
    m_error = DocumentActions::creditNote(
        model(), m_docID, m_full ? std::nullopt : std::optional<qint64>(m_amount), m_reason);
    if (!m_error) {
        accept();
        return;
    }
    // A refusal keeps the sheet open with its inputs, and the error line that now appears changes
    // the height needed.
    showInputs();
    fitHeight();
}
