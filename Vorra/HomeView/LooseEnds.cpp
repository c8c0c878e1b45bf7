/*
 * Turns the books into seven counts and shows one clickable row for each count above zero.
 * countsOf reads the records and touches no widget; setCounts compares its result with what is
 * shown and lets rebuild discard and remake the rows only when something differs. The rows are
 * painted by hand, and a click writes to the ScreenState of the model, which is how the list leads
 * elsewhere. A new kind of loose end needs a field in Counts, a step in countsOf, a term in tidy
 * and a row in rebuild.
 */
#include "LooseEnds.h"

#include "Views/ScreenPieces.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "Focus/FocusMark.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Reports/Reports.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"

#include <QAbstractButton>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row: the symbol in coin, the text on one line, the detail if any and a chevron; the whole
// row is the button.
class EndRow : public QAbstractButton {
public:
    EndRow(const QString& symbol, const QString& text, const QString& detail)
        : m_symbol(symbol)
        , m_detail(detail)
    {
        setText(text);
        // The detail is only painted, so it is joined to the text here for a screen reader to
        // announce both.
        setAccessibleName(detail.isEmpty() ? text : text + u", "_s + detail);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        new FocusMark(this);
    }

    QString detail() const { return m_detail; }

    // The whole line, the detail and the chevron included (measured to the fraction of a pixel,
    // as the elision in paintEvent measures).
    QSize sizeHint() const override
    {
        const QFontMetricsF body(Theme::Typo::body());
        const qreal detail
            = m_detail.isEmpty() ? 0 : QFontMetricsF(Theme::Typo::small()).horizontalAdvance(m_detail) + 4;
        // Adds up the parts paintEvent lays out: symbol 18, gap 8, text, gap 4, detail with its
        // own 4, gap 8, chevron. Change one method and the other must follow, or the text is
        // elided even at its preferred width. The pixel added after rounding up covers the
        // whole-pixel measures used when painting.
        const qreal width = 18 + 8 + body.horizontalAdvance(text()) + 4 + detail + 8 + Icons::sizeFor(10);
        return { qCeil(width) + 1, std::max(18, qCeil(body.height())) };
    }
    QSize minimumSizeHint() const override { return { 60, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        const qreal h = height();
        Icons::paint(p, m_symbol, QRectF(0, (h - 16) / 2, 18, 16), Theme::color(Theme::coin, a));

        const qreal chevron = Icons::sizeFor(10);
        // The right edge of the space still free, moving left as parts are placed. In a row 300
        // wide with a chevron of 10 and a detail of 60 it goes 290, 282, 218, which leaves 218 -
        // 26 - 4 = 188 for the text.
        qreal right = width() - chevron;
        Icons::paint(
            p, u"chevron.right", QRectF(right, (h - chevron) / 2, chevron, chevron), Theme::color(Theme::ink3, a));
        right -= 8;
        if (!m_detail.isEmpty()) {
            p.setFont(Theme::Typo::small());
            p.setPen(Theme::color(Theme::ink2, a));
            const int w = QFontMetrics(Theme::Typo::small()).horizontalAdvance(m_detail);
            p.drawText(QRectF(right - w, 0, w, h), Qt::AlignVCenter | Qt::AlignRight, m_detail);
            right -= w + 4;
        }
        const qreal left = 18 + 8;
        p.setFont(Theme::Typo::body());
        p.setPen(Theme::color(Theme::ink, a));
        const QString shown
            = QFontMetrics(Theme::Typo::body()).elidedText(text(), Qt::ElideRight, int(right - left - 4));
        p.drawText(QRectF(left, 0, right - left, h), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }

private:
    QString m_symbol;
    QString m_detail;
};

} // namespace

bool LooseEnds::Counts::tidy() const
{
    // Leaves out the total and the buyer's name and number, which mean something only beside a
    // count. These must be the same counts rebuild tests, or the tidy line could stand next to a
    // row.
    return unbilled == 0 && openBankLines == 0 && withoutAmount == 0 && withoutReceipt == 0 && draftInvoices == 0
        && recurringDue == 0 && invalidGSTINs == 0;
}

LooseEnds::LooseEnds(AppModel& model, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_model(model)
    , m_list(new QVBoxLayout)
{
    setObjectName(u"looseEnds"_s);
    contentLayout()->setSpacing(9);
    contentLayout()->addWidget(new ThemedLabel(u"Loose ends"_s, Theme::Typo::heading(), Theme::ink));
    // The rows have their own layout so that rebuild can clear it and leave the title alone.
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(9);
    contentLayout()->addLayout(m_list);
}

LooseEnds::Counts LooseEnds::countsOf(const Reports& reports, qint64 openBankLines)
{
    const Library& lib = reports.lib;
    Counts c;
    c.openBankLines = openBankLines;
    for (const Expense& e : lib.expenses) {
        // Tested apart from the amount and receipt below, so one expense can be counted here and
        // there as well.
        if (e.billable && !e.rebilledInvoiceID)
            ++c.unbilled;
        // A zero amount counts only as without an amount, even if the receipt is missing too; a
        // negative amount counts in neither group.
        if (e.amount == 0)
            ++c.withoutAmount;
        else if (e.amount > 0 && e.kind == ExpenseKind::regular && e.attachments.isEmpty())
            ++c.withoutReceipt;
    }
    if (c.unbilled > 0)
        c.unbilledTotal = reports.unbilledTotal();
    for (const Document& d : lib.documents) {
        if (d.kind == DocKind::invoice && d.state == DocState::draft)
            ++c.draftInvoices;
    }
    // The seventh day still counts, and so does anything overdue: with today the 3rd, a next date
    // of the 10th or of last month is due, the 11th is not.
    const Day weekAhead = reports.today.addingDays(7);
    for (const RecurringExpense& r : lib.recurring) {
        if (!r.paused && !(weekAhead < r.nextDate))
            ++c.recurringDue;
    }
    if (lib.business.regime == TaxRegime::gstIndia)
        countInvalidGSTINs(c, reports.invalidGSTINs(Period::fy(lib.fy(reports.today))));
    return c;
}

void LooseEnds::countInvalidGSTINs(Counts& c, const QList<GSTR1::InvalidGSTIN>& documents)
{
    c.invalidGSTINs = documents.size();
    if (documents.isEmpty())
        return;
    c.invalidGSTINBuyer = documents.first().name;
    // Kept only for a single document; when it is empty, rebuild shows the number of documents
    // instead.
    c.invalidGSTINNumber = documents.size() == 1 ? documents.first().number : QString();
    // Buyers are told apart by name and number together. Three documents, two for one buyer and
    // one for another, give invalidGSTINs 3 and otherInvalidGSTINBuyers 1.
    QSet<std::pair<QString, QString>> buyers;
    for (const GSTR1::InvalidGSTIN& document : documents)
        buyers.insert({ document.name, document.taxID });
    c.otherInvalidGSTINBuyers = buyers.size() - 1;
}

void LooseEnds::setCounts(const Counts& counts, const QString& homeCurrency)
{
    // m_built makes the first call draw even if the counts equal the empty defaults. The currency
    // is compared too because the unbilled total is written in it.
    if (m_built && counts == m_counts && homeCurrency == m_currency)
        return;
    m_counts = counts;
    m_currency = homeCurrency;
    m_built = true;
    rebuild(homeCurrency);
}

void LooseEnds::addRow(const QString& objectName, const QString& symbol, const QString& text, const QString& detail,
    std::function<void()> action)
{
    auto* row = new EndRow(symbol, text, detail);
    row->setObjectName(objectName);
    connect(row, &QAbstractButton::clicked, this, std::move(action));
    m_list->addWidget(row);
}

void LooseEnds::rebuild(const QString& homeCurrency)
{
    ScreenPieces::clear(m_list);
    const Counts& c = m_counts;
    // The click handlers run after this method has returned and reach the model through this
    // reference, so the model must outlive the rows.
    AppModel& m = m_model;
    if (c.unbilled > 0) {
        addRow(u"unbilled"_s, u"arrow.uturn.forward"_s,
            ScreenPieces::counted(c.unbilled, u"billable expense"_s) + u" to re-bill"_s,
            MoneyFormat::string(c.unbilledTotal, Currency::of(homeCurrency)), [&m] {
                // As in the other rows that open a screen, the tab or filter is set first, so it
                // is in place when the screen changes.
                ScreenState::of(m).setReportTab(ReportTab::billable);
                ScreenState::of(m).setScreen(Screen::reports);
            });
    }
    if (c.openBankLines > 0) {
        addRow(u"openBankLines"_s, u"building.columns"_s,
            ScreenPieces::counted(c.openBankLines, u"bank line"_s) + u" to match"_s, {}, [&m] {
                ScreenState::of(m).setBankFilter(BankFilter::toMatch);
                ScreenState::of(m).setScreen(Screen::bank);
            });
    }
    if (c.withoutAmount > 0) {
        addRow(u"withoutAmount"_s, u"questionmark.square.dashed"_s,
            ScreenPieces::counted(c.withoutAmount, u"slip"_s) + u" without an amount"_s, {}, [&m] {
                ScreenState::of(m).setExpenseFilter(ExpenseFilter::all);
                ScreenState::of(m).setScreen(Screen::expenses);
            });
    }
    if (c.withoutReceipt > 0) {
        addRow(u"withoutReceipt"_s, u"doc.badge.plus"_s,
            ScreenPieces::counted(c.withoutReceipt, u"expense"_s) + u" without a receipt"_s, {}, [&m] {
                ScreenState::of(m).setExpenseFilter(ExpenseFilter::noReceipt);
                ScreenState::of(m).setScreen(Screen::expenses);
            });
    }
    if (c.draftInvoices > 0) {
        addRow(u"draftInvoices"_s, u"doc.text"_s, ScreenPieces::counted(c.draftInvoices, u"draft invoice"_s), {}, [&m] {
            ScreenState::of(m).setDocKind(DocKind::invoice);
            ScreenState::of(m).setDocFilter(DocFilter::drafts);
            ScreenState::of(m).setScreen(Screen::invoices);
        });
    }
    if (c.recurringDue > 0) {
        addRow(u"recurringDue"_s, u"repeat"_s, QString::number(c.recurringDue) + u" recurring due this week"_s, {},
            [&m] { ScreenState::of(m).setSheet(Sheet::recurring()); });
    }
    if (c.invalidGSTINs > 0) {
        QString named = u"GSTIN not valid: "_s + c.invalidGSTINBuyer;
        if (c.otherInvalidGSTINBuyers > 0)
            named += u" and "_s + ScreenPieces::counted(c.otherInvalidGSTINBuyers, u"other"_s);
        const QString detail = c.invalidGSTINNumber.isEmpty() ? ScreenPieces::counted(c.invalidGSTINs, u"document"_s)
                                                              : c.invalidGSTINNumber;
        addRow(u"invalidGSTINs"_s, u"xmark.seal"_s, named, detail, [&m] {
            // The year is worked out at the click, from the books and the date of that moment, not
            // those the row was drawn with.
            ScreenState::of(m).setReportFY(OpenBooks::of(m).lib().fy(Day::today()));
            ScreenState::of(m).setReportTab(ReportTab::tax);
            ScreenState::of(m).setScreen(Screen::reports);
        });
    }
    if (c.tidy()) {
        auto* tidy = new ThemedLabel(u"All tidy. Nothing needs you."_s, Theme::Typo::body(), Theme::ink3);
        tidy->setContentsMargins(0, 6, 0, 6);
        m_list->addWidget(tidy);
    }
}
