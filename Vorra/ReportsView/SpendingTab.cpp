/*
 * Lists a year's expense categories as clickable bars. refresh() compares a key with the last one,
 * fetches new rows from the reports when it differs, and has rebuild() replace the widgets in the
 * layout. Each bar is measured against totalOf(), which is at least 1 and so can be divided by. A
 * click hands the category's name to ScreenState as a search and switches to the expenses screen.
 */
#include "SpendingTab.h"

#include "ReportPaint.h"

#include "AppModel/ScreenState.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/CategoryMark.h"
#include "Reports/Reports.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/EmptyState.h"
#include "Views/ScreenPieces.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// sizeHint() and paintEvent() both build on these sizes, so the height asked for matches what is
// drawn.
constexpr qreal kSpendingPad = 12;
constexpr qreal kSpendingMark = 26;
constexpr qreal kSpendingBar = 6;
constexpr qreal kShare = 40;

const QFont& shareFont()
{
    static const QFont font = Theme::font(11, QFont::Normal, Theme::Design::mono);
    return font;
}

// One category: its mark, name, slips, amount and share over a bar of that share, on a panel.
class CategoryBar : public QAbstractButton {
public:
    // Texts, fraction and colour are worked out once here, so a change in the data needs a new
    // bar. The total must be above zero; a negative amount is held at a fraction of 0.
    CategoryBar(const CategoryRow& row, qint64 total, const QString& currency)
        : m_row(row)
        , m_fraction(std::clamp(double(row.amount) / double(total), 0.0, 1.0))
        , m_amount(MoneyFormat::string(row.amount, Currency::of(currency)))
        , m_share(SpendingTab::shareText(row.amount, total))
        , m_slips(ScreenPieces::counted(row.count, u"slip"_s))
        , m_color(Theme::fromHex(row.colorHex))
    {
        setText(row.name);
        // The share starts with this sign only for amounts that round to 0 %, and it is put into
        // words for assistive technology.
        const QString spokenShare = m_share.startsWith(u'<') ? u"less than 1%"_s : m_share;
        setAccessibleName(row.name + u", "_s + m_slips + u", "_s + m_amount + u", "_s + spokenShare);
        setCursor(Qt::PointingHandCursor);
        // Focus comes by the Tab key and not by a click, so clicking a bar does not bring up the
        // focus outline.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const qreal line = std::max(
            ReportPaint::lineHeight(Theme::Typo::bodyStrong()), ReportPaint::lineHeight(Theme::Typo::amountStrong()));
        // The taller of the mark and the text block counts: a line of 18 gives 18 + 5 + 6 = 29,
        // more than the mark's 26, so the height is 24 + 29 = 53.
        return { 400, int(2 * kSpendingPad + std::max(kSpendingMark, line + 5 + kSpendingBar)) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        Shapes::fillRounded(p, QRectF(rect()), 10, Theme::color(Theme::panel, a));
        if (hasFocus())
            Shapes::strokeInside(p, QRectF(rect()), 10, Theme::color(Theme::coin, a), 1.4);

        const qreal h = height();
        CategoryMark::paint(
            p, QRectF(kSpendingPad, (h - kSpendingMark) / 2, kSpendingMark, kSpendingMark), m_row.symbol, m_color);

        const qreal left = kSpendingPad + kSpendingMark + 12;
        const qreal right = width() - kSpendingPad;
        const qreal line = std::max(
            ReportPaint::lineHeight(Theme::Typo::bodyStrong()), ReportPaint::lineHeight(Theme::Typo::amountStrong()));
        const qreal top = (h - (line + 5 + kSpendingBar)) / 2;

        // Right to left: the share, the amount; then left to right: the name and its slips.
        qreal end = right;
        ReportPaint::text(p, QRectF(end - kShare, top, kShare, line), m_share, shareFont(),
            Theme::color(Theme::ink3, a), Qt::AlignRight | Qt::AlignVCenter);
        // This is the right edge of the space still free; the share and then the amount each move
        // it left by their width and a gap of 8.
        end -= kShare + 8;
        const qreal amountWidth = QFontMetricsF(Theme::Typo::amountStrong()).horizontalAdvance(m_amount) + 1;
        ReportPaint::text(p, QRectF(end - amountWidth, top, amountWidth, line), m_amount, Theme::Typo::amountStrong(),
            Theme::color(Theme::ink, a), Qt::AlignRight | Qt::AlignVCenter);
        end -= amountWidth + 8;
        // The name gets at most what the share and the amount leave, and is elided beyond that.
        // The slips are drawn only if room remains after it.
        const qreal nameWidth
            = std::min(QFontMetricsF(Theme::Typo::bodyStrong()).horizontalAdvance(m_row.name) + 1, end - left);
        ReportPaint::text(
            p, QRectF(left, top, nameWidth, line), m_row.name, Theme::Typo::bodyStrong(), Theme::color(Theme::ink, a));
        const qreal slipsLeft = left + nameWidth + 8;
        if (slipsLeft < end)
            ReportPaint::text(p, QRectF(slipsLeft, top, end - slipsLeft, line), m_slips, Theme::Typo::small(),
                Theme::color(Theme::ink3, a));

        const QRectF track(left, top + line + 5, right - left, kSpendingBar);
        ReportPaint::capsule(p, track, Theme::color(Theme::wash, a));
        // A small share stays visible: 0.004 of a track 300 wide is 1.2, drawn as 3. A fraction of
        // 0 also gets 3.
        ReportPaint::capsule(
            p, QRectF(track.left(), track.top(), std::max(3.0, track.width() * m_fraction), kSpendingBar), m_color);
    }

private:
    // A copy, so the bar does not depend on the tab's m_rows, which refresh() replaces.
    CategoryRow m_row;
    double m_fraction;
    QString m_amount;
    QString m_share;
    QString m_slips;
    QColor m_color;
};

} // namespace

SpendingTab::SpendingTab(AppModel& model, QWidget* parent)
    : ReportTabView(model, parent)
    , m_list(new QVBoxLayout(this))
{
    setObjectName(u"spendingTab"_s);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
}

qint64 SpendingTab::totalOf(const QList<CategoryRow>& rows)
{
    // Wider than the amounts, so that adding many of them cannot overflow before the sum is
    // brought back to 64 bits.
    __int128 sum = 0;
    for (const CategoryRow& row : rows)
        sum += row.amount;
    // No rows, or a sum of zero or less, also gives 1, because callers divide by the result.
    return std::max<qint64>(MoneyMath::saturate(sum), 1);
}

qint64 SpendingTab::percentOf(qint64 amount, qint64 total)
{
    // Each share is rounded by itself, so the shares need not add up to 100: three equal amounts
    // give 33 each.
    return qint64(std::round(double(amount) * 100.0 / double(std::max<qint64>(total, 1))));
}

QString SpendingTab::shareText(qint64 amount, qint64 total)
{
    const qint64 percent = percentOf(amount, total);
    // 4 of 1000 is 0.4 % and rounds to 0, so it reads <1%, while 5 of 1000 rounds up to 1%. An
    // amount of zero reads 0%.
    if (percent == 0 && amount > 0)
        return u"<1%"_s;
    return QString::number(percent) + u'%';
}

void SpendingTab::refresh(const ReportContext& context)
{
    // Whatever the list depends on must be in this key, or a change to it leaves the old rows on
    // show.
    const Key key { context.revision, context.year, context.lib.business.homeCurrency };
    if (m_key == key)
        return;
    m_key = key;
    m_rows = context.reports.byCategory(Period::fy(context.year));
    rebuild(key.currency);
}

void SpendingTab::rebuild(const QString& currency)
{
    // Cleared first for both outcomes, so old bars never stand beside new ones or the empty state.
    ScreenPieces::clear(m_list);
    if (m_rows.isEmpty()) {
        m_list->addWidget(new EmptyState(u"chart.bar"_s, u"No expenses this year"_s, {}, std::nullopt, {}));
        return;
    }
    const qint64 total = totalOf(m_rows);
    for (const CategoryRow& row : std::as_const(m_rows)) {
        auto* bar = new CategoryBar(row, total, currency);
        bar->setObjectName(u"category"_s);
        // The click comes long after the loop, when m_rows may have been replaced, so the handler
        // captures its own copy of the name.
        const QString name = row.name;
        connect(bar, &QAbstractButton::clicked, this, [this, name] {
            // The search and the filter are set before the screen switches, so they are in place
            // when the expenses come up.
            ScreenState::of(m_model).setExpenseSearch(name);
            ScreenState::of(m_model).setExpenseFilter(ExpenseFilter::all);
            ScreenState::of(m_model).setScreen(Screen::expenses);
        });
        m_list->addWidget(bar);
    }
}
