/*
 * Builds the widgets of one stored rate and turns what is done to them into writes to the books.
 * The constructor makes the labels empty and lays the line out, then display() fills it, and the
 * owning sheet calls display() again on later refreshes. The currency code is copied at
 * construction and is the key that write() and remove() hand to SettingsActions, so a row stays
 * with its currency while the rate, home currency and day shown can change.
 */
#include "RateRow.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"

#include "Accessibility/Accessible.h"
#include "AppModel/Question.h"
#include "Fields/RateField.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRateRowPadding = 6;
constexpr int kCodeWidth = 80;
constexpr int kFieldWidth = 110;
} // namespace

RateRow::RateRow(AppModel& model, const FXRate& rate, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_currency(rate.currency)
    , m_field(new RateField)
    , m_home(new ThemedLabel(QString(), Theme::Typo::body(), Theme::ink))
    , m_updated(new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink3))
    , m_remove(new VorraButton(VorraButton::Kind::quiet, QString()))
{
    auto* code = new ThemedLabel(u"1 "_s + rate.currency + u" ="_s, Theme::Typo::body(), Theme::ink);
    code->setFixedWidth(kCodeWidth);
    m_field->setObjectName(u"rate"_s);
    // Each row's controls say their currency: read one after another, the rows are told apart.
    Accessible::setName(m_field, rate.currency + u" rate"_s);
    m_field->setFixedWidth(kFieldWidth);
    connect(m_field, &RateField::valueEdited, this, &RateRow::write);
    m_updated->setObjectName(u"updated"_s);
    m_remove->setObjectName(u"removeRate"_s);
    m_remove->setSymbol(u"trash"_s);
    const QString removeName = u"Remove the "_s + rate.currency + u" rate"_s;
    m_remove->setAccessibleName(removeName);
    m_remove->setToolTip(removeName);
    connect(m_remove, &QAbstractButton::clicked, this, &RateRow::remove);
    // The question is put together when the lambda runs, from the row's own copy of the code, so
    // it doesn't depend on the rate passed to the constructor still being alive.
    ButtonKeys::askFirst(m_remove, confirming(model, [this] {
        return Question { u"Remove the "_s + m_currency + u" rate?"_s,
            u"Expenses and invoices keep the rate they were made with."_s, u"Remove Rate"_s };
    }));

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, kRateRowPadding, 0, kRateRowPadding);
    line->setSpacing(8);
    line->addWidget(code, 0, Qt::AlignVCenter);
    line->addWidget(m_field, 0, Qt::AlignVCenter);
    line->addWidget(m_home, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the rate beside its code and pushes the day
    // and the remove button to the right edge.
    line->addStretch(1);
    line->addWidget(m_updated, 0, Qt::AlignVCenter);
    line->addWidget(m_remove, 0, Qt::AlignVCenter);

    display(rate, OpenBooks::of(model).lib().business.homeCurrency);
}

// The rate must be of the row's own currency: the "1 USD =" label and the names given to the
// controls are set once in the constructor and aren't rewritten here.
void RateRow::display(const FXRate& rate, const QString& homeCurrency)
{
    m_field->setHomeCurrency(homeCurrency);
    m_field->setValue(rate.rateMicros);
    m_home->setTextIfChanged(homeCurrency);
    m_updated->setTextIfChanged(u"updated "_s + rate.updated.formatted(u"d MMM"));
    Accessible::nameRow(this, rate.currency);
}

void RateRow::write(qint64 micros)
{
    SettingsActions::setRate(m_model, m_currency, micros);
}

void RateRow::remove()
{
    SettingsActions::removeRate(m_model, m_currency);
}
