#include "BankMatching.h"

#include "AppModel.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "BankImport/Matcher.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

BankMatching::BankMatching(AppModel& model)
    : m_model(model)
{
}

BankMatching& BankMatching::of(AppModel& model)
{
    return model.bankMatching();
}

QFuture<void> BankMatching::matchObvious()
{
    if (m_running)
        return m_landed;
    const OpenBooks& books = OpenBooks::of(m_model);
    const quint64 revision = books.revision();
    // The worker reads its own copy of the books (a cheap, shared one) and the figures the model
    // keeps of their documents, which spare working out every balance.
    QFuture<ObviousLinks> found = QtConcurrent::run(
        [library = books.lib(), figures = m_model.documentFigures()] { return ObviousLinks::find(library, figures); });
    setRunning(true);
    m_landed = found.then(this, [this, revision](const ObviousLinks& links) {
        OpenBooks& books = OpenBooks::of(m_model);
        qint64 linked = 0;
        if (links.count() > 0) {
            const ObviousLinks::Books state
                = books.revision() == revision ? ObviousLinks::Books::asFound : ObviousLinks::Books::changedSince;
            books.changeLib([&](Library& library) { linked = links.writeInto(library, state); });
        }
        setRunning(false);
        Toast::of(m_model).show(
            linked > 0 ? u"Matched "_s + QString::number(linked) : u"Nothing clear-cut to match"_s, u"link"_s);
    });
    return m_landed;
}

void BankMatching::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}
