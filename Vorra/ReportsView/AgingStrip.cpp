#include "AgingStrip.h"

#include "ReportPaint.h"

#include "Accessibility/Accessible.h"
#include "Money/MoneyFormat.h"
#include "Pieces/Kicker.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/ScreenPieces.h"

#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kAgingGap = 14;
constexpr qreal kAgingPad = 12;
constexpr qreal kAgingSpacing = 6;
constexpr qreal kAgingBar = 5;

const QFont& agingAmountFont()
{
    static const QFont font = Theme::font(18, QFont::DemiBold, Theme::Design::serif);
    return font;
}

// The amount's font, shrunk to as little as 60 % to fit the width.
QFont fitted(const QString& text, qreal width)
{
    QFont font = agingAmountFont();
    const int full = font.pixelSize();
    const int smallest = int(std::ceil(full * 0.6));
    for (int size = full; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
    }
    font.setPixelSize(smallest);
    return font;
}

bool notLate(const AgingRow& row)
{
    return row.label.startsWith(u"Not"_s);
}

} // namespace

AgingStrip::AgingStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"agingStrip"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize AgingStrip::sizeHint() const
{
    const qreal content = ReportPaint::lineHeight(Kicker::font()) + kAgingSpacing
        + ReportPaint::lineHeight(agingAmountFont()) + kAgingSpacing + kAgingBar + kAgingSpacing
        + ReportPaint::lineHeight(Theme::Typo::small());
    return { 600, int(std::ceil(2 * kAgingPad + content)) };
}

double AgingStrip::fraction(qint64 amount, qint64 scale)
{
    return std::max(double(amount) / double(std::max<qint64>(scale, 1)), 0.02);
}

qint64 AgingStrip::scaleOf(const QList<AgingRow>& rows)
{
    qint64 largest = 0;
    for (const AgingRow& row : rows)
        largest = std::max(largest, row.amount);
    return std::max<qint64>(largest, 1);
}

void AgingStrip::setRows(const QList<AgingRow>& rows, const QString& currency)
{
    m_rows = rows;
    m_currency = currency;
    m_scale = scaleOf(rows);
    QStringList spoken;
    for (const AgingRow& row : rows) {
        spoken.append(row.label + u" "_s + MoneyFormat::string(row.amount, Currency::of(currency)) + u", "_s
            + ScreenPieces::counted(row.count, u"invoice"_s));
    }
    Accessible::rename(this, spoken.join(u"; "_s));
    update();
}

QRectF AgingStrip::columnRect(int column) const
{
    const qsizetype count = std::max<qsizetype>(m_rows.size(), 1);
    const qreal width = (this->width() - kAgingGap * (count - 1)) / count;
    return { column * (width + kAgingGap), 0, width, qreal(height()) };
}

QRectF AgingStrip::barRect(int column) const
{
    // An empty column draws no sliver: a dot in brick would read as something late.
    if (m_rows.at(column).count <= 0)
        return {};
    const QRectF box = columnRect(column).adjusted(kAgingPad, kAgingPad, -kAgingPad, -kAgingPad);
    const qreal top = box.top() + ReportPaint::lineHeight(Kicker::font()) + kAgingSpacing
        + ReportPaint::lineHeight(agingAmountFont()) + kAgingSpacing;
    const qreal f = fraction(m_rows.at(column).amount, m_scale);
    return { box.left(), top, box.width() * std::min(f, 1.0), kAgingBar };
}

void AgingStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    const Currency home = Currency::of(m_currency);
    for (int i = 0; i < m_rows.size(); ++i) {
        const AgingRow& row = m_rows.at(i);
        const QRectF column = columnRect(i);
        Shapes::fillRounded(p, column, 10, Theme::color(Theme::panel, a));
        const QRectF box = column.adjusted(kAgingPad, kAgingPad, -kAgingPad, -kAgingPad);
        const Theme::ColorName tone = notLate(row) ? Theme::tin : Theme::brick;
        qreal y = box.top();
        const qreal kicker = ReportPaint::lineHeight(Kicker::font());
        ReportPaint::text(p, QRectF(box.left(), y, box.width(), kicker), row.label.toUpper(), Kicker::font(),
            Theme::color(notLate(row) ? Theme::ink3 : Theme::brick, a));
        y += kicker + kAgingSpacing;
        const QString amount = MoneyFormat::string(row.amount, home);
        const qreal amountHeight = ReportPaint::lineHeight(agingAmountFont());
        ReportPaint::text(p, QRectF(box.left(), y, box.width(), amountHeight), amount, fitted(amount, box.width()),
            Theme::color(Theme::ink, a));
        y += amountHeight + kAgingSpacing;
        ReportPaint::capsule(p, barRect(i), Theme::color(tone, a));
        y += kAgingBar + kAgingSpacing;
        ReportPaint::text(p, QRectF(box.left(), y, box.width(), ReportPaint::lineHeight(Theme::Typo::small())),
            ScreenPieces::counted(row.count, u"invoice"_s), Theme::Typo::small(), Theme::color(Theme::ink3, a));
    }
}
