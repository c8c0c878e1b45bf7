#include "IntakeRun.h"

#include "AppModel.h"
#include "OpenBooks.h"
#include "ReceiptFiling.h"
#include "WhenDone.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

QFuture<void> IntakeRun::start(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
    const std::shared_ptr<Arrivals>& arrivals)
{
    auto run = std::make_shared<IntakeRun>(model, files, into, arrivals);
    run->m_done.start();
    ReceiptReading::countReading(model, int(files.size()));
    run->look();
    return run->m_done.future();
}

IntakeRun::IntakeRun(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
    const std::shared_ptr<Arrivals>& arrivals)
    : m_model(model)
    , m_arrivals(arrivals)
    , m_files(files)
    , m_into(into)
    , m_today(Day::today())
    , m_order(OpenBooks::of(model).lib().business.receiptDateOrder)
    , m_folder(OpenBooks::of(model).store().folder())
    , m_refused(OpenBooks::of(model).refusedPDFs())
    , m_filed(OpenBooks::of(model).filedReceipts())
{
}

template <typename Result>
void IntakeRun::afterWorker(const QFuture<Result>& work, void (IntakeRun::*step)(const Result&))
{
    whenDone(work, &m_model, [run = shared_from_this(), step](const Result& result) {
        if (!run->stopped())
            (run.get()->*step)(result);
    });
}

void IntakeRun::look()
{
    afterWorker(QtConcurrent::run(ReceiptReading::look, m_files.at(m_next), m_filed), &IntakeRun::looked);
}

void IntakeRun::looked(const ReceiptLook& found)
{
    // Also among the files filed since it was looked for (by a run beside this one).
    const QString& path = m_files.at(m_next);
    const QStringList filedAs = found.filedAs + m_filed->sameAs(path, found.knownFiled);
    if (const std::optional<ReceiptHolder> holder = OpenBooks::of(m_model).holderOf(filedAs, m_into)) {
        // Nothing is made, copied or read: the run shows the expense that holds it, and says so; an
        // expense just deleted holds it while its Undo is on offer, which stays on offer until told.
        const QString slip = ReceiptFiling::slipOf(holder->expense);
        if (holder->undo)
            m_arrivals->filedInDeleted(m_model, slip, holder->expense.id, *holder->undo);
        else
            m_arrivals->report.alreadyFiled(slip, holder->expense.id);
        next();
        return;
    }
    read();
}

void IntakeRun::read()
{
    // A file refused before by what it holds is not read again here: only a person reading it again
    // has it read once more.
    afterWorker(QtConcurrent::run(ReceiptReading::read, m_files.at(m_next), m_order, m_today, m_refused,
                    BoundedPDF::RefusedBefore::refuse),
        &IntakeRun::settle);
}

void IntakeRun::settle(const ReceiptRead& read)
{
    const QString& path = m_files.at(m_next);
    if (!read.result && !QFileInfo::exists(path)) {
        // Nothing to file: no expense is made or filled for it.
        m_arrivals->report.missing(QFileInfo(path).fileName());
    } else {
        ReceiptFiling::file(m_model, path, read, m_into, m_today, *m_filed, m_arrivals->report);
        // A refusal made before the books had a folder is written into the one the filing made.
        m_refused->writePending();
    }
    next();
}

void IntakeRun::next()
{
    ReceiptReading::countReading(m_model, -1);
    if (++m_next < m_files.size())
        look();
    else
        m_done.finish();
}

bool IntakeRun::stopped()
{
    if (OpenBooks::of(m_model).isLibraryFolder(m_folder))
        return false;
    // These receipts belong to the books the run started in; none goes into the ones open now.
    ReceiptReading::countReading(m_model, -int(m_files.size() - m_next));
    m_arrivals->report.stop();
    m_done.finish();
    return true;
}
