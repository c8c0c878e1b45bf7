/*
 * Builds an invoice's payments panel: the balance owed, then a row for each payment, then one for
 * each issued credit note linked to the invoice. The constructor lays everything out from the
 * library and the invoice as they stand at that moment. Clicks go out through DocumentActions, or
 * through ScreenState and Selection, and do not alter the panel's own rows.
 */
#include "PaymentsPanel.h"

#include "AppModel/Question.h"
#include "DocTexts.h"
#include "Pieces/SymbolButton.h"
#include "Presses/ButtonKeys.h"
#include "Views/Stacks.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Books/Payments.h"
#include "Pieces/Kicker.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Draft credit notes are left out: only issued ones linked to this invoice are listed, in the
// library's order.
QList<Document> PaymentsPanel::creditNotes(const Library& library, const QUuid& invoiceID)
{
    QList<Document> notes;
    for (const Document& document : library.documents) {
        if (document.kind == DocKind::creditNote && document.linkedID == invoiceID
            && document.state == DocState::issued)
            notes.append(document);
    }
    return notes;
}

// Needs both steps: the document kind is switched to credit notes, and then the note itself is
// selected.
void PaymentsPanel::openCreditNote(AppModel& model, const QUuid& creditNoteID)
{
    ScreenState::of(model).setDocKind(DocKind::creditNote);
    Selection::of(model).setSelectedDoc(creditNoteID);
}

PaymentsPanel::PaymentsPanel(AppModel& model, const Document& invoice, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_invoice(invoice)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(u"paymentsPanel"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    const Library& library = OpenBooks::of(model).lib();
    const qint64 owed = balance(library, invoice);
    auto* header = new QHBoxLayout;
    header->addWidget(new Kicker(u"Payments"_s, Theme::ink3), 0, Qt::AlignVCenter);
    header->addStretch(1);
    // A balance of zero or below is drawn in the tin colour, so that only money still owed stands
    // out in ink.
    auto* balanceLabel = new ThemedLabel(u"Balance "_s + DocTexts::money(owed, invoice.currency),
        Theme::Typo::amountStrong(), owed > 0 ? Theme::ink : Theme::tin);
    balanceLabel->setObjectName(u"balance"_s);
    header->addWidget(balanceLabel, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    const QList<Document> notes = creditNotes(library, invoice.id);
    // An invoice without payments but with a credit note does not say "No payments yet.", since
    // the note's row already fills the list.
    if (invoice.payments.isEmpty() && notes.isEmpty()) {
        auto* none = new ThemedLabel(u"No payments yet."_s, Theme::Typo::body(), Theme::ink3);
        none->setObjectName(u"noPayments"_s);
        m_column->addWidget(none);
    }
    for (const Payment& payment : invoice.payments)
        addPayment(payment);
    for (const Document& note : notes)
        addCreditNote(note);
}

// Adds one row: symbol, date and method over an optional second line, then the amount and the
// remove button.
void PaymentsPanel::addPayment(const Payment& payment)
{
    const QString& currency = m_invoice.currency;
    auto* line = new QHBoxLayout;
    line->addWidget(new SymbolView(u"arrow.down.left.circle"_s, Icons::sizeFor(13), Theme::tin), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new ThemedLabel(
        DocTexts::longDay(payment.date) + u" · "_s + title(payment.method), Theme::Typo::body(), Theme::ink));
    // The second line joins only what there is: with both it reads as the TDS amount, a dot and
    // the reference; with neither no label is made, so no empty line is left.
    QStringList extra;
    if (payment.tds > 0)
        extra.append(u"TDS "_s + DocTexts::money(payment.tds, currency));
    if (!payment.reference.isEmpty())
        extra.append(payment.reference);
    if (!extra.isEmpty())
        texts->addWidget(new ThemedLabel(extra.join(u" · "_s), Theme::Typo::small(), Theme::ink3));
    line->addLayout(texts);
    line->addStretch(1);
    auto* amount = new ThemedLabel(DocTexts::money(payment.settles(), currency), Theme::Typo::amount(), Theme::ink);
    amount->setObjectName(u"paymentAmount"_s);
    line->addWidget(amount, 0, Qt::AlignVCenter);
    auto* remove = new SymbolButton(u"xmark.circle"_s, 14, Theme::ink3);
    remove->setObjectName(u"removePayment"_s);
    remove->setToolTip(u"Remove payment"_s);
    remove->setAccessibleName(u"Remove payment"_s);
    // The handler keeps a pointer to the model and copies of the ids. Capturing the payment by
    // reference would tie the click to an object that may be gone by then.
    AppModel* model = &m_model;
    const QUuid paymentID = payment.id;
    const QUuid invoiceID = m_invoice.id;
    // With the panel as its context, the connection ends when the panel is destroyed.
    connect(remove, &QToolButton::clicked, this,
        [model, paymentID, invoiceID] { DocumentActions::removePayment(*model, paymentID, invoiceID); });
    // The same figure as in the row, made into text now, so that the question needs nothing from
    // the payment when it is asked.
    const QString settled = DocTexts::money(payment.settles(), currency);
    ButtonKeys::askFirst(remove, confirming(m_model, [settled] {
        return Question { u"Remove the payment of "_s + settled + u"?"_s, u"The invoice is owed that much again."_s,
            u"Remove Payment"_s };
    }));
    line->addWidget(remove, 0, Qt::AlignVCenter);
    m_column->addLayout(line);
}

void PaymentsPanel::addCreditNote(const Document& note)
{
    auto* line = new QHBoxLayout;
    line->addWidget(
        new SymbolView(u"arrow.uturn.backward.circle"_s, Icons::sizeFor(13), Theme::coin), 0, Qt::AlignVCenter);
    // Qt reads an ampersand in a button's text as a shortcut mark, so the number is escaped to
    // show as written.
    auto* link
        = new LinkButton(escapeMnemonic(u"Credit note "_s + note.displayNumber()), Theme::Typo::body(), Theme::tin);
    link->setObjectName(u"openCreditNote"_s);
    AppModel* model = &m_model;
    const QUuid noteID = note.id;
    // As with a payment, the id is copied, because the note comes from a list local to the
    // constructor that is gone before a click can arrive.
    connect(link, &QAbstractButton::clicked, this, [model, noteID] { openCreditNote(*model, noteID); });
    line->addWidget(link, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // A credit note's total in the invoice's currency, as the books count it against the invoice.
    line->addWidget(
        new ThemedLabel(DocTexts::money(DocMath::total(note), m_invoice.currency), Theme::Typo::amount(), Theme::ink),
        0, Qt::AlignVCenter);
    m_column->addLayout(line);
}
