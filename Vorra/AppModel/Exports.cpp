#include "AppModel.h"
#include "ModelActions.h"
#include "YearEndRun.h"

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

bool AppModel::exportRunning() const
{
    return m_yearEnd->running;
}

QFuture<void> AppModel::exportYear(const FinancialYear& year, IncomeBasis basis)
{
    YearEndRun& state = *m_yearEnd;
    if (state.running)
        return state.shown;
    if (!pickFolder)
        return QtFuture::makeReadyFuture();
    const std::optional<QString> folder = pickFolder(u"Choose where to save the "_s + year.label() + u" bundle"_s);
    if (!folder || folder->isEmpty())
        return QtFuture::makeReadyFuture();

    // The worker writes from its own copy of the books, taken now; edits made meanwhile are not in
    // the bundle. Progress is told on the main thread, a step in a thousand at a time.
    const std::optional<QImage> logo = this->logo();
    auto outcome = std::make_shared<BundleOutcome>();
    Exporter::BundleProgress progress = [this, told = qint64(-1)](qint64 done, qint64 total) mutable {
        const qint64 step = total > 0 ? done * 1000 / total : 1000;
        if (step == told)
            return;
        told = step;
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit exportProgress(done, total); }, Qt::QueuedConnection);
    };
    state.work = QtConcurrent::run(
        [library = m_lib, store = m_store, year, basis, into = *folder, logo, progress = std::move(progress), outcome] {
            try {
                outcome->result = Exporter::yearEndBundle(library, store, year, basis, into, true, logo, progress);
            } catch (const std::exception& error) {
                outcome->error = ModelActions::userText(error);
            }
        });
    state.running = true;
    emit exportRunningChanged();
    state.shown = state.work.then(this, [this, outcome] {
        m_yearEnd->running = false;
        emit exportRunningChanged();
        if (!outcome->result) {
            ModelActions::showError(*this, u"Export failed: "_s + outcome->error);
            return;
        }
        const Exporter::BundleResult& result = *outcome->result;
        const QString location = result.zip.value_or(result.folder);
        setLastBundle(location);
        if (reveal)
            reveal(location);
        m_toast->show(bundleSummary(result), u"shippingbox"_s);
    });
    return state.shown;
}

void AppModel::exportCSV(const CSV& table, const QString& name)
{
    if (!pickSaveURL)
        return;
    const std::optional<QString> path = pickSaveURL(name, { FileType::commaSeparatedText() });
    if (!path || path->isEmpty())
        return;
    try {
        table.write(*path);
    } catch (const std::exception& error) {
        ModelActions::showError(*this, ModelActions::userText(error));
        return;
    }
    m_toast->show(u"Saved "_s + QFileInfo(*path).fileName(), u"tablecells"_s);
}
