/*
 * Checks the tax report from its parts up to the whole tab: how a tax period steps, the wording
 * and sums of the VAT lines and GST tables, then the tab inside an open ReportsView under
 * different tax regimes. The plain tests call static functions with values built by hand, while
 * the TaxReports tests put a library in the model and read the widgets. Painted cards have no
 * child labels for their tables, so their content is read through PaintedTables and their layout
 * by grabbing the card as an image and looking for rows of inked pixels. Amounts are whole numbers
 * in hundredths of the currency, and rates are in hundredths of a percent.
 */
#include "ReportsView/TaxTab.h"
#include "Accessibility/PaintedTables.h"
#include "Fields/SegmentPicker.h"
#include "Fixtures/SampleBooks.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "ReportsView/GstTables.h"
#include "ReportsView/InvalidGSTINsCard.h"
#include "ReportsView/ReportsView.h"

#include "Vorra/ScreenTesting.h"
#include "support/ChildByName.h"
#include <QAbstractButton>

using namespace Qt::Literals::StringLiterals;
using namespace ReportsTest;

using TaxReports = ScreenTest;

namespace {

// The first line of text, from the top, that a painted card shows between x0 and x1: the rows it
// covers, the card's own colour and the strongest pixel of the line (the one furthest from it).
struct TextBand {
    // The first pixel row with ink; -1 means no text was found.
    int top = -1;
    // The first blank row after the text, so it lies just outside the line. It stays -1 when ink
    // runs to the end of the scan.
    int bottom = -1;
    QColor ground;
    QColor strongest;
};

// Stops at the first blank row after ink. The columns run from x0 up to but not including x1 and
// must lie within the image, whose pixels are taken to match the card's own coordinates.
TextBand firstTextBand(QWidget* card, int x0, int x1)
{
    const QImage image = card->grab().toImage();
    // The ground is sampled at one point, the middle of the card four pixels down, so nothing may
    // be painted there. Scanning also keeps four pixels from the top and bottom, clear of the
    // card's edge.
    const QColor ground = image.pixelColor(card->width() / 2, 4);
    auto distance = [&](const QColor& c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
            + std::abs(c.blue() - ground.blue());
    };
    TextBand band;
    band.ground = ground;
    int strongest = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        bool inked = false;
        for (int x = x0; x < x1; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Small differences count as ground: against white, a pixel of 247, 247, 247 is 24
            // away and ignored, while 246, 247, 247 is 25 away and counts as ink.
            if (distance(c) <= 24)
                continue;
            inked = true;
            if (distance(c) > strongest) {
                strongest = distance(c);
                band.strongest = c;
            }
        }
        if (inked && band.top < 0)
            band.top = y;
        // A row without ink ends the line only once one has begun; blank rows above the text are
        // passed over.
        if (!inked && band.top >= 0) {
            band.bottom = y;
            break;
        }
    }
    return band;
}

// The sum of the differences in red, green and blue, from 0 for equal colours to 765 between black
// and white. Alpha plays no part.
int colorDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Every line of text a painted card shows between x0 and x1, from the top.
QList<TextBand> textBands(QWidget* card, int x0, int x1)
{
    const QImage image = card->grab().toImage();
    const QColor ground = image.pixelColor(card->width() / 2, 4);
    QList<TextBand> bands;
    // The strongest colour starts as the ground, at distance 0, so the first inked pixel replaces
    // it.
    TextBand band { -1, -1, ground, ground };
    for (int y = 4; y < image.height() - 4; ++y) {
        bool inked = false;
        for (int x = x0; x < x1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (colorDistance(c, ground) <= 24)
                continue;
            inked = true;
            if (colorDistance(c, ground) > colorDistance(band.strongest, ground))
                band.strongest = c;
        }
        if (inked && band.top < 0)
            band.top = y;
        if (!inked && band.top >= 0) {
            band.bottom = y;
            // A line is added when the blank row below it is met, so text still running at the
            // last scanned row is not listed.
            bands.append(band);
            // Start afresh, or the next line would keep this one's top and strongest colour.
            band = { -1, -1, ground, ground };
        }
    }
    return bands;
}

} // namespace

TEST(TaxPeriod, StepsByMonthOrQuarterFromAnyAnchor)
{
    // The chosen year lies well away from the anchor, so labels in 2025 show that quarters come
    // from the anchor and not from the header's year.
    const FinancialYear chosen { 2023, 4 };
    TaxPeriod tax { TaxPeriod::quarter, { 2025, 8, 15 } };
    QStringList labels;
    // The label is read before each step, so the anchor goes from 15 August to 15 May, 15 February
    // and then 15 November 2024, one quarter beyond the last label collected.
    for (int i = 0; i < 3; ++i) {
        labels.append(tax.period(chosen, 4).label());
        tax.step(-1);
    }
    EXPECT_EQ(labels,
        QStringList({ u"1 Jul 2025 – 30 Sep 2025"_s, u"1 Apr 2025 – 30 Jun 2025"_s, u"1 Jan 2025 – 31 Mar 2025"_s }));
    // The anchor is kept across scopes: three quarters back from 15 August is 15 November 2024.
    tax.scope = TaxPeriod::month;
    EXPECT_EQ(tax.period(chosen, 4).label(), u"November 2024"_s);
    // The year scope is the year chosen in the header, whatever the anchor.
    tax.scope = TaxPeriod::year;
    EXPECT_EQ(tax.period(chosen, 4), Period::fy(chosen));
    // A year is changed in the header, so the tab offers no stepping for it.
    EXPECT_FALSE(tax.stepsShown());

    // A January start; the day of the month cut to a shorter month and kept after.
    EXPECT_EQ(
        (TaxPeriod { TaxPeriod::quarter, { 2025, 2, 15 } }).period(chosen, 1).label(), u"1 Jan 2025 – 31 Mar 2025"_s);
    TaxPeriod month { TaxPeriod::month, { 2025, 3, 31 } };
    month.step(-1);
    EXPECT_EQ(month.anchor, Day(2025, 2, 28));
    // The step starts from 28 February and not from the 31 March given at first, so the lost days
    // do not come back.
    month.step(1);
    EXPECT_EQ(month.anchor, Day(2025, 3, 28));
    EXPECT_EQ(month.period(chosen, 4).label(), u"March 2025"_s);
}

TEST(TaxTab, VatLinesAndTurnoverSentences)
{
    TaxSummary s;
    s.output = { 0, 0, 0, 180000 };
    // Credit notes and input tax are given as positive amounts; vatLines turns them negative for
    // display.
    s.creditNotes = { 0, 0, 0, 18000 };
    s.input = { 0, 0, 0, 50000 };
    s.inputCount = 3;
    auto texts = [](const QList<TaxTab::Line>& lines) {
        QStringList all;
        for (const TaxTab::Line& l : lines)
            all.append(l.label + u' ' + QString::number(l.amount));
        return all;
    };
    // 180000 less 18000 less 50000 leaves 112000 to pay. The number in brackets is inputCount.
    EXPECT_EQ(texts(TaxTab::vatLines(s, u"VAT"_s)),
        QStringList({ u"VAT charged on invoices 180000"_s, u"Less credit notes -18000"_s,
            u"VAT paid on expenses (3) -50000"_s, u"To pay 112000"_s }));
    s.input = { 0, 0, 0, 200000 };
    // 180000 less 18000 less 200000 is -38000. The label carries the direction, so the amount is
    // shown as a positive 38000.
    EXPECT_EQ(TaxTab::vatLines(s, u"VAT"_s).last(), (TaxTab::Line { u"To reclaim"_s, 38000 }));
    // A balance of exactly zero reads as something to pay, not to reclaim.
    EXPECT_EQ(TaxTab::vatLines(TaxSummary {}, u"VAT"_s).last(), (TaxTab::Line { u"To pay"_s, 0 }));
    EXPECT_EQ(TaxTab::vatLines(TaxSummary {}, {}).first().label, u" charged on invoices"_s);

    // 1234500 hundredths are written as ₹12,345.00.
    EXPECT_EQ(TaxTab::turnoverSentence(TaxRegime::gstComposition, 1234500, u"INR"_s),
        u"Under the composition scheme you don’t collect tax on invoices. Your quarterly CMP-08 uses your turnover: ₹12,345.00 this period."_s);
    EXPECT_EQ(TaxTab::turnoverSentence(TaxRegime::none, 0, u"INR"_s),
        u"You’re not registered for tax, so there’s nothing to file. Turnover this period: ₹0.00."_s);
}

TEST(GstTables, ReturnRowsSectionsAndCaption)
{
    Library lib = ScreenTest::books();
    const QUuid registered = addClient(lib, u"Reg"_s, Fixtures::monsoonGSTIN()).id;
    const QUuid abroad = addClient(lib, u"Abroad"_s, {}, u"US"_s).id;
    const Document& sale = addDoc(lib,
        { .issued = { 2025, 4, 10 },
            .lines = { line(100000, 500), line(500000, 1800) },
            .clientID = registered,
            .number = u"INV-9"_s });
    // A sale without tax and without a client: its 200000 appears in the third row of the GSTR-3B
    // table, apart from the taxable sales.
    addDoc(lib, { .issued = { 2025, 4, 12 }, .lines = { line(200000, 0) }, .number = u"INV-10"_s });
    addDoc(lib,
        { .issued = { 2025, 4, 15 },
            .lines = { line(300000, 1800) },
            .supply = SupplyType::exportWithIGST,
            .clientID = abroad,
            .number = u"INV-11"_s,
            .placeOfSupply = u"96"_s });
    addDoc(lib,
        { .kind = DocKind::creditNote,
            .issued = { 2025, 4, 20 },
            .lines = { line(100000, 1800) },
            .clientID = registered,
            .number = u"CN-1"_s,
            .linkedID = sale.id });
    const Period april = Period::month({ 2025, 4, 1 });
    const Reports reports(lib, { 2025, 6, 15 });
    const GSTR1 gstr1 = reports.gstr1(april);

    const QList<GstTables::Section> sections = GstTables::sectionsOf(gstr1);
    ASSERT_EQ(sections.size(), 6);
    // One invoice counts twice because it has two rates: 100000 at 5% gives 5000 and 500000 at 18%
    // gives 90000, together 95000 of tax on 600000.
    EXPECT_EQ(sections.at(0), (GstTables::Section { u"B2B · to registered businesses"_s, 2, 600000, 95000 }));
    // An empty section keeps its place with a count of 0, so the positions of the six sections do
    // not shift.
    EXPECT_EQ(sections.at(2).count, 0);
    EXPECT_EQ(sections.at(3), (GstTables::Section { u"Exports"_s, 1, 300000, 54000 }));
    // Credit notes carry negative amounts in their own section and leave the B2B figures above
    // untouched.
    EXPECT_EQ(sections.at(4), (GstTables::Section { u"Credit notes (registered)"_s, 1, -100000, -18000 }));
    EXPECT_EQ(sections.at(5).label, u"Credit notes (unregistered)"_s);

    const QList<GstTables::Row3B> rows = GstTables::rowsOf(reports.gstr3b(april));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0).label, u"3.1(a) Outward taxable"_s);
    // Here the credit note is netted off instead: 600000 less 100000 leaves 500000.
    EXPECT_EQ(rows.at(0).taxable, 600000 - 100000);
    EXPECT_EQ(rows.at(1).taxable, 300000);
    // The export's tax, 18% of 300000, is all integrated tax.
    EXPECT_EQ(rows.at(1).tax.igst, 54000);
    EXPECT_EQ(rows.at(2).taxable, 200000);
    EXPECT_FALSE(rows.at(3).taxable);
    EXPECT_TRUE(rows.at(4).strong);
    EXPECT_EQ(rows.at(4).tax, reports.gstr3b(april).netPayable());

    EXPECT_EQ(GstTables::setAsideCaption(0, april, u"INR"_s), u"Output GST less input tax credit for April 2025."_s);
    // A negative balance changes the sentence, and the amount is written without its sign.
    EXPECT_EQ(GstTables::setAsideCaption(-125000, Period::quarter({ 2025, 4, 1 }, 4), u"INR"_s),
        u"More credit than tax this period: ₹1,250.00 carries forward."_s);
}

// One view stays open throughout while the model's library is replaced, so the same tab has to
// switch between the GST tables, the VAT card and a plain sentence.
TEST_F(TaxReports, RegimeDecidesWhatTheTabShows)
{
    model().screenState().setReportTab(ReportTab::tax);
    model().books().setLib(books());
    ReportsView* view = open(new ReportsView(model()));
    TaxTab* tab = view->tax();
    EXPECT_EQ(tab->periodLabel(), u"1 Apr 2025 – 30 Jun 2025"_s);
    EXPECT_FALSE(child<GstTables>(tab, u"gstTables"_s)->isHidden());
    EXPECT_TRUE(child<QWidget>(tab, u"vatCard"_s)->isHidden());

    child<VorraButton>(tab, u"earlier"_s)->click();
    EXPECT_EQ(tab->periodLabel(), u"1 Jan 2025 – 31 Mar 2025"_s);
    EXPECT_EQ(view->taxPeriod(), Period(Day(2025, 1, 1), Day(2025, 3, 31)));
    child<SegmentPicker>(tab, u"taxScope"_s)->segment(2)->click(); // the year: no stepping
    EXPECT_TRUE(child<VorraButton>(tab, u"earlier"_s)->isHidden());
    // With the year scope the period is the header's year, so the earlier step back has no effect
    // on it.
    EXPECT_EQ(view->taxPeriod(), Period::fy(model().screenState().reportFY()));
    child<SegmentPicker>(tab, u"taxScope"_s)->segment(0)->click();
    // The year scope left the anchor alone: one quarter back from 15 June is 15 March, so the
    // month is March.
    EXPECT_EQ(tab->periodLabel(), u"March 2025"_s);
    // Leaving the screen and coming back: the quarter around today, the tab kept.
    model().screenState().setScreen(Screen::reports);
    // Passing through another screen makes the return a real change. Scope and anchor start over,
    // while the tab is held by the model and stays.
    model().screenState().setScreen(Screen::bank);
    model().screenState().setScreen(Screen::reports);
    QApplication::processEvents();
    EXPECT_EQ(view->taxChoice().scope, TaxPeriod::quarter);
    EXPECT_EQ(tab->periodLabel(), u"1 Apr 2025 – 30 Jun 2025"_s);
    EXPECT_EQ(model().screenState().reportTab(), ReportTab::tax);

    Library vat = books();
    vat.business.regime = TaxRegime::simple;
    vat.business.taxName = u"VAT"_s;
    model().books().setLib(vat);
    QApplication::processEvents();
    EXPECT_TRUE(child<GstTables>(tab, u"gstTables"_s)->isHidden());
    EXPECT_FALSE(child<QWidget>(tab, u"vatCard"_s)->isHidden());

    Library none = books();
    none.business.regime = TaxRegime::none;
    // 10 May lies in the April to June quarter shown, so the sentence counts the 250000 as
    // turnover.
    addDoc(none, { .issued = { 2025, 5, 10 }, .lines = { line(250000, 0) } });
    model().books().setLib(none);
    QApplication::processEvents();
    EXPECT_TRUE(child<QWidget>(tab, u"vatCard"_s)->isHidden());
    EXPECT_EQ(tab->sentence(),
        u"You’re not registered for tax, so there’s nothing to file. Turnover this period: ₹2,500.00."_s);
}

// The year's invoices and credit notes whose buyer's GSTIN the return cannot take are named under
// the GST tables, whatever part of the year they show, each with what is wrong with the GSTIN.
TEST_F(TaxReports, DocumentsToABuyerWhoseGSTINIsNotValidAreNamed)
{
    Library lib = books();
    // The number is well formed except for its last character, a check character that should be V
    // here.
    const QUuid meera = addClient(lib, u"Meera Textiles"_s, u"27AAPFU0939F1ZX"_s).id;
    // This one ends in the right V, but an invisible zero-width joiner stands before it.
    const QUuid nandi = addClient(lib, u"Nandi Foods"_s, u"27AAPFU0939F1Z\u200DV"_s).id;
    addDoc(lib, { .issued = { 2025, 4, 10 }, .lines = { line(1000, 1800) }, .clientID = meera, .number = u"INV-1"_s });
    addDoc(lib, { .issued = { 2025, 6, 1 }, .lines = { line(1000, 1800) }, .clientID = nandi, .number = u"INV-2"_s });
    // Issued in 2024-25, so it is named only once the header moves to that year.
    addDoc(lib, { .issued = { 2024, 6, 1 }, .lines = { line(1000, 1800) }, .clientID = meera, .number = u"INV-0"_s });
    model().screenState().setReportTab(ReportTab::tax);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    auto* card = child<InvalidGSTINsCard>(view->tax(), u"invalidGSTINs"_s);
    EXPECT_FALSE(card->isHidden());
    child<SegmentPicker>(view->tax(), u"taxScope"_s)->segment(0)->click(); // June: the card stays
    EXPECT_FALSE(card->isHidden());
    // INV-1 is from April although the tab shows June: the card goes by the header's year, not by
    // the tax period.
    EXPECT_EQ(card->accessibleDescription(), u"INV-1 · 10 Apr 2025 · Meera Textiles · 27AAPFU0939F1ZX"_s);
    QStringList shown;
    for (const ThemedLabel* label : card->findChildren<ThemedLabel*>())
        shown.append(label->text());
    // The reason is looked for among the card's labels, since the description names only the
    // document, buyer and GSTIN.
    EXPECT_TRUE(shown.contains(u"The last character doesn’t match. Check for a typo."_s))
        << shown.join(u'|').toStdString();

    model().screenState().setReportFY({ 2024, 4 });
    QApplication::processEvents();
    EXPECT_EQ(card->accessibleDescription(), u"INV-0 · 1 Jun 2024 · Meera Textiles · 27AAPFU0939F1ZX"_s);
    lib.clients[0].taxID = u"27AAPFU0939F1ZV"_s; // the copies issued keep the GSTIN they were issued with
    // The correction of the client does not reach the issued copies, so it is the change of regime
    // that hides the card.
    lib.business.regime = TaxRegime::gstComposition;
    model().books().setLib(lib);
    QApplication::processEvents();
    EXPECT_TRUE(card->isHidden());
}

// The GSTR-1 card as a reader meets it: services in the HSN / SAC summary under "NA" without a
// quantity while goods keep theirs, and the credit notes issued on a line of their own below the
// invoices'.
TEST_F(TaxReports, HSNSummaryOfServicesAndCreditNotesIssued)
{
    Library lib = books();
    const QUuid registered = addClient(lib, u"Reg"_s, Fixtures::monsoonGSTIN()).id;
    // Quantities are in thousandths: 2500 is 2.5 hours at 100000, and 1500 is 1.5 kg at 20000.
    const Document& sale = addDoc(lib,
        { .issued = { 2025, 4, 10 },
            .lines = { line(100000, 1800, 2500, u"998314"_s, u"hrs"_s), line(20000, 1800, 1500, u"4911"_s, u"kg"_s) },
            .clientID = registered,
            .number = u"INV-9"_s });
    addDoc(lib,
        { .state = DocState::void_, .issued = { 2025, 4, 11 }, .lines = { line(500, 1800) }, .number = u"INV-10"_s });
    // Only CN-1 lowers the summary; CN-2 is void and shows up just in the count of documents.
    for (const auto& [number, state] :
        { std::pair(u"CN-1"_s, DocState::issued), std::pair(u"CN-2"_s, DocState::void_) }) {
        addDoc(lib,
            { .kind = DocKind::creditNote,
                .state = state,
                .issued = { 2025, 4, 20 },
                .lines = { line(10000, 1800, 1000, u"998314"_s, u"hrs"_s) },
                .clientID = registered,
                .number = number,
                .linkedID = sale.id });
    }
    model().screenState().setReportTab(ReportTab::tax);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    auto* card = child<QWidget>(view->tax(), u"gstr1"_s);
    // The card is found as a plain QWidget, so the cast is what shows that it offers its painted
    // tables to readers.
    const auto* tables = dynamic_cast<const PaintedTables*>(card);
    ASSERT_TRUE(tables);

    const QList<PaintedTables::Table> shown = tables->accessibleTables();
    ASSERT_EQ(shown.size(), 2);
    // Rows run by code. Goods come to 1.5 × 20000 = 30000 with 5400 tax. Services come to 250000
    // less the credit note's 10000, which is 240000 with 43200 tax.
    EXPECT_EQ(shown.at(1).rows,
        (QList<QStringList> { { u"4911"_s, u"18%"_s, u"1.5 kg"_s, u"₹300.00"_s, u"₹54.00"_s },
            { u"998314"_s, u"18%"_s, u"NA"_s, u"₹2,400.00"_s, u"₹432.00"_s } }));
    // Void documents count in the total and again as cancelled. The range is in text order, where
    // INV-10 comes before INV-9.
    EXPECT_EQ(card->accessibleDescription(),
        u"Documents issued: INV-10 to INV-9 · 2 total, 1 cancelled\nCredit notes issued: CN-1 to CN-2 · 2 total, 1 cancelled"_s);

    // The summary heads its code, rate and quantity columns (and the amounts) on one line of faint
    // capitals right above its first row, so no "NA" stands under nothing.
    const int left = 16;
    const QList<TextBand> codes = textBands(card, left, left + 90);
    ASSERT_GE(codes.size(), 2);
    // The summary is the last thing in this strip, so its two rows are the last two bands and the
    // first of them is second from the end.
    const TextBand firstRow = codes.at(codes.size() - 2); // 4911, then 998314
    // Theme colours are laid over the card's ground before comparing, so they can be held against
    // painted pixels.
    const QColor ink3 = over(Theme::color(Theme::ink3, Theme::Appearance::light), firstRow.ground);
    const QColor ink = over(Theme::color(Theme::ink, Theme::Appearance::light), firstRow.ground);
    std::optional<int> headTop;
    for (const auto& [x0, x1] : { std::pair(left, left + 90), std::pair(left + 98, left + 138),
             std::pair(left + 146, left + 200), std::pair(card->width() - 16 - 60, card->width() - 16) }) {
        SCOPED_TRACE(x0);
        const QList<TextBand> column = textBands(card, x0, x1);
        // Searching from the bottom up finds the nearest line that ends at or above the first row.
        // The bottom is exclusive, so equality means the two touch without overlapping.
        const auto above = std::find_if(column.rbegin(), column.rend(),
            [&](const TextBand& band) { return band.bottom >= 0 && band.bottom <= firstRow.top; });
        ASSERT_NE(above, column.rend());
        EXPECT_LE(firstRow.top - above->bottom, 20) << "no heading right above the first row";
        // Smoothed text seldom reaches its exact colour, so the test asks which ink the strongest
        // pixel is nearer to.
        EXPECT_LT(colorDistance(above->strongest, ink3), colorDistance(above->strongest, ink));
        // The first column sets the height that the headings of the other columns must share.
        if (!headTop)
            headTop = above->top;
        EXPECT_EQ(above->top, *headTop);
    }
}

// The GSTR-1 card heads its taxable and tax columns as the GSTR-3B card heads its own: faint
// capitals between the title and the first row, at the same height in both cards.
TEST_F(TaxReports, BothReturnTablesHeadTheirColumns)
{
    Library lib = books();
    const QUuid registered = addClient(lib, u"Reg"_s, Fixtures::monsoonGSTIN()).id;
    addDoc(lib, { .issued = { 2025, 4, 10 }, .lines = { line(100000, 1800) }, .clientID = registered });
    model().screenState().setReportTab(ReportTab::tax);
    model().books().setLib(lib);
    ReportsView* view = open(new ReportsView(model()));
    auto* gstr3b = child<QWidget>(view->tax(), u"gstr3b"_s);
    auto* gstr1 = child<QWidget>(view->tax(), u"gstr1"_s);
    // Equal widths let one pair of x positions cover the same columns in both cards.
    ASSERT_EQ(gstr1->width(), gstr3b->width());

    // The right-hand columns, clear of the titles on the left.
    const int right = gstr1->width() - 16;
    const TextBand heads3B = firstTextBand(gstr3b, right - 240, right);
    const TextBand heads1 = firstTextBand(gstr1, right - 240, right);
    // Without this check, two cards with no text at all would both give -1 and pass as equal.
    ASSERT_GE(heads1.top, 0);
    EXPECT_EQ(heads1.top, heads3B.top);
    EXPECT_EQ(heads1.bottom, heads3B.bottom);
    const QColor ink3 = over(Theme::color(Theme::ink3, Theme::Appearance::light), heads1.ground);
    const QColor ink = over(Theme::color(Theme::ink, Theme::Appearance::light), heads1.ground);
    // If the headings were missing, the first line found would be a row's amounts, and those would
    // be nearer to the full ink.
    EXPECT_LT(colorDistance(heads1.strongest, ink3), colorDistance(heads1.strongest, ink))
        << "the first line is " << qPrintable(heads1.strongest.name()) << ", not a heading";
}
