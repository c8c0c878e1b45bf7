/*
 * Draws the GST report as three painted cards: the tax to set aside, a GSTR-3B style table and a
 * GSTR-1 style table. setContent hands the figures to the cards; the static rowsOf, sectionsOf and
 * setAsideCaption turn them into labelled rows and words, apart from any painting. In both tables
 * painting and accessibleTables read the same rows, so what is seen and what is read out stay
 * alike. Columns are placed from the right edge, and labels get the width that remains.
 */
#include "GstTables.h"

#include "ReportPaint.h"

#include "Accessibility/Accessible.h"
#include "Accessibility/PaintedTables.h"
#include "Focus/TableFocus.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/Card.h"
#include "Pieces/Kicker.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kGstPad = Theme::Space::l;
constexpr qreal kGstSpacing = 8; // between the items of a card
constexpr qreal kGstGap = 8; // between the cells of a row
constexpr qreal k3BCell = 96;
constexpr qreal kTaxable = 130;
constexpr qreal kTax = 110;
constexpr qreal kCode = 90; // the HSN / SAC summary's code and rate columns
constexpr qreal kRate = 40;

// The tallest of the fonts' lines, so that cells in different fonts share one row height; an empty
// list gives 0.
qreal lineOf(std::initializer_list<const QFont*> fonts)
{
    int line = 0;
    for (const QFont* font : fonts)
        line = std::max(line, ReportPaint::lineHeight(*font));
    return line;
}

// Made on first use and then kept, not while the program loads, when there is no application
// object yet for fonts to rely on.
const QFont& setAsideFont()
{
    static const QFont font = Theme::font(26, QFont::DemiBold, Theme::Design::serif);
    return font;
}

const QFont& countFont()
{
    static const QFont font = Theme::font(11, QFont::Normal, Theme::Design::mono);
    return font;
}

const QFont& codeFont()
{
    static const QFont font = Theme::font(11.5, QFont::Normal, Theme::Design::mono);
    return font;
}

// A label on one line, shrinking to 80 % of its size before it is cut short.
void shrinkingText(QPainter& p, const QRectF& cell, const QString& text, QFont font, const QColor& color)
{
    // Works in whole pixels: a font of 13 has the limit ceil(10.4) = 11, so 13, 12 and 11 are
    // tried. A font set in points reports -1 here, the loop does not run and the label keeps its
    // size.
    const int full = font.pixelSize();
    const int smallest = int(std::ceil(full * 0.8));
    for (int size = full; size >= smallest; --size) {
        font.setPixelSize(size);
        // The smallest size is taken even when the text is still too wide.
        if (QFontMetricsF(font).horizontalAdvance(text) <= cell.width() || size == smallest)
            break;
    }
    ReportPaint::text(p, cell, text, font, color);
}

// The tax to set aside for the period on a tint of coin: a kicker, the amount and its caption on
// one baseline.
class SetAsideCard : public QWidget {
public:
    SetAsideCard()
    {
        setObjectName(u"setAside"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QFontMetrics amount(setAsideFont());
        // The 12 above the amount is also where paintEvent starts to count its baseline; the two
        // must change together.
        setFixedHeight(12 + amount.height() + 12);
    }

    void set(const QString& amount, const QString& caption)
    {
        m_amount = amount;
        m_caption = caption;
        // The texts are painted and not child labels, so the accessible name has to carry them and
        // be renewed whenever they change.
        Accessible::rename(this, u"Set aside "_s + amount + u". "_s + caption);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        Shapes::fillRounded(p, QRectF(rect()), Theme::Radius::card, Theme::color(Theme::coinTint, a));
        const QFontMetricsF amount(setAsideFont());
        const qreal baseline = 12 + amount.ascent();
        qreal x = 16;
        // Draws one text and moves x past it, so the order of the calls is the order on the card.
        // The room is worked out before each call from the x reached so far: at width 400 it is
        // 384 - 16 = 368 for the first text; if that is 60 wide, x becomes 88 and the next has
        // 296.
        auto draw = [&](const QString& text, const QFont& font, const QColor& color, qreal room) {
            const QFontMetricsF fm(font);
            const QString shown = fm.elidedText(text, Qt::ElideRight, room);
            p.setFont(font);
            p.setPen(color);
            p.drawText(QPointF(x, baseline), shown);
            x += fm.horizontalAdvance(shown) + 12;
        };
        const qreal right = width() - 16;
        draw(u"SET ASIDE"_s, Kicker::font(), Theme::color(Theme::ink3, a), right - x);
        draw(m_amount, setAsideFont(), Theme::color(Theme::coin, a), right - x);
        // Last in line, the caption is what gives way on a narrow card; x may already lie past the
        // right edge, so its room is held at 0 or more.
        draw(m_caption, Theme::Typo::small(), Theme::color(Theme::ink2, a), std::max(0.0, right - x));
    }

private:
    QString m_amount;
    QString m_caption;
};

// "GSTR-3B style": 3.1(a), (b), (c), 4(A)(5) and the net before set-off, by component.
class Gstr3bCard : public QWidget, public PaintedTables {
public:
    Gstr3bCard()
    {
        setObjectName(u"gstr3b"_s);
        setAccessibleName(u"GSTR-3B style"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        new TableFocus(this);
        const qreal title = lineOf({ &Theme::Typo::heading() });
        const qreal header = ReportPaint::lineHeight(Kicker::font());
        const qreal row = lineOf({ &Theme::Typo::bodyStrong(), &Theme::Typo::amountStrong() });
        // Title, header, four rows, the rule and the net row, 8 apart.
        setFixedHeight(int(2 * kGstPad + title + header + 5 * row + 1 + 6 * kGstSpacing));
    }

    void set(const GSTR3B& table, const QString& currency)
    {
        m_table = table;
        m_currency = Currency::of(currency);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        Card::paint(p, QRectF(rect()), Card::Surface::raised, this);
        const qreal left = kGstPad;
        const qreal right = width() - kGstPad;
        // Counts back from the right edge, where column 3 ends; each column before it starts 104
        // further left. With right at 600, column 3 starts at 504 and column 0 at 192.
        auto cellX = [&](int i) { return right - (4 - i) * k3BCell - (3 - i) * kGstGap; };
        const QColor ink = Theme::color(Theme::ink, a);

        qreal y = kGstPad;
        const qreal title = lineOf({ &Theme::Typo::heading() });
        ReportPaint::text(p, QRectF(left, y, right - left, title), u"GSTR-3B style"_s, Theme::Typo::heading(), ink);
        y += title + kGstSpacing;
        const qreal header = ReportPaint::lineHeight(Kicker::font());
        const QStringList heads { u"TAXABLE"_s, u"IGST"_s, u"CGST"_s, u"SGST"_s };
        for (int i = 0; i < 4; ++i) {
            ReportPaint::text(p, QRectF(cellX(i), y, k3BCell, header), heads.at(i), Kicker::font(),
                Theme::color(Theme::ink3, a), Qt::AlignRight | Qt::AlignVCenter);
        }
        y += header + kGstSpacing;

        const qreal line = lineOf({ &Theme::Typo::bodyStrong(), &Theme::Typo::amountStrong() });
        for (const GstTables::Row3B& row : GstTables::rowsOf(m_table)) {
            // Only the net row is strong; the rule is drawn above it and pushes it down by the
            // rule's own height and a gap.
            if (row.strong) {
                p.fillRect(QRectF(left, y, right - left, 1), Theme::color(Theme::rule, a));
                y += 1 + kGstSpacing;
            }
            // The label has what the figures leave, ending 6 before the first column, and never a
            // negative width.
            shrinkingText(p, QRectF(left, y, std::max(0.0, cellX(0) - 6 - left), line), row.label,
                row.strong ? Theme::Typo::bodyStrong() : Theme::Typo::body(), ink);
            // Rows without a taxable value leave the cell blank; a value of zero is still written.
            if (row.taxable) {
                ReportPaint::amount(p, QRectF(cellX(0), y, k3BCell, line), money(*row.taxable), Theme::Typo::amount(),
                    ink, Qt::AlignRight | Qt::AlignVCenter);
            }
            // In the order of the titles above; column 0 is the taxable value, hence i + 1 below.
            const qint64 cells[] = { row.tax.igst, row.tax.cgst, row.tax.sgst };
            for (int i = 0; i < 3; ++i) {
                // Negative tax is set in tin, other amounts in ink.
                ReportPaint::amount(p, QRectF(cellX(i + 1), y, k3BCell, line), money(cells[i]),
                    row.strong ? Theme::Typo::amountStrong() : Theme::Typo::amount(),
                    Theme::color(cells[i] < 0 ? Theme::tin : Theme::ink, a), Qt::AlignRight | Qt::AlignVCenter);
            }
            y += line + kGstSpacing;
        }
    }

public:
    // Built from rowsOf with the same money text as the painting; a blank taxable cell becomes an
    // empty string, so the rows keep five cells under five titles.
    QList<Table> accessibleTables() const override
    {
        Table table { u"GSTR-3B style"_s, { u"Section"_s, u"Taxable"_s, u"IGST"_s, u"CGST"_s, u"SGST"_s }, {} };
        for (const GstTables::Row3B& row : GstTables::rowsOf(m_table)) {
            table.rows.append({ row.label, row.taxable ? money(*row.taxable) : QString(), money(row.tax.igst),
                money(row.tax.cgst), money(row.tax.sgst) });
        }
        return { table };
    }

private:
    // Without the currency's symbol, unlike the amounts of the GSTR-1 card.
    QString money(qint64 amount) const { return MoneyFormat::string(amount, m_currency, { .symbol = false }); }

    GSTR3B m_table;
    Currency m_currency = Currency::inr();
};

// "GSTR-1 style": the six sections under the titles of their taxable and tax columns, the
// documents issued and the HSN / SAC summary under titles of its own columns.
class Gstr1Card : public QWidget, public PaintedTables {
public:
    Gstr1Card()
    {
        setObjectName(u"gstr1"_s);
        setAccessibleName(u"GSTR-1 style"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        new TableFocus(this);
    }

    void set(const QList<GstTables::Section>& sections, const GSTR1& table, const QString& currency)
    {
        m_sections = sections;
        m_invoices = table.documents;
        m_creditNotes = table.creditNoteDocuments;
        m_hsn = table.hsn;
        m_currency = Currency::of(currency);
        // The documents' lines are in neither accessible table, so the card's description carries
        // them.
        Accessible::describe(this, documentsLines().join(u'\n'));
        // Comes after the members are set, because contentHeight reads them: the height follows
        // the number of sections, documents' lines and HSN rows. It is rounded up so that a
        // fraction of a pixel is not cut off.
        setFixedHeight(int(std::ceil(contentHeight())));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        Card::paint(p, QRectF(rect()), Card::Surface::raised, this);
        const qreal left = kGstPad;
        const qreal right = width() - kGstPad;
        // With right at 600 the tax column starts at 490 and the taxable column at 490 - 8 - 130 =
        // 352. The sections and the HSN rows both use these two places.
        const qreal taxX = right - kTax;
        const qreal taxableX = taxX - kGstGap - kTaxable;
        const QColor ink = Theme::color(Theme::ink, a);
        const QColor ink2 = Theme::color(Theme::ink2, a);
        const QColor ink3 = Theme::color(Theme::ink3, a);

        qreal y = kGstPad;
        const qreal title = lineOf({ &Theme::Typo::heading() });
        ReportPaint::text(p, QRectF(left, y, right - left, title), u"GSTR-1 style"_s, Theme::Typo::heading(), ink);
        y += title + kGstSpacing;
        // The columns' titles, as the GSTR-3B table heads its own; the HSN rows below share them.
        const qreal header = ReportPaint::lineHeight(Kicker::font());
        ReportPaint::text(p, QRectF(taxableX, y, kTaxable, header), u"TAXABLE"_s, Kicker::font(), ink3,
            Qt::AlignRight | Qt::AlignVCenter);
        ReportPaint::text(
            p, QRectF(taxX, y, kTax, header), u"TAX"_s, Kicker::font(), ink3, Qt::AlignRight | Qt::AlignVCenter);
        y += header + kGstSpacing;

        const qreal row = rowLine();
        for (const GstTables::Section& section : std::as_const(m_sections)) {
            p.save();
            // A section without entries stays in its place, only fainter; the save and restore
            // around it keep the opacity from the next rows.
            if (section.count == 0)
                p.setOpacity(0.45);
            // As wide as the text, up to the room before the taxable column, so that the count can
            // stand right behind the label.
            const qreal labelWidth = std::min(QFontMetricsF(Theme::Typo::body()).horizontalAdvance(section.label) + 1,
                std::max(0.0, taxableX - kGstGap - left));
            ReportPaint::text(p, QRectF(left, y, labelWidth, row), section.label, Theme::Typo::body(), ink);
            const qreal countX = left + labelWidth + kGstGap;
            // A label that fills its room puts countX exactly at taxableX, and the count is then
            // left out.
            if (countX < taxableX)
                ReportPaint::textOnBaseline(p, countX, taxableX - countX,
                    ReportPaint::baselineIn(y, row, Theme::Typo::body()), QString::number(section.count), countFont(),
                    ink3);
            ReportPaint::amount(p, QRectF(taxableX, y, kTaxable, row), money(section.taxable), Theme::Typo::amount(),
                ink, Qt::AlignRight | Qt::AlignVCenter);
            ReportPaint::amount(p, QRectF(taxX, y, kTax, row), money(section.tax), Theme::Typo::amount(), ink2,
                Qt::AlignRight | Qt::AlignVCenter);
            p.restore();
            y += row + kGstSpacing;
        }

        for (const QString& text : documentsLines()) {
            const qreal line = ReportPaint::lineHeight(Theme::Typo::small());
            ReportPaint::text(p, QRectF(left, y, right - left, line), text, Theme::Typo::small(), ink3);
            y += line + kGstSpacing;
        }

        if (m_hsn.isEmpty())
            return;
        // Extra air above the summary, on top of the usual gap; contentHeight adds the same 6.
        y += 6;
        const qreal kicker = ReportPaint::lineHeight(Kicker::font());
        ReportPaint::text(p, QRectF(left, y, right - left, kicker), u"HSN / SAC SUMMARY"_s, Kicker::font(), ink3);
        y += kicker + kGstSpacing;
        // Its own columns' titles: the code, rate and quantity columns are this table's alone, and
        // the amounts' titles stand at the card's top, too far above to read the rows by.
        const qreal rateX = left + kCode + kGstGap;
        // The quantity starts 146 from the left (90 + 8 + 40 + 8) and takes what is left before
        // the taxable column, possibly nothing on a narrow card.
        const qreal quantityX = rateX + kRate + kGstGap;
        const QRectF heads[] = { { left, y, kCode, kicker }, { rateX, y, kRate, kicker },
            { quantityX, y, std::max(0.0, taxableX - kGstGap - quantityX), kicker }, { taxableX, y, kTaxable, kicker },
            { taxX, y, kTax, kicker } };
        const QString titles[] = { u"CODE"_s, u"RATE"_s, u"QUANTITY"_s, u"TAXABLE"_s, u"TAX"_s };
        // heads and titles run in parallel. The first three stand left as their cells do, the two
        // amounts right.
        for (int i = 0; i < 5; ++i)
            ReportPaint::text(p, heads[i], titles[i], Kicker::font(), ink3,
                (i < 3 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        y += kicker + kGstSpacing;
        const QColor brick = Theme::color(Theme::brick, a);
        for (const HSNGroup& group : std::as_const(m_hsn)) {
            // The summary can be long, so only the rows touching the exposed area are drawn. Rows
            // come from top to bottom, so the first one below that area ends the loop.
            if (y > event->rect().bottom())
                break;
            // Rows above the exposed area are skipped but still counted in y. With the first row
            // at 300, a height of 20 and steps of 28, an area from 1000 down skips row 24 (972 to
            // 992) and starts with row 25, counting from 0.
            if (y + row >= event->rect().top()) {
                // A group without a code is kept and named in brick, so its amounts are not lost
                // from the summary.
                const bool missing = group.hsn.isEmpty();
                ReportPaint::textOnBaseline(p, left, kCode, ReportPaint::baselineIn(y, row, Theme::Typo::body()),
                    missing ? u"Missing code"_s : group.hsn, codeFont(), missing ? brick : ink);
                ReportPaint::text(
                    p, QRectF(rateX, y, kRate, row), MoneyFormat::rate(group.rateBP), Theme::Typo::small(), ink);
                ReportPaint::text(p, QRectF(quantityX, y, std::max(0.0, taxableX - kGstGap - quantityX), row),
                    GSTR1::quantityText(group), Theme::Typo::small(), ink3);
                ReportPaint::amount(p, QRectF(taxableX, y, kTaxable, row), money(group.taxable), Theme::Typo::amount(),
                    ink, Qt::AlignRight | Qt::AlignVCenter);
                ReportPaint::amount(p, QRectF(taxX, y, kTax, row), money(group.tax.total()), Theme::Typo::amount(),
                    ink2, Qt::AlignRight | Qt::AlignVCenter);
            }
            y += row + kGstSpacing;
        }
    }

public:
    QList<Table> accessibleTables() const override
    {
        Table sections { u"Sections"_s, { u"Section"_s, u"Entries"_s, u"Taxable value"_s, u"Tax"_s }, {} };
        for (const GstTables::Section& section : m_sections) {
            sections.rows.append(
                { section.label, QString::number(section.count), money(section.taxable), money(section.tax) });
        }
        // No summary is painted without groups, so none is offered here either.
        if (m_hsn.isEmpty())
            return { sections };
        Table hsn { u"HSN / SAC summary"_s, { u"HSN / SAC"_s, u"Rate"_s, u"Quantity"_s, u"Taxable value"_s, u"Tax"_s },
            {} };
        for (const HSNGroup& group : m_hsn) {
            hsn.rows.append({ group.hsn.isEmpty() ? u"Missing code"_s : group.hsn, MoneyFormat::rate(group.rateBP),
                GSTR1::quantityText(group), money(group.taxable), money(group.tax.total()) });
        }
        return { sections, hsn };
    }

private:
    // Used by both paintEvent and contentHeight, for section rows and HSN rows alike; a font added
    // here changes the two together.
    static qreal rowLine() { return lineOf({ &Theme::Typo::body(), &Theme::Typo::amount(), &codeFont() }); }

    // The invoices' line, then the credit notes', each only when there are any.
    QStringList documentsLines() const
    {
        QStringList lines;
        const std::pair<QString, GSTR1::Documents> kinds[]
            = { { u"Documents issued: "_s, m_invoices }, { u"Credit notes issued: "_s, m_creditNotes } };
        for (const auto& [title, line] : kinds) {
            if (line.count > 0) {
                // The four values go in by one call of arg, which replaces the markers in a single
                // pass, so a "%1" inside a document number is left alone. Numbers INV-1 to INV-9
                // with one cancelled read "INV-1 to INV-9 · 9 total, 1 cancelled".
                lines.append(title
                    + u"%1 to %2 \u00B7 %3 total, %4 cancelled"_s.arg(
                        line.first, line.last, QString::number(line.count), QString::number(line.voided)));
            }
        }
        return lines;
    }

    // Follows paintEvent step by step, adding the gap before an item where paintEvent adds it
    // after, so no gap is left over above the bottom padding. An item added to one has to be added
    // to the other, or the card ends too early or too late.
    qreal contentHeight() const
    {
        qreal h = kGstPad + lineOf({ &Theme::Typo::heading() });
        h += kGstSpacing + ReportPaint::lineHeight(Kicker::font());
        h += m_sections.size() * (kGstSpacing + rowLine());
        h += documentsLines().size() * (kGstSpacing + ReportPaint::lineHeight(Theme::Typo::small()));
        if (!m_hsn.isEmpty()) {
            h += kGstSpacing + 6 + ReportPaint::lineHeight(Kicker::font());
            h += kGstSpacing + ReportPaint::lineHeight(Kicker::font()); // the columns' titles
            h += m_hsn.size() * (kGstSpacing + rowLine());
        }
        return h + kGstPad;
    }

    QString money(qint64 amount) const { return MoneyFormat::string(amount, m_currency); }

    QList<GstTables::Section> m_sections;
    GSTR1::Documents m_invoices;
    GSTR1::Documents m_creditNotes;
    QList<HSNGroup> m_hsn;
    Currency m_currency = Currency::inr();
};

// The count, taxable value and tax of a section's entries; credit notes are shown taken off.
template <typename Entry, typename TaxOf>
GstTables::Section section(const QString& label, const QList<Entry>& entries, bool negate, TaxOf taxOf)
{
    // Summed in 128 bits, so that many large entries cannot overflow on the way; only the end
    // result is held to the 64-bit range.
    __int128 taxable = 0;
    __int128 tax = 0;
    for (const Entry& entry : entries) {
        taxable += entry.taxable;
        tax += taxOf(entry);
    }
    // Turns the amounts round but not the count: two credit notes of 500 and 300 show 2 entries
    // and -800.
    const int sign = negate ? -1 : 1;
    return { label, entries.size(), MoneyMath::saturate(sign * taxable), MoneyMath::saturate(sign * tax) };
}

} // namespace

// setContent casts the three widgets back to the classes created here without a check, so a class
// changed here has to be changed there too.
GstTables::GstTables(QWidget* parent)
    : QWidget(parent)
    , m_setAside(new SetAsideCard)
    , m_gstr3b(new Gstr3bCard)
    , m_gstr1(new Gstr1Card)
{
    setObjectName(u"gstTables"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The layout belongs to this widget, so adding a card makes this its parent, which deletes it.
    column->addWidget(m_setAside);
    column->addWidget(m_gstr3b);
    column->addWidget(m_gstr1);
}

QList<GstTables::Row3B> GstTables::rowsOf(const GSTR3B& t)
{
    // The order here is the order on the card and in the accessible table. The two rows with no
    // taxable value hold nullopt and not 0, which would be drawn as an amount. The values of
    // TaxSplit go by position, so they depend on the order of its members.
    return {
        { u"3.1(a) Outward taxable"_s, t.outwardTaxable, t.outwardTax, false },
        { u"3.1(b) Zero-rated"_s, t.zeroRatedTaxable, TaxSplit { 0, 0, t.zeroRatedIGST, 0 }, false },
        { u"3.1(c) Nil / exempt"_s, t.nilExemptTaxable, TaxSplit {}, false },
        { u"4(A)(5) Input tax credit"_s, std::nullopt, t.itc, false },
        { u"Net, before set-off"_s, std::nullopt, t.netPayable(), true },
    };
}

QList<GstTables::Section> GstTables::sectionsOf(const GSTR1& g)
{
    // One generic function serves the lists whose entries carry a split tax; exports hold only an
    // IGST amount and bring their own.
    auto splitOf = [](const auto& entry) { return entry.tax.total(); };
    return {
        section(u"B2B \u00B7 to registered businesses"_s, g.b2b, false, splitOf),
        section(u"B2CL \u00B7 large inter-state to consumers"_s, g.b2cl, false, splitOf),
        section(u"B2CS \u00B7 other consumer sales"_s, g.b2cs, false, splitOf),
        section(u"Exports"_s, g.exports, false, [](const GSTR1::Export& e) { return e.igst; }),
        section(u"Credit notes (registered)"_s, g.cdnr, true, splitOf),
        section(u"Credit notes (unregistered)"_s, g.cdnur, true, splitOf),
    };
}

QString GstTables::setAsideCaption(qint64 payable, const Period& period, const QString& currency)
{
    // A payable of exactly zero counts as tax and not as credit, so nothing is said to carry
    // forward.
    if (payable >= 0)
        return u"Output GST less input tax credit for "_s + period.label() + u"."_s;
    // Negated in 128 bits because the lowest 64-bit value has no positive counterpart; saturate
    // then brings it to the highest. A payable of -5000 minor units is told as 5000.
    return u"More credit than tax this period: "_s
        + MoneyFormat::string(MoneyMath::saturate(-__int128(payable)), Currency::of(currency)) + u" carries forward."_s;
}

void GstTables::setContent(
    const Period& period, const TaxSummary& summary, const GSTR3B& gstr3b, const GSTR1& gstr1, const QString& currency)
{
    const qint64 payable = summary.payable();
    // The amount never goes below zero; a credit is told only by the caption. A payable of -2500
    // shows an amount of 0 and a caption naming 2500.
    static_cast<SetAsideCard*>(m_setAside)
        ->set(MoneyFormat::string(std::max<qint64>(payable, 0), Currency::of(currency)),
            setAsideCaption(payable, period, currency));
    static_cast<Gstr3bCard*>(m_gstr3b)->set(gstr3b, currency);
    // The card gets the finished sections and also the table itself, from which it takes the
    // documents and the HSN groups.
    static_cast<Gstr1Card*>(m_gstr1)->set(sectionsOf(gstr1), gstr1, currency);
}
