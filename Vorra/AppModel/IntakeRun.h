#pragma once

#include "Arrival.h"
#include "ReceiptReading.h"

#include "LibraryStore/FiledReceipts.h"
#include "Models/Enumerations.h"
#include "Money/Day.h"
#include "PDFReading/RefusedPDFs.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class AppModel;

// One run of the receipt intake over the files it took, one file at a time, each on one way:
// looked for among the files filed on a worker (ReceiptReading), then on the main thread found
// filed already (OpenBooks::holderOf), else read on a worker and, back on the main thread, found
// gone or filed (ReceiptFiling); then the next file starts. What became of each goes into the
// files' report. The model's count of files being read counts every file not yet done.
class IntakeRun : public std::enable_shared_from_this<IntakeRun> {
public:
    // Starts on the first file; the future finishes when the last is done, or when the run stops as
    // another library was opened, leaving the rest. Should the model go, the run goes with its
    // continuation, which ends the future.
    static QFuture<void> start(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
        const std::shared_ptr<Arrivals>& arrivals);

    IntakeRun(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
        const std::shared_ptr<Arrivals>& arrivals);

private:
    void look();
    void looked(const ReceiptLook& found);
    void read();
    void settle(const ReceiptRead& read);
    void next();
    // Whether another library was opened since the run began, which ends it.
    bool stopped();
    // The next step, on the main thread, with what the worker gave.
    template <typename Result>
    void afterWorker(const QFuture<Result>& work, void (IntakeRun::*step)(const Result&));

    AppModel& m_model;
    std::shared_ptr<Arrivals> m_arrivals; // who brought the files, when, and what became of each
    QStringList m_files;
    std::optional<QUuid> m_into;
    Day m_today;
    DateOrder m_order;
    QString m_folder; // the library folder the run files into
    std::shared_ptr<RefusedPDFs> m_refused; // the PDFs refused as too complex, remembered beside its books
    std::shared_ptr<FiledReceipts> m_filed; // the files filed in its folder
    qsizetype m_next = 0;
    QPromise<void> m_done;
};
