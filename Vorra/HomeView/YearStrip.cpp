/*
 * Shows a financial year as twelve columns of two bars each, with a legend above and the profit
 * below. The constructor builds the widgets once and setYear fills them: it finds one scale for
 * the whole year, hands the columns their rows with that scale and sums the profit on the way. A
 * column paints from the values last handed to it. A press on a month that has begun leaves
 * through the strip's monthChosen signal; the strip does not change the shown month itself.
 */
#include "YearStrip.h"

#include "Accessibility/Accessible.h"
#include "Accessibility/Pressable.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/ThemedLabel.h"
#include "Presses/FacePress.h"
#include "Theme/Shapes.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// A pair of bars takes 2 × 7 + 2 = 16 pixels, which is also a column's minimum width.
constexpr qreal kBarWidth = 7;
constexpr qreal kYearBarGap = 2;
constexpr int kLabelGap = 4;

QWidget* legend(Theme::ColorName color, const QString& text)
{
    // Keeps the colour's name rather than a resolved colour, so each paint looks it up for the
    // widget as it is then.
    class Swatch : public QWidget {
    public:
        explicit Swatch(Theme::ColorName color)
            : m_color(color)
        {
            setFixedSize(8, 8);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            Shapes::fillRounded(p, QRectF(rect()), 2, Theme::color(m_color, this));
        }

    private:
        Theme::ColorName m_color;
    };
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new Swatch(color), 0, Qt::AlignVCenter);
    row->addWidget(new ThemedLabel(text, Theme::Typo::small(), Theme::ink2));
    return entry;
}

} // namespace

// One month: its two bars standing on the bottom of the bar area and its short name under them.
class YearStrip::Column : public QWidget, public Pressable {
public:
    explicit Column(YearStrip* strip)
        : QWidget(strip)
        , m_strip(strip)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Bar area, gap and one line of label text. paintEvent divides the height in the same way,
        // so the two must change together.
        setFixedHeight(int(barArea) + kLabelGap + QFontMetrics(labelFont()).height());
        setMinimumWidth(int(2 * kBarWidth + kYearBarGap));
        new FacePress(this, [this] { press(); });
    }

    static const QFont& labelFont()
    {
        // Built at the first call and then shared by the columns. The constructor measures with it
        // and paintEvent draws with it, so the label fits the height set aside for it.
        static const QFont font = Theme::font(9.5, QFont::Normal, Theme::Design::mono);
        return font;
    }

    // Takes over one month's figures and brings name, tooltip, cursor and focus into line with
    // them. The scale must be the same for all columns, or their bars could not be compared.
    void set(const MonthRow& row, qint64 scale, bool shown, bool begun, const QString& accessible)
    {
        m_row = row;
        m_scale = scale;
        m_shown = shown;
        m_begun = begun;
        m_name = row.month.formatted(u"MMM");
        Accessible::rename(this, accessible);
        setToolTip(accessible);
        setCursor(begun ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A month still to come shows nothing to choose.
        setEnabled(begun);
        setFocusPolicy(begun ? Qt::TabFocus : Qt::NoFocus);
        update();
    }

    void press() override
    {
        // press() is public and can be called without a click, so being disabled is not enough to
        // keep a month still to come from being chosen.
        if (m_begun)
            emit m_strip->monthChosen(m_row.month);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        // Centres the pair: in a column 40 wide, left is (40 - 16) / 2 = 12, so income covers 12
        // to 19 and expenses 21 to 28.
        const qreal left = (width() - (2 * kBarWidth + kYearBarGap)) / 2;
        bar(p, left, m_row.income, Theme::color(Theme::tin, a));
        bar(p, left + kBarWidth + kYearBarGap, m_row.expenses, Theme::color(Theme::coin, a));
        p.setFont(labelFont());
        p.setPen(Theme::color(m_shown ? Theme::ink : Theme::ink3, a));
        p.drawText(QRectF(0, barArea + kLabelGap, width(), height() - barArea - kLabelGap),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_name);
        if (hasFocus())
            Shapes::strokeInside(p, QRectF(rect()), Theme::Radius::control, Theme::color(Theme::coin, a), 1.5);
    }

private:
    void bar(QPainter& p, qreal x, qint64 value, QColor color) const
    {
        // The y axis runs downwards, so a bar starts at barArea - h to stand on the bottom. A zero
        // value still gets the minimum height but is painted faint, which marks the month as empty
        // rather than small.
        const qreal h = barHeight(value, m_scale);
        color.setAlphaF(value == 0 ? 0.15f : 0.9f);
        Shapes::fillRounded(p, QRectF(x, barArea - h, kBarWidth, h), 2, color);
    }

    YearStrip* m_strip;
    MonthRow m_row;
    qint64 m_scale = 1;
    bool m_shown = false;
    bool m_begun = false;
    QString m_name;
};

YearStrip::YearStrip(QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_title(new ThemedLabel({}, Theme::Typo::heading(), Theme::ink))
    , m_profit(new ThemedLabel({}, Theme::Typo::small(), Theme::ink2))
{
    setObjectName(u"yearStrip"_s);
    contentLayout()->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    auto* legends = new QHBoxLayout;
    legends->setSpacing(12);
    legends->addWidget(legend(Theme::tin, u"Billed"_s));
    legends->addWidget(legend(Theme::coin, u"Spent"_s));
    titleRow->addLayout(legends);
    contentLayout()->addLayout(titleRow);

    auto* months = new QHBoxLayout;
    months->setSpacing(6);
    // The object names count from the year's first row, month0 to month11, not by calendar month.
    for (int i = 0; i < 12; ++i) {
        auto* column = new Column(this);
        column->setObjectName(u"month%1"_s.arg(i));
        m_columns.append(column);
        months->addWidget(column, 1, Qt::AlignBottom);
    }
    contentLayout()->addLayout(months);
    contentLayout()->addWidget(m_profit);
}

// Starting from 1 covers an empty list and a year without figures, so the result can be divided
// by.
qint64 YearStrip::scaleOf(const QList<MonthRow>& rows)
{
    qint64 scale = 1;
    for (const MonthRow& row : rows)
        scale = std::max({ scale, row.income, row.expenses });
    return scale;
}

// With a scale of 20000, a value of 5000 gives 96 × 5000 / 20000 = 24. A value of 100 would give
// 0.48 and is raised to 2, as are zero and negative values. The scale is held to at least 1 here
// too, because callers may pass one that did not come from scaleOf.
qreal YearStrip::barHeight(qint64 value, qint64 scale)
{
    return std::max(2.0, barArea * double(value) / double(std::max<qint64>(scale, 1)));
}

void YearStrip::setYear(const FinancialYear& year, const QList<MonthRow>& rows, const Day& shownMonth, const Day& today,
    const QString& currency)
{
    const Currency home = Currency::of(currency);
    auto money = [&](qint64 amount) { return MoneyFormat::string(amount, home); };
    m_title->setTextIfChanged(u"Year %1"_s.arg(year.label()));
    const qint64 scale = scaleOf(rows);
    // Twelve differences of 64-bit amounts can exceed 64 bits, so the sum is kept in 128 and
    // brought back into range once, when it is worded.
    __int128 profit = 0;
    for (qsizetype i = 0; i < rows.size() && i < m_columns.size(); ++i) {
        const MonthRow& row = rows.at(i);
        // The cast comes before the subtraction, so the subtraction itself is done in 128 bits as
        // well.
        profit += __int128(row.income) - row.expenses;
        const QString accessible
            = u"%1: billed %2, spent %3"_s.arg(row.month.formatted(u"MMMM"), money(row.income), money(row.expenses));
        // The cast holds because the constructor puts nothing but Column objects into m_columns.
        // The shown month is matched by month key, so any day in it will do. A row dated 1 Mar
        // counts as begun from 1 Mar itself, since only a later date than today is refused.
        static_cast<Column*>(m_columns.at(i))
            ->set(row, scale, row.month.monthKey() == shownMonth.monthKey(), !(today < row.month), accessible);
    }
    m_profit->setTextIfChanged(u"Profit so far this year: %1"_s.arg(money(MoneyMath::saturate(profit))));
}

QString YearStrip::title() const
{
    return m_title->text();
}

QString YearStrip::profitText() const
{
    return m_profit->text();
}
