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

QString symbolOf(const ArrivalReport& report)
{
    return report.warns()                                 ? u"exclamationmark.triangle"_s
        : report.hasStatements() && !report.hasReceipts() ? u"tray.and.arrow.down"_s
                                                          : u"doc.text.viewfinder"_s;
}

// Where the window goes to show what came in: the last expense a receipt made, filled or was found
// in, else the bank lines of a statement imported; none when nothing is to be shown.
std::function<void(AppModel&)> showingOf(const ArrivalReport& report)
{
    if (const std::optional<QUuid> expense = report.expense()) {
        return [id = *expense](AppModel& books) {
            ScreenState::of(books).setScreen(Screen::expenses);
            Selection::of(books).setSelectedExpense(id);
        };
    }
    if (report.hasStatements() && !report.stopped())
        return [](AppModel& books) { ScreenState::of(books).setScreen(Screen::bank); };
    return nullptr;
}

// What came in, told as things stand each time its message shows: a receipt that an expense just
// deleted holds is told with the Undo that brings that expense back while it is on offer, the words
// saying Ctrl+Z does so only while Ctrl+Z takes back that very delete; once the expense is back, it
// is told as any other expense holding a receipt, which the message offers to show.
class ArrivalNews final : public Toast::News {
public:
    ArrivalNews(AppModel& model, ArrivalReport report)
        : m_model(&model)
        , m_report(std::move(report))
    {
    }

    Toast::Told told(const Toast& toast, Toast::Turn turn) const override
    {
        const ArrivalReport report = now(toast);
        const QList<QUuid> undos = report.undos();
        if (!undos.isEmpty()) {
            const auto ctrlZ = toast.byKey(undos) ? ArrivalReport::CtrlZ::bringsItBack : ArrivalReport::CtrlZ::unsaid;
            return { report.message(ctrlZ), symbolOf(report), {}, undos };
        }
        Toast::Button show;
        // Told at once, the window moved to what came in before the message showed.
        if (const auto showing = showingOf(report); showing && turn == Toast::Turn::inTurn)
            show = { u"Show"_s, [model = m_model, showing] { showing(*model); } };
        return { report.message(), symbolOf(report), std::move(show), {} };
    }

    QList<QUuid> undos() const override { return m_report.stopped() ? QList<QUuid>() : m_report.undos(); }

    // What came in later, while this waited, is told in the same message, counted with the rest. A
    // run that stopped as other books were opened is told on its own, as it stands.
    bool join(const Toast::News& later) override
    {
        const auto* arrived = dynamic_cast<const ArrivalNews*>(&later);
        if (!arrived || m_report.stopped() || arrived->m_report.stopped())
            return false;
        m_report.join(arrived->m_report);
        return true;
    }

    // Moves the window to what came in, unless the message offers an Undo.
    void show(const Toast& toast) const
    {
        const ArrivalReport report = now(toast);
        if (const auto showing = showingOf(report); showing && report.undos().isEmpty())
            showing(*m_model);
    }

private:
    // The report as things stand: the expenses just deleted are those whose Undos are on offer still.
    ArrivalReport now(const Toast& toast) const
    {
        ArrivalReport report = m_report;
        QList<QUuid> onOffer;
        for (const QUuid& undo : undos()) {
            if (toast.offers(undo))
                onOffer.append(undo);
        }
        report.deletedStill(onOffer);
        return report;
    }

    AppModel* m_model; // the news goes with the model's toast
    ArrivalReport m_report;
};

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
    Toast& toast = Toast::of(model);
    const auto news = std::make_shared<ArrivalNews>(model, report);
    if (!moment.mayShow(model)) {
        // The person did not bring the files, or has gone on since: the message waits its turn.
        toast.tell(news, Toast::Turn::inTurn);
        return;
    }
    news->show(toast);
    toast.tell(news, Toast::Turn::atOnce);
}

QFuture<void> tellWhenDone(AppModel& model, const std::shared_ptr<Arrivals>& arrivals, const QFuture<void>& work)
{
    return thenWhenDone(work, &model, [model = &model, arrivals] {
        arrivals->tell(*model);
        return QtFuture::makeReadyFuture();
    });
}
