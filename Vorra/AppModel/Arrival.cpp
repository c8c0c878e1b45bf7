#include "Arrival.h"

#include "AppModel.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"
#include "WhenDone.h"

#include <QScopeGuard>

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

void ArrivalMoment::tellOfUndo(AppModel& model, const QUuid& undo, const QString& text, const QString& symbol,
    std::function<void()> otherwise) const
{
    Toast::of(model).tellOfUndo(
        undo, text, symbol, mayShow(model) ? Toast::Turn::atOnce : Toast::Turn::inTurn, std::move(otherwise));
}

void Arrivals::filedInDeleted(AppModel& model, const QString& slip, const QUuid& expense, const QUuid& undo)
{
    Toast::of(model).keep(undo);
    report.alreadyFiledInDeleted(slip, expense, undo);
}

void Arrivals::tell(AppModel& model) const
{
    const QList<QUuid> undos = report.undos();
    // Told now, the Undos need no keeping for it any longer (the message keeps its own).
    const auto letGo = qScopeGuard([&model, &undos] {
        for (const QUuid& undo : undos)
            Toast::of(model).letGo(undo);
    });
    if (report.isEmpty())
        return;
    const QString symbol = report.warns()                 ? u"exclamationmark.triangle"_s
        : report.hasStatements() && !report.hasReceipts() ? u"tray.and.arrow.down"_s
                                                          : u"doc.text.viewfinder"_s;
    if (!undos.isEmpty() && !report.stopped()) {
        // With the last one's Undo; or, should the expenses be back by then, as any other.
        moment.tellOfUndo(model, undos.last(), report.message(), symbol, [model = &model, told = *this]() mutable {
            told.report.broughtBack();
            told.tell(*model);
        });
        return;
    }
    std::function<void(AppModel&)> show;
    if (const std::optional<QUuid> expense = report.expense()) {
        show = [id = *expense](AppModel& books) {
            ScreenState::of(books).setScreen(Screen::expenses);
            Selection::of(books).setSelectedExpense(id);
        };
    } else if (report.hasStatements() && !report.stopped()) {
        show = [](AppModel& books) { ScreenState::of(books).setScreen(Screen::bank); };
    }
    moment.tell(model, report.message(), symbol, show);
}

QFuture<void> tellWhenDone(AppModel& model, const std::shared_ptr<Arrivals>& arrivals, const QFuture<void>& work)
{
    return thenWhenDone(work, &model, [model = &model, arrivals] {
        arrivals->tell(*model);
        return QtFuture::makeReadyFuture();
    });
}
