/*
 * Shows a month's money as a row of figures over a gauge and animates the change from one amount
 * to the next. MonthLedger::setFigures picks the wording and colours and passes the amounts on;
 * each LedgerFigure then decides whether to count or to jump. A figure holds the amount it is
 * heading for in m_value, the one on screen in m_shown and the start of the count in m_from. When
 * other books are opened, forgetFigures has to come before the next setFigures, or the figures
 * count up from the old books.
 */
#include "MonthLedger.h"

#include "TinGauge.h"
#include "Views/ScreenPieces.h"

#include "Accessibility/Accessible.h"
#include "Models/Business.h"
#include "Money/MoneyFormat.h"
#include "Pieces/FitLabel.h"
#include "Pieces/Kicker.h"
#include "Pieces/ThemedLabel.h"
#include "Tax/TaxRegime.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The hairline between two figures: 1 wide and 64 high, 18 clear on each side.
class FigureDivider : public QWidget {
public:
    FigureDivider() { setFixedSize(1 + 2 * 18, 64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(18, 0, 1, height()), Theme::color(Theme::rule, this));
    }
};

} // namespace

LedgerFigure::LedgerFigure(const QString& label, Size size, QWidget* parent)
    : QWidget(parent)
    , m_label(new Kicker(label, Theme::ink3))
    , m_amount(new FitLabel(
          Theme::font(size == Size::big ? 30 : 25, QFont::DemiBold, Theme::Design::serif), Theme::ink, 0.6))
    , m_note(new ThemedLabel({}, Theme::Typo::small(), Theme::ink3))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(m_label);
    column->addWidget(m_amount);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines whatever the note says, so the figure keeps its height when a note grows
    // or shrinks.
    m_note->setFixedHeight(2 * m_note->fontMetrics().lineSpacing());
    column->addWidget(m_note);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_count = new QVariantAnimation(this);
    m_count->setDuration(countMs);
    m_count->setEasingCurve(QEasingCurve::OutCubic);
    m_count->setStartValue(0.0);
    m_count->setEndValue(1.0);
    connect(m_count, &QVariantAnimation::valueChanged, this, [this](const QVariant& progress) {
        // The progress from 0 to 1 is mapped onto the amounts: between 10000 and 15000, 0.5 shows
        // 12500. The 128 bits are needed because two amounts of opposite sign can lie further
        // apart than a qint64 can hold.
        const __int128 from = m_from;
        const __int128 to = *m_value;
        m_shown = qint64(from + __int128(std::llround(double(to - from) * progress.toDouble())));
        m_amount->setText(MoneyFormat::string(m_shown, m_currency));
    });
    // The steps above go through a double, which cannot hold every large amount exactly, so the
    // end is set from m_value itself.
    connect(m_count, &QVariantAnimation::finished, this, [this] {
        m_shown = *m_value;
        m_amount->setText(amount());
    });
}

void LedgerFigure::set(
    const QString& label, qint64 amount, const Currency& currency, const QString& note, Theme::ColorName color)
{
    if (m_label->text() != label)
        m_label->setText(label);
    m_currency = currency;
    // Needs m_currency to be set already, since both the count and the immediate text are
    // formatted with it.
    countTo(amount);
    m_amount->setColorName(color);
    m_note->setTextIfChanged(note);
    // Names the amount the count ends on, not one passed on the way.
    Accessible::rename(this, label + u", "_s + this->amount() + u", "_s + note);
}

// A shown figure counts to a new amount of the same currency; otherwise it reads it at once.
void LedgerFigure::countTo(qint64 amount)
{
    const bool counts = m_value && *m_value != amount && isVisible();
    m_count->stop();
    // Starts from what is on screen, not from the last target: a count from 0 to 10000 cut off at
    // 6000 by a new amount of 8000 goes on from 6000 to 8000.
    m_from = m_shown;
    m_value = amount;
    if (counts) {
        m_count->start();
    } else {
        m_shown = amount;
        m_amount->setText(this->amount());
    }
}

void LedgerFigure::forget()
{
    // Stopped before the value is cleared, because each step of a running count dereferences
    // m_value. The old text stays until the next set, which finds no value and so shows its amount
    // at once.
    m_count->stop();
    m_value.reset();
}

QString LedgerFigure::shownAmount() const
{
    return m_amount->text();
}

QString LedgerFigure::label() const
{
    return m_label->text();
}

QString LedgerFigure::amount() const
{
    return m_value ? MoneyFormat::string(*m_value, m_currency) : QString();
}

QString LedgerFigure::note() const
{
    return m_note->text();
}

Theme::ColorName LedgerFigure::color() const
{
    return m_amount->colorName();
}

MonthLedger::MonthLedger(QWidget* parent)
    : Card(20, Surface::raised, parent)
    , m_cameIn(new LedgerFigure(u"Came in"_s, LedgerFigure::Size::regular))
    , m_wentOut(new LedgerFigure(u"Went out"_s, LedgerFigure::Size::regular))
    , m_setAside(new LedgerFigure({}, LedgerFigure::Size::regular))
    , m_kept(new LedgerFigure(u"Kept"_s, LedgerFigure::Size::big))
    , m_taxDivider(new FigureDivider)
    , m_gauge(new TinGauge)
{
    setObjectName(u"monthLedger"_s);
    m_cameIn->setObjectName(u"cameIn"_s);
    m_wentOut->setObjectName(u"wentOut"_s);
    m_setAside->setObjectName(u"setAside"_s);
    m_kept->setObjectName(u"kept"_s);
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(0);
    figures->addWidget(m_cameIn, 1, Qt::AlignTop);
    figures->addWidget(new FigureDivider, 0, Qt::AlignTop);
    figures->addWidget(m_wentOut, 1, Qt::AlignTop);
    // Held as a member, unlike the other two dividers, so that it can be hidden with the set-aside
    // figure; otherwise two lines would stand side by side.
    figures->addWidget(m_taxDivider, 0, Qt::AlignTop);
    figures->addWidget(m_setAside, 1, Qt::AlignTop);
    figures->addWidget(new FigureDivider, 0, Qt::AlignTop);
    figures->addWidget(m_kept, 1, Qt::AlignTop);
    contentLayout()->setSpacing(16);
    contentLayout()->addLayout(figures);
    contentLayout()->addWidget(m_gauge);
}

void MonthLedger::forgetFigures()
{
    for (LedgerFigure* figure : { m_cameIn, m_wentOut, m_setAside, m_kept })
        figure->forget();
}

void MonthLedger::setFigures(const MonthFigures& f, const Business& business)
{
    const Currency home = Currency::of(business.homeCurrency);
    auto money = [&](qint64 amount) { return MoneyFormat::string(amount, home); };

    m_cameIn->set(u"Came in"_s, f.cameIn, home,
        f.billed == f.cameIn ? u"Payments received"_s : u"Received \u00B7 "_s + money(f.billed) + u" billed"_s,
        Theme::tin);
    m_wentOut->set(u"Went out"_s, f.wentOut, home, ScreenPieces::counted(f.expenseCount, u"expense"_s), Theme::ink);

    const bool taxed = chargesTax(business.regime);
    m_taxDivider->setVisible(taxed);
    m_setAside->setVisible(taxed);
    if (taxed) {
        m_setAside->set(u"Set aside for "_s + business.displayTaxName(), f.tax, home,
            u"Tax collected less tax claimable"_s, Theme::coin);
    }

    const qint64 kept = f.kept();
    // Billed, with its tax set aside, while nothing was received: nothing is kept, not ₹0 to keep.
    const bool onlyBilled = f.cameIn <= 0 && (f.billed > 0 || f.tax > 0);
    // A negative result is tested first, so a month that was billed but overspent reads as
    // overspent, not as one where nothing came in.
    const QString keptNote = kept < 0 ? u"Spent more than came in"_s
        : onlyBilled                  ? u"Nothing came in yet"_s
                                      : u"Yours to keep"_s;
    m_kept->set(u"Kept"_s, kept, home, keptNote, kept >= 0 ? Theme::ink : Theme::brick);

    m_gauge->setFigures(f.cameIn, f.wentOut, f.tax, business.homeCurrency);
}
