/*
 * Paints the months as a table with a header, a line per month and a closing year row, and offers
 * the same figures as text tables for accessibility. Vertical positions are worked out when rows
 * are set and column positions when the width changes; painting and the bar geometry read both.
 * The layout holds the header first, then the months, then the year, so month i sits at entry i +
 * 1. One scale serves both bar columns, which makes income and spending comparable by eye.
 */
#include "ProfitLossTable.h"

#include "ReportPaint.h"

#include "Focus/TableFocus.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/Card.h"
#include "Pieces/Kicker.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kProfitLossSide = 16;
constexpr qreal kProfitLossGap = 12;
constexpr qreal kFixed = 130;
constexpr qreal kAmount = 120;
constexpr qreal kProfitLossBarGap = 8;
constexpr qreal kBarHeight = 6;

const QFont& yearProfitFont()
{
    static const QFont font = Theme::font(16, QFont::DemiBold, Theme::Design::serif);
    return font;
}

} // namespace

ProfitLossTable::ProfitLossTable(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"profitAndLoss"_s);
    setAccessibleName(u"Profit and loss"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TableFocus(this);
    // Lays out the header and year row even before there are months. sizeHint and paintEvent take
    // the first or last entry of the layout and need it not to be empty.
    layoutRows();
}

// The bar's length in proportion to the scale, but at least 3 pixels for a positive value so that
// small amounts stay visible. On a track of 100 with a scale of 200000, a value of 50000 gives 25,
// while 100 would give 0.05 and is raised to 3. Zero and negative values get no bar.
qreal ProfitLossTable::barWidth(qint64 value, qint64 scale, qreal track)
{
    if (value <= 0)
        return 0;
    const qreal proportional = track * double(value) / double(std::max<qint64>(scale, 1));
    return std::max(3.0, proportional);
}

void ProfitLossTable::setRows(const QList<MonthRow>& rows, IncomeBasis basis, const QString& currency, const Day& today)
{
    m_rows = rows;
    m_basis = basis;
    m_currency = currency;
    m_today = today;
    // Must follow the assignment of m_rows, which scale() reads.
    m_scale = scale();
    layoutRows();
    updateGeometry();
    update();
}

qint64 ProfitLossTable::scale() const
{
    // Starting at 1 keeps the scale positive when there are no rows or no figure is above zero.
    qint64 largest = 1;
    for (const MonthRow& row : m_rows)
        largest = std::max({ largest, row.income, row.expenses });
    return largest;
}

// Stacks the entries from the top. With a header 32 high and a text line of 20, the first month
// starts at 32 and is 36 high, and the next starts at 69, since 1 pixel is left between them for
// the rule. That pixel is not part of the entry's height, so painting adds it where needed.
void ProfitLossTable::layoutRows()
{
    const qreal line
        = std::max(ReportPaint::lineHeight(Theme::Typo::body()), ReportPaint::lineHeight(Theme::Typo::amount()));
    m_layout.clear();
    qreal y = 0;
    const qreal header = 10 + ReportPaint::lineHeight(Kicker::font()) + 10;
    m_layout.append({ y, header });
    y += header;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_layout.append({ y, 8 + line + 8 });
        y += 8 + line + 8 + 1;
    }
    // The year row mixes the larger serif profit with ordinary amounts, so it takes the taller of
    // the two.
    const qreal yearLine = std::max<qreal>(ReportPaint::lineHeight(yearProfitFont()), line);
    m_layout.append({ y, 16 + yearLine + 16 });
}

// The month and profit columns are fixed, and the two bar columns share the rest equally. At a
// width of 640 the inner width is 608, so each gets (608 - 260 - 36) / 2 = 156 and the columns
// start at 16, 158, 326 and 494. The limits at zero keep widths from going negative in a very
// narrow widget.
ProfitLossTable::Columns ProfitLossTable::columns() const
{
    const qreal inner = std::max(0.0, width() - 2 * kProfitLossSide);
    const qreal flexible = std::max(0.0, (inner - 2 * kFixed - 3 * kProfitLossGap) / 2);
    Columns c {};
    c.width[0] = kFixed;
    c.width[1] = flexible;
    c.width[2] = flexible;
    c.width[3] = kFixed;
    qreal x = kProfitLossSide;
    for (int i = 0; i < 4; ++i) {
        c.x[i] = x;
        x += c.width[i] + kProfitLossGap;
    }
    return c;
}

void ProfitLossTable::resizeEvent(QResizeEvent*)
{
    // Columns depend on the width alone, so new rows do not call for another pass.
    m_columns = columns();
}

QSize ProfitLossTable::sizeHint() const
{
    const Row& last = m_layout.last();
    // Rounded up so that a fractional line height does not cut off the last row.
    return { 640, int(std::ceil(last.top + last.height)) };
}

QSize ProfitLossTable::minimumSizeHint() const
{
    // At this width, 32 + 260 + 36 + 256 = 584, each bar column holds just its amount and the gap,
    // so the track is down to zero and amounts still have their full room.
    return { int(2 * kProfitLossSide + 2 * kFixed + 3 * kProfitLossGap + 2 * (kAmount + kProfitLossBarGap)),
        sizeHint().height() };
}

// The space for a bar, which is what a column has left beside its amount. Here row counts months,
// hence the step over the header, and column is 1 for income or 2 for spending. A column of 156
// leaves 156 - 8 - 120 = 28.
QRectF ProfitLossTable::track(int row, int column) const
{
    const Row& r = m_layout.at(1 + row);
    const qreal trackWidth = std::max(0.0, m_columns.width[column] - kProfitLossBarGap - kAmount);
    return { m_columns.x[column], r.top + (r.height - kBarHeight) / 2, trackWidth, kBarHeight };
}

QRectF ProfitLossTable::barRect(int row, int column) const
{
    const QRectF t = track(row, column);
    const MonthRow& month = m_rows.at(row);
    const qreal w = barWidth(column == 1 ? month.income : month.expenses, m_scale, t.width());
    // The bar is anchored at the right end of the track, next to the amount, and grows to the
    // left.
    return { t.right() - w, t.top(), w, t.height() };
}

QStringList ProfitLossTable::columnTitles() const
{
    return { u"Month"_s, m_basis == IncomeBasis::accrual ? u"Billed"_s : u"Received"_s, u"Spent"_s, u"Profit"_s };
}

QList<PaintedTables::Table> ProfitLossTable::accessibleTables() const
{
    const Currency home = Currency::of(m_currency);
    auto money = [&](qint64 amount) { return MoneyFormat::string(amount, home); };
    Table table { u"Profit and loss by month"_s, columnTitles(), {} };
    // Sums run in 128 bits so that adding large months cannot overflow, and are narrowed only for
    // display. The profit is the difference of the full sums, not of the saturated ones.
    __int128 income = 0, spent = 0;
    for (const MonthRow& month : m_rows) {
        table.rows.append(
            { month.month.formatted(u"MMMM yyyy"), money(month.income), money(month.expenses), money(month.profit()) });
        income += month.income;
        spent += month.expenses;
    }
    table.rows.append({ u"Year"_s, money(MoneyMath::saturate(income)), money(MoneyMath::saturate(spent)),
        money(MoneyMath::saturate(income - spent)) });
    return { table };
}

void ProfitLossTable::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    const Currency home = Currency::of(m_currency);
    auto money = [&](qint64 amount) { return MoneyFormat::string(amount, home); };
    const QColor ink = Theme::color(Theme::ink, a);
    const QRectF card = QRectF(rect());
    Card::paint(p, card, Card::Surface::raised, this);

    // The header's wash and the year row's tint, inside the card's rounded corners.
    QPainterPath inside;
    // The clip lies one pixel inside the card with a radius one smaller, so its corners run
    // parallel to the card's.
    inside.addRoundedRect(card.adjusted(1, 1, -1, -1), Theme::Radius::card - 1, Theme::Radius::card - 1);
    p.save();
    p.setClipPath(inside);
    const Row& header = m_layout.first();
    p.fillRect(QRectF(0, header.top, width(), header.height), Theme::color(Theme::wash, a));
    const Row& year = m_layout.last();
    // Runs to the bottom of the widget and not just to the end of the entry, so that rounding or
    // extra height leaves no unpainted strip under the year.
    p.fillRect(QRectF(0, year.top, width(), height() - year.top), Theme::color(Theme::tinTint, a));
    p.restore();

    const QStringList titles = columnTitles();
    QFont kicker = Kicker::font();
    for (int c = 0; c < 4; ++c) {
        ReportPaint::text(p, QRectF(m_columns.x[c], header.top, m_columns.width[c], header.height),
            titles.at(c).toUpper(), kicker, Theme::color(Theme::ink3, a),
            (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }

    const QColor rule = Theme::color(Theme::rule, a);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_layout.at(1 + i);
        // Skips months outside the area being repainted. The + 1 counts the rule below the row,
        // which would otherwise be missed when only that pixel needs painting.
        if (r.top > event->rect().bottom() || r.top + r.height + 1 < event->rect().top())
            continue;
        const MonthRow& month = m_rows.at(i);
        // Drawn before the opacity is lowered, so rules look the same under past and future
        // months.
        p.fillRect(QRectF(0, r.top + r.height, width(), 1), rule);
        p.save();
        // A month dated after today is faded. The save and restore around the row keep this from
        // reaching the next one.
        if (m_today < month.month)
            p.setOpacity(0.4);
        const QRectF line(0, r.top + 8, 0, r.height - 16);
        ReportPaint::text(p, QRectF(m_columns.x[0], line.top(), m_columns.width[0], line.height()),
            month.month.formatted(u"MMMM yyyy"), Theme::Typo::body(), ink);
        // In the order of the columns, so column c takes entry c - 1.
        const struct {
            qint64 value;
            Theme::ColorName color;
        } bars[] = { { month.income, Theme::tin }, { month.expenses, Theme::coin } };
        for (int c = 1; c <= 2; ++c) {
            const QRectF bar = barRect(i, c);
            ReportPaint::capsule(p, bar, ReportPaint::faded(Theme::color(bars[c - 1].color, a), 0.85));
            // The amount takes the last 120 pixels of the column, the part that track() leaves
            // free.
            ReportPaint::amount(p,
                QRectF(m_columns.x[c] + m_columns.width[c] - kAmount, line.top(), kAmount, line.height()),
                money(bars[c - 1].value), Theme::Typo::amount(), ink, Qt::AlignRight | Qt::AlignVCenter);
        }
        ReportPaint::amount(p, QRectF(m_columns.x[3], line.top(), m_columns.width[3], line.height()),
            money(month.profit()), Theme::Typo::amountStrong(),
            Theme::color(month.profit() < 0 ? Theme::brick : Theme::ink, a), Qt::AlignRight | Qt::AlignVCenter);
        p.restore();
    }

    // Adds up all the months, including those skipped above, so a partial repaint shows the same
    // totals. The sums follow the same steps as accessibleTables, and the two must stay in
    // agreement.
    __int128 income = 0, spent = 0;
    for (const MonthRow& month : std::as_const(m_rows)) {
        income += month.income;
        spent += month.expenses;
    }
    const QRectF line(0, year.top + 16, 0, year.height - 32);
    auto cell = [&](int c) { return QRectF(m_columns.x[c], line.top(), m_columns.width[c], line.height()); };
    ReportPaint::text(p, cell(0), u"Year"_s, Theme::Typo::bodyStrong(), ink);
    ReportPaint::amount(p, cell(1), money(MoneyMath::saturate(income)), Theme::Typo::amountStrong(), ink,
        Qt::AlignRight | Qt::AlignVCenter);
    ReportPaint::amount(p, cell(2), money(MoneyMath::saturate(spent)), Theme::Typo::amountStrong(), ink,
        Qt::AlignRight | Qt::AlignVCenter);
    ReportPaint::amount(p, cell(3), money(MoneyMath::saturate(income - spent)), yearProfitFont(), ink,
        Qt::AlignRight | Qt::AlignVCenter);
}
