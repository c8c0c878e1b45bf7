#include "BankMatching.h"

#include "AppModel.h"
#include "BankSuggestions.h"
#include "BookFigures.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "BankImport/Matcher.h"

#include <QPromise>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

BankMatching::BankMatching(AppModel& model)
    : m_model(model)
{
}

BankMatching& BankMatching::of(AppModel& model)
{
    return model.bankMatching();
}

namespace {

// What the worker found: the links, and when there are any, the books with them written in and the
// bank's suggestions prepared for those books.
struct Found {
    ObviousLinks links;
    Library matched;
    std::shared_ptr<const BankSuggestions::Prepared> suggestions;
};

} // namespace

QFuture<void> BankMatching::matchObvious()
{
    if (m_running)
        return m_landed;
    const OpenBooks& open = OpenBooks::of(m_model);
    const quint64 revision = open.revision();
    // The worker reads its own copy of the books (a cheap, shared one) and the figures the model
    // keeps of their documents, which spare working out every balance. Its result is taken on a
    // later turn of the event loop, however soon it comes: the continuation is in place before the
    // worker starts.
    auto promise = std::make_shared<QPromise<Found>>();
    QFuture<Found> outcome = promise->future();
    promise->start();
    m_landed = outcome.then(this, [this, revision](const Found& found) {
        OpenBooks& books = OpenBooks::of(m_model);
        qint64 linked = 0;
        if (found.links.count() > 0 && books.revision() == revision && !books.readOnly()) {
            // The books are those the links were found in: they become the books written on the
            // worker, whose suggestions are ready.
            linked = found.links.count(); // in the books they were found in, every link holds
            books.setLib(found.matched);
            m_model.bookFigures().bankSuggestions().adopt(found.suggestions);
        } else if (found.links.count() > 0) {
            books.changeLib([&](Library& library) { linked = found.links.writeInto(library); });
        }
        setRunning(false);
        Toast::of(m_model).show(
            linked > 0 ? u"Matched "_s + QString::number(linked) : u"Nothing clear-cut to match"_s, u"link"_s);
    });
    setRunning(true);
    QThreadPool::globalInstance()->start([promise, library = open.lib(), figures = m_model.documentFigures()] {
        Found found { ObviousLinks::find(library, figures), library };
        if (found.links.count() > 0) {
            found.links.writeInto(found.matched, ObviousLinks::Books::asFound);
            found.suggestions = BankSuggestions::prepare(found.matched, figures.updatedTo(found.matched));
        }
        promise->addResult(std::move(found));
        promise->finish();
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
