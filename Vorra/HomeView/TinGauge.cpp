#include "TinGauge.h"

#include "Money/Currency.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Shapes.h"
#include "Theme/Typo.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal kGaugeGap = 2;
constexpr qreal kInset = 3;

// What the gauge splits: the month's income with the tax set aside on top.
__int128 wholeOf(qint64 cameIn, qint64 tax)
{
    return __int128(cameIn) + std::max<qint64>(tax, 0);
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Diagonal white strokes over the tax segment, rising to the right, clipped to its capsule.
void hatch(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setClipPath(capsule(rect), Qt::IntersectClip);
    QColor white(255, 255, 255);
    white.setAlphaF(0.35f);
    painter.setPen(QPen(white, 1.5));
    const qreal h = rect.height();
    for (qreal x = -h; x < rect.width(); x += 5)
        painter.drawLine(QPointF(rect.left() + x, rect.bottom()), QPointF(rect.left() + x + h, rect.top()));
    painter.restore();
}

// A money text without its decimals when they are all zero: ₹100.00 reads ₹100, ₹45.50 stays.
QString withoutZeroDecimals(const QString& text, const Currency& currency)
{
    if (currency.exponent <= 0)
        return text;
    const QString zeros = u"."_s + QString(qsizetype(currency.exponent), u'0');
    return text.endsWith(zeros) ? text.chopped(zeros.size()) : text;
}

} // namespace

class TinGauge::Bar : public QWidget {
public:
    explicit Bar(TinGauge* gauge)
        : QWidget(gauge)
        , m_gauge(gauge)
    {
        setFixedHeight(barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBar(p, QRectF(rect()), m_gauge->shares(), Theme::appearance(this));
    }

private:
    TinGauge* m_gauge;
};

TinGauge::TinGauge(QWidget* parent)
    : QWidget(parent)
    , m_bar(new Bar(this))
    , m_text(new ThemedLabel({}, Theme::Typo::small(), Theme::ink2))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_bar);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    m_text->setAccessibleName({});
    setObjectName(u"tinGauge"_s);
}

void TinGauge::setFigures(qint64 cameIn, qint64 wentOut, qint64 tax, const QString& currency)
{
    const Shares shares = sharesOf(cameIn, wentOut, tax);
    const QString sentence = sentenceOf(cameIn, wentOut, tax, currency);
    if (shares != m_shares) {
        m_shares = shares;
        m_bar->update();
    }
    if (sentence != m_sentence) {
        m_sentence = sentence;
        m_text->setTextIfChanged(sentence);
        setAccessibleName(sentence);
    }
}

TinGauge::Shares TinGauge::sharesOf(qint64 cameIn, qint64 wentOut, qint64 tax)
{
    const __int128 out = __int128(wentOut) + tax;
    __int128 total = std::max<__int128>(wholeOf(cameIn, tax), out);
    if (total < 2)
        total = 1;
    const double scale = double(total);
    const __int128 kept = __int128(cameIn) - wentOut;
    return { double(wentOut) / scale, double(tax) / scale, std::max(double(kept) / scale, 0.0) };
}

QString TinGauge::sentenceOf(qint64 cameIn, qint64 wentOut, qint64 tax, const QString& code)
{
    const Currency currency = Currency::of(code);
    auto money = [&](qint64 amount) { return MoneyFormat::string(amount, currency); };
    if (cameIn <= 0) {
        if (wentOut <= 0 && tax <= 0)
            return u"A quiet month so far."_s;
        // Invoices billed but not yet paid bring tax to set aside while nothing has come in.
        QString text = u"Nothing came in yet this month"_s;
        if (wentOut > 0)
            text += u"; "_s + money(wentOut) + u" went out"_s;
        if (tax > 0)
            text += (wentOut > 0 ? u" and "_s : u"; "_s) + money(tax) + u" is set aside for tax"_s;
        return text + u'.';
    }
    const qint64 hundred = 100 * currency.scale();
    const qint64 whole = MoneyMath::saturate(wholeOf(cameIn, tax));
    auto per100 = [&](qint64 amount) {
        return withoutZeroDecimals(money(MoneyMath::mulDiv(amount, hundred, whole)), currency);
    };
    const __int128 kept = __int128(cameIn) - wentOut;
    // The whole split is the month's income with the tax set aside on top. It is named for what it
    // is, never as money received: the income leaves out the tax on what was paid, and the tax is
    // set aside for invoices whether paid or not, so the two differ from the money that came in
    // whenever an invoice is unpaid or input tax is claimed. With tax it is also shown, since no
    // figure of the card shows it.
    const QString of = tax > 0 ? u" of the month\u2019s income and the tax on it ("_s + money(whole) + u" in all): "_s
                               : u" of the month\u2019s income: "_s;
    QString text = u"Of every "_s + withoutZeroDecimals(money(hundred), currency) + of
        + per100(std::max<qint64>(wentOut, 0)) + u" went out"_s;
    if (tax > 0)
        text += u", "_s + per100(tax) + u" is for tax"_s;
    if (kept >= 0)
        text += u" and "_s + per100(MoneyMath::saturate(kept)) + u" is yours."_s;
    else
        text += u", so the vorra is short this month."_s;
    return text;
}

void TinGauge::paintBar(QPainter& painter, const QRectF& rect, const Shares& shares, Theme::Appearance appearance)
{
    Shapes::fillRounded(painter, rect, rect.height() / 2, Theme::color(Theme::panelSunk, appearance));
    Shapes::strokeInside(painter, rect, rect.height() / 2, Theme::color(Theme::rule, appearance), 1);

    const QRectF inner = rect.adjusted(kInset, kInset, -kInset, -kInset);
    const qreal free = inner.width() - 3 * kGaugeGap;
    QColor out = Theme::color(Theme::ink, appearance);
    out.setAlphaF(out.alphaF() * 0.75f);
    const struct {
        QColor color;
        double share;
        bool hatched;
    } segments[] = {
        { out, shares.wentOut, false },
        { Theme::color(Theme::coin, appearance), shares.tax, true },
        { Theme::color(Theme::tin, appearance), shares.kept, false },
    };
    qreal x = inner.left();
    for (const auto& segment : segments) {
        const qreal width = std::max(free * segment.share, 0.0);
        const QRectF piece(x, inner.top(), width, inner.height());
        if (segment.share > 0 && width > 0) {
            painter.fillPath(capsule(piece), segment.color);
            if (segment.hatched)
                hatch(painter, piece);
        }
        x += width + kGaugeGap;
    }
}
