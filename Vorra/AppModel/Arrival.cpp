#include "Arrival.h"

#include "AppModel.h"
#include "ScreenState.h"
#include "Toast.h"

using namespace Qt::Literals::StringLiterals;

namespace {
quint64 pressesNow(const AppModel& model)
{
    return model.pressesSoFar ? model.pressesSoFar() : 0;
}
} // namespace

ArrivalMoment::ArrivalMoment(const AppModel& model, Arrival arrival)
    : m_arrival(arrival)
    , m_presses(pressesNow(model))
{
}

bool ArrivalMoment::mayShow(const AppModel& model) const
{
    return m_arrival == Arrival::asked && !ScreenState::of(model).sheet() && pressesNow(model) == m_presses;
}

void ArrivalMoment::tell(
    AppModel& model, const QString& text, const QString& symbol, const std::function<void(AppModel&)>& show) const
{
    if (mayShow(model)) {
        if (show)
            show(model);
        Toast::of(model).show(text, symbol);
        return;
    }
    // The person did not bring the files, or has gone on since: the message waits its turn.
    Toast::Button showButton;
    if (show)
        showButton = { u"Show"_s, [model = &model, show] { show(*model); } };
    Toast::of(model).showInTurn(text, symbol, std::move(showButton));
}
