#include "Exports.h"

#include "AppModel.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "ScreenState.h"
#include "Toast.h"

#include "Export/CSV.h"
#include "Export/YearEndBundle.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

// The year-end bundle and single CSV tables, written where the user chose.

namespace {

struct BundleOutcome {
    std::optional<Exporter::BundleResult> result;
    QString error;
};

// A count and its noun, in the singular for one.
QString counted(qint64 count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

QString bundleSummary(const Exporter::BundleResult& result)
{
    QString text = u"Saved "_s + counted(result.invoicePDFs, u"PDF"_s) + u", "_s
        + counted(result.receipts, u"receipt"_s) + u" and "_s + counted(result.files.size(), u"file"_s);
    if (!result.missingReceipts.isEmpty())
        text += u" · "_s + counted(result.missingReceipts.size(), u"receipt file"_s) + u" missing"_s;
    return text;
}

} // namespace

Exports::Exports(AppModel& model)
    : m_model(model)
{
}

QFuture<void> Exports::exportYear(const FinancialYear& year, IncomeBasis basis)
{
    if (m_run.running)
        return m_run.shown;
    if (!m_model.pickFolder)
        return QtFuture::makeReadyFuture();
    const std::optional<QString> folder
        = m_model.pickFolder(u"Choose where to save the "_s + year.label() + u" bundle"_s);
    if (!folder || folder->isEmpty())
        return QtFuture::makeReadyFuture();

    // The worker writes from its own copy of the books, taken now; edits made meanwhile are not in
    // the bundle. Progress is told on the main thread, a step in a thousand at a time.
    const std::optional<QImage> logo = m_model.logo();
    auto outcome = std::make_shared<BundleOutcome>();
    Exporter::BundleProgress report = [this, told = qint64(-1)](qint64 done, qint64 total) mutable {
        const qint64 step = total > 0 ? done * 1000 / total : 1000;
        if (step == told)
            return;
        told = step;
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
    };
    m_run.work = QtConcurrent::run([library = OpenBooks::of(m_model).lib(), store = OpenBooks::of(m_model).store(),
                                       year, basis, into = *folder, logo, report = std::move(report), outcome] {
        try {
            outcome->result = Exporter::yearEndBundle(library, store, year, basis, into, true, logo, report);
        } catch (const std::exception& error) {
            outcome->error = ModelActions::userText(error);
        }
    });
    m_run.running = true;
    emit runningChanged();
    // The bundle ends while the person has gone on with something else: its message waits its turn.
    m_run.shown = m_run.work.then(this, [this, outcome] {
        m_run.running = false;
        emit runningChanged();
        if (!outcome->result) {
            Toast::of(m_model).showInTurn(
                u"Export failed: "_s + outcome->error, QString::fromUtf16(ModelActions::kWarningSymbol));
            return;
        }
        const Exporter::BundleResult& result = *outcome->result;
        const QString location = result.zip.value_or(result.folder);
        ScreenState::of(m_model).setLastBundle(location);
        if (m_model.reveal)
            m_model.reveal(location);
        Toast::of(m_model).showInTurn(bundleSummary(result), u"shippingbox"_s);
    });
    return m_run.shown;
}

void Exports::exportCSV(const CSV& table, const QString& name)
{
    if (!m_model.pickSaveURL)
        return;
    const std::optional<QString> path = m_model.pickSaveURL(name, { FileType::commaSeparatedText() });
    if (!path || path->isEmpty())
        return;
    try {
        table.write(*path);
    } catch (const std::exception& error) {
        ModelActions::showError(m_model, ModelActions::userText(error));
        return;
    }
    Toast::of(m_model).show(u"Saved "_s + QFileInfo(*path).fileName(), u"tablecells"_s);
}
