/*
 * Builds the read-only summary of a document as a column of cards, and builds it afresh whenever
 * the document or the books change. setDocument() decides whether anything is new, and rebuild()
 * clears the column and fills it from top to bottom. The totals are worked out once per rebuild
 * and passed to the header and the lines, so both show figures from one calculation. Which parts
 * appear depends on the document's kind and state, on its currency and on the tax regime of the
 * business.
 */
#include "DocSummary.h"

#include "DocTexts.h"
#include "PaymentsPanel.h"
#include "Pieces/Surfaces.h"
#include "Views/FlowRow.h"

#include "AppModel/OpenBooks.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "Pieces/Card.h"
#include "Pieces/Kicker.h"
#include "Pieces/Leader.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QFont& summaryTotalFont()
{
    static const QFont f = Theme::font(24, QFont::DemiBold, Theme::Design::serif);
    return f;
}

const QFont& taxIDFont()
{
    static const QFont f = Theme::font(11, QFont::Normal, Theme::Design::mono);
    return f;
}

// The box is made without a parent and belongs to the caller until a layout takes it in; its
// labels become its children through its own layout.
QWidget* fact(const QString& label, const QString& value)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new Kicker(label, Theme::ink3));
    column->addWidget(new ThemedLabel(value, Theme::Typo::body(), Theme::ink));
    return box;
}

// Returns the layout the card already has, so callers add to it and do not install another.
QVBoxLayout* cardColumn(Card* card, int spacing)
{
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(spacing);
    return column;
}

} // namespace

DocSummary::DocSummary(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(u"docSummary"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
}

// The order of the list is the order on the card. An issued invoice under Indian GST that has been
// emailed gives Issued, Due, Tax, Emailed; a plain draft estimate gives Issued, Valid until.
QList<QPair<QString, QString>> DocSummary::facts(const Library& library, const Document& document)
{
    QList<QPair<QString, QString>> facts { { u"Issued"_s, DocTexts::longDay(document.issueDate) } };
    if (document.kind == DocKind::invoice)
        facts.append({ u"Due"_s, DocTexts::longDay(document.dueDate) });
    // Estimates keep their last valid day in the same field that holds an invoice's due date; only
    // the label differs.
    if (document.kind == DocKind::estimate)
        facts.append({ u"Valid until"_s, DocTexts::longDay(document.dueDate) });
    // A credit note names the invoice it takes money off, as its PDF does.
    if (document.kind == DocKind::creditNote) {
        // When the linked invoice is not found, both facts are left out and the rest of the list
        // stands.
        if (const std::optional<Document> invoice = library.document(document.linkedID)) {
            facts.append({ u"Against"_s, invoice->displayNumber() });
            facts.append({ u"Invoice date"_s, DocTexts::longDay(invoice->issueDate) });
        }
    }
    if (library.business.regime == TaxRegime::gstIndia)
        facts.append({ u"Tax"_s, title(document.supply) });
    // The day is present only once the document has been sent, so it must be tested before it is
    // read.
    if (document.sentOn)
        facts.append({ u"Emailed"_s, DocTexts::shortDay(*document.sentOn) });
    return facts;
}

void DocSummary::setDocument(const Document& document)
{
    // Comparing the document alone would not do: the cards also show things from the books, such
    // as the home currency, the tax regime and the invoice a credit note points to. A new revision
    // therefore rebuilds even for an equal document.
    if (m_shown && *m_shown == document && m_revision == OpenBooks::of(m_model).revision())
        return;
    m_shown = document;
    m_revision = OpenBooks::of(m_model).revision();
    rebuild(document);
}

void DocSummary::rebuild(const Document& document)
{
    // takeAt() hands over the item but not the widget in it, so each is disposed of separately.
    // The widget is hidden at once because deleteLater() leaves it alive until control returns to
    // the event loop, where it would otherwise show through the new cards. Deleting late also lets
    // a handler still running in one of these widgets finish.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const DocTotals totals = DocMath::totals(document);
    m_column->addWidget(headerCard(document, totals));
    // Drafts, void invoices, estimates and credit notes get no payments card. The panel is handed
    // the document as it is now, and a later change reaches it through another rebuild.
    if (document.kind == DocKind::invoice && document.state == DocState::issued) {
        auto* card = new Card(Theme::Space::l);
        card->setObjectName(u"paymentsCard"_s);
        cardColumn(card, 8)->addWidget(new PaymentsPanel(m_model, document));
        m_column->addWidget(card);
    }
    m_column->addWidget(linesCard(document, totals));
    if (document.state == DocState::void_) {
        auto* notice = new QWidget;
        notice->setObjectName(u"voidNotice"_s);
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new SymbolView(u"xmark.seal"_s, Icons::sizeFor(13), Theme::ink2));
        row->addWidget(new ThemedLabel(
            u"Void. It keeps its number but isn’t counted anywhere."_s, Theme::Typo::body(), Theme::ink2));
        row->addStretch(1);
        m_column->addWidget(notice);
    }
    auto* note = new ThemedLabel(DocTexts::standingNote(document.kind), Theme::Typo::small(), Theme::ink3);
    note->setObjectName(u"standingNote"_s);
    note->setWordWrap(true);
    m_column->addWidget(note);
}

QWidget* DocSummary::headerCard(const Document& document, const DocTotals& totals)
{
    const Library& library = OpenBooks::of(m_model).lib();
    auto* card = new Card(Theme::Space::l);
    card->setObjectName(u"summaryHeader"_s);
    QVBoxLayout* column = cardColumn(card, 8);

    auto* parties = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(new Kicker(document.kind == DocKind::estimate ? u"Prepared for"_s : u"Billed to"_s, Theme::ink3));
    // A document without a client shows a dash, so the header keeps its shape.
    auto* name = new ThemedLabel(document.billTo ? document.billTo->name : u"—"_s, Theme::Typo::heading(), Theme::ink);
    name->setObjectName(u"billedTo"_s);
    name->setWordWrap(true);
    left->addWidget(name);
    if (document.billTo && !document.billTo->taxID.isEmpty())
        left->addWidget(new ThemedLabel(document.billTo->taxID, taxIDFont(), Theme::ink2));
    left->addStretch(1);
    // The left side takes all spare width, so a long client name wraps while the total keeps the
    // width it needs.
    parties->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(new Kicker(u"Total"_s, Theme::ink3), 0, Qt::AlignRight);
    auto* total = new ThemedLabel(DocTexts::money(totals.total, document.currency), summaryTotalFont(), Theme::ink);
    total->setObjectName(u"summaryTotal"_s);
    right->addWidget(total, 0, Qt::AlignRight);
    // The approximate line appears only for a foreign currency. It is converted with the rate
    // stored on the document, not one looked up at the time of display.
    if (document.currency != library.business.homeCurrency) {
        const qint64 home = toHome(library, totals.total, document.currency, document.rateMicros);
        auto* approx
            = new ThemedLabel(u"≈ "_s + MoneyFormat::string(home, library.home()), Theme::Typo::small(), Theme::ink3);
        approx->setObjectName(u"homeTotal"_s);
        right->addWidget(approx, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    parties->addLayout(right);
    column->addLayout(parties);

    column->addWidget(new Hairline(Qt::Horizontal));

    auto* factsRow = new QWidget;
    auto* flow = new FlowRow(24, 10, factsRow);
    // The flow row takes the facts in list order, so their order is settled in facts() alone.
    for (const auto& [label, value] : facts(library, document))
        flow->addWidget(fact(label, value));
    column->addWidget(factsRow);
    return card;
}

QWidget* DocSummary::linesCard(const Document& document, const DocTotals& totals)
{
    auto* card = new Card(Theme::Space::l);
    card->setObjectName(u"summaryLines"_s);
    QVBoxLayout* column = cardColumn(card, 6);
    column->addWidget(new Kicker(u"Lines"_s, Theme::ink3));
    const Currency currency = Currency::of(document.currency);
    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        const Line& line = document.lines.at(i);
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new ThemedLabel(line.name, Theme::Typo::body(), Theme::ink));
        // Quantity and unit price are shown as entered on the line, while the amount at the right
        // is the taxable figure from the totals. It is not multiplied out here, so rounding and
        // other rules stay with DocMath.
        QString detail
            = MoneyFormat::quantity(line.qtyMilli) + u" × "_s + MoneyFormat::string(line.priceMinor, currency);
        if (!line.hsn.isEmpty())
            detail += u" · "_s + line.hsn;
        texts->addWidget(new ThemedLabel(detail, Theme::Typo::small(), Theme::ink3));
        row->addLayout(texts);
        // The leader and the amount stand on the name's line.
        auto* amountColumn = new QVBoxLayout;
        auto* amountLine = new QHBoxLayout;
        amountLine->addWidget(new Leader, 1, Qt::AlignBottom);
        // Lines and their totals are matched by position. Should the totals hold fewer lines, the
        // amount falls back to 0 instead of reading past the end.
        const qint64 taxable = i < totals.lines.size() ? totals.lines.at(i).taxable : 0;
        amountLine->addWidget(
            new ThemedLabel(DocTexts::money(taxable, document.currency), Theme::Typo::amount(), Theme::ink));
        amountColumn->addLayout(amountLine);
        // Takes up the height of the detail line, which keeps the leader and the amount at the top
        // beside the name.
        amountColumn->addStretch(1);
        row->addLayout(amountColumn, 1);
        column->addLayout(row);
    }
    // With no tax there is no row at all, not one that shows zero.
    if (totals.tax.total() > 0) {
        auto* row = new QHBoxLayout;
        row->addWidget(new ThemedLabel(u"Tax"_s, Theme::Typo::body(), Theme::ink2), 0, Qt::AlignVCenter);
        row->addWidget(new Leader, 1, Qt::AlignVCenter);
        auto* tax = new ThemedLabel(
            DocTexts::money(totals.tax.total(), document.currency), Theme::Typo::amount(), Theme::ink);
        tax->setObjectName(u"summaryTax"_s);
        row->addWidget(tax, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }
    return card;
}
