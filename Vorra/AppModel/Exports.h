#pragma once

#include "YearEndRun.h"

#include "Money/Day.h"
#include "Reports/IncomeBasis.h"

#include <QFuture>
#include <QObject>
#include <QString>

class AppModel;
struct CSV;

// The year-end bundle and single CSV tables of the model's books, written where the user chose.
// The model owns one (AppModel::exports()), which keeps the bundle being written.
class Exports final : public QObject {
    Q_OBJECT

public:
    explicit Exports(AppModel& model);

    // Asks for a folder, then writes the year-end bundle there on a worker from a copy of the
    // books, telling its progress through progress(). The future finishes once the outcome is
    // shown; while one bundle is being written, a second call returns its future and asks nothing.
    QFuture<void> exportYear(const FinancialYear& year, IncomeBasis basis);
    // Whether a year-end bundle is being written.
    bool running() const { return m_run.running; }
    // Asks where to save the table and writes it there.
    void exportCSV(const CSV& table, const QString& name);

signals:
    // The year-end bundle has done `done` of `total` steps; told on the main thread.
    void progress(qint64 done, qint64 total);
    void runningChanged();

private:
    AppModel& m_model;
    YearEndRun m_run;
};
