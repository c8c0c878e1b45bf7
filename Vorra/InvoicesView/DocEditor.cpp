/*
 * Stacks the cards that edit a draft: header, tax, currency, lines and notes. They share one draft
 * handle and write their edits through it, and refresh reads the draft back and hands it to the
 * cards. The document's kind is read once at construction and decides which parts exist; refresh
 * decides which of them are visible.
 */
#include "DocEditor.h"
#include "AppModel/OpenBooks.h"

#include "CurrencyCard.h"
#include "HeaderCard.h"
#include "LinesEditor.h"
#include "TaxCard.h"

#include "Fields/KTextArea.h"
#include "Pieces/Card.h"
#include "Pieces/LinkButton.h"
#include "Theme/Theme.h"
#include "Views/RecordEditor.h"
#include "Views/Row.h"
#include "Views/TabOrder.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

DocEditor::DocEditor(const DraftHandle& draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_notes(new KTextArea(u"Printed under the lines (optional)"_s, 50))
{
    setObjectName(u"docEditor"_s);
    RecordEditor::mark(this, RecordEditor::Edits::document);
    // The handle may find no draft, and the cards still need a kind to be built with, so invoice
    // stands in.
    const DocKind kind = draft.read() ? draft.read()->kind : DocKind::invoice;
    m_header = new HeaderCard(draft, kind);
    m_tax = new TaxCard(draft, kind);
    m_currency = new CurrencyCard(draft);
    m_lines = new LinesEditor(draft, kind);

    m_notesCard = new Card(Theme::Space::l);
    m_notesCard->setObjectName(u"notesCard"_s);
    m_notesCard->contentLayout()->setSpacing(10);
    m_notes->setObjectName(u"notes"_s);
    // Writes straight into the draft at each edit; there is no separate save step in this editor.
    connect(m_notes, &KTextArea::textEdited, this,
        [this](const QString& text) { m_draft.change([&text](Document& d) { d.notes = text; }); });
    m_notesCard->contentLayout()->addWidget(new Row(u"Notes"_s, 110, m_notes));
    // A credit note gets no terms field, so m_terms must be tested wherever it is used, as in the
    // tab chain and in refresh.
    if (kind != DocKind::creditNote) {
        m_terms = new KTextArea(u"Payment terms"_s, 50);
        m_terms->setObjectName(u"terms"_s);
        connect(m_terms, &KTextArea::textEdited, this,
            [this](const QString& text) { m_draft.change([&text](Document& d) { d.terms = text; }); });
        m_notesCard->contentLayout()->addWidget(new Row(u"Terms"_s, 110, m_terms));
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_header);
    column->addWidget(m_tax);
    column->addWidget(m_currency);
    column->addWidget(m_lines);
    column->addWidget(m_notesCard);
    // The fields first: the buttons that add lines, and "New…" beside the client, which makes a
    // client and goes to it, come after the last of them.
    TabOrder::chain(QList<QWidget*> { m_terms ? static_cast<QWidget*>(m_terms) : m_notes } + m_lines->lineMakers()
        + QList<QWidget*> { m_header->newClientButton() });
    // Runs last because it fills every card, so all of them must have been made by then.
    refresh();
}

void DocEditor::refresh()
{
    const std::optional<Document> draft = m_draft.read();
    // When the draft is gone the fields keep what they last showed.
    if (!draft)
        return;
    const Library& library = OpenBooks::of(m_draft.model()).lib();
    const Business& business = library.business;
    const std::optional<Client> client = library.client(draft->clientID);

    m_header->refresh(*draft);
    // Needs both an Indian business and the GST regime; either alone leaves the card hidden, and a
    // hidden card is not refreshed.
    const bool taxCard = business.isIndia() && business.regime == TaxRegime::gstIndia;
    m_tax->setVisible(taxCard);
    if (taxCard)
        m_tax->refresh(*draft, client, business);
    // A foreign client brings the card up even while the draft is in the home currency, so that
    // another can be picked; CurrencyCard then shows its picker without the rate. A draft already
    // in another currency keeps the card whoever the client is, or its rate could not be reached.
    const bool currencyCard = draft->currency != business.homeCurrency || (client && client->isForeign());
    m_currency->setVisible(currencyCard);
    if (currencyCard)
        m_currency->refresh(*draft, business);
    m_lines->refresh(*draft);
    m_notes->setText(draft->notes);
    if (m_terms)
        m_terms->setText(draft->terms);
}
