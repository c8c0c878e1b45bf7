/*
 * Drives the screenshot series from start to end. run() queues runPasses(), which writes sample
 * books to a temporary library, loads them into the shared model, has the scenes taken once in
 * light and once in dark, then removes the library and ends the application. The other two
 * functions serve the taking of a picture: one filters the scenes by name, the other finds the
 * window.
 */
#include "SnapshotWait.h"
#include "Snapshotter.h"

#include "AppModel/AppModel.h"
#include "Theme/Appearance.h"

#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleLogo.h"
#include "PDFCanvas/ImageFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

void runPasses(const QString& folder)
{
    AppModel& model = AppModel::shared();
    const QString out = QDir::current().absoluteFilePath(folder);
    QDir().mkpath(out);
    // What a scene sets off through these two hooks ends here: nothing is revealed, and the mailer
    // answers that the mail was not taken.
    model.reveal = [](const QString&) {};
    model.mailer = [](const Reminder::Draft&, const std::optional<QString>&) { return MailOutcome::notTaken(); };

    const QString work
        = QDir(QDir::tempPath())
              .filePath(u"VorraSnapshot-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(6));
    const LibraryStore store(QDir(work).filePath(u"Library"_s));

    Library books = Fixtures::demoLibrary(Day::today());
    if (const std::optional<QImage> logo = Fixtures::logoImage()) {
        try {
            store.prepare();
        } catch (...) {
        }
        const QString logoPath = QDir(store.assetsFolder()).filePath(u"logo.png"_s);
        try {
            ImageFile::writePNG(*logo, logoPath);
        } catch (...) {
        }
        books.business.logoFile = store.relative(logoPath);
    }
    AppModel::attachSampleReceipts(books, store);
    try {
        store.save(books);
    } catch (...) {
    }
    // The books reach the model by way of the disk, so the save above has to come first.
    model.load(store.folder());
    SnapshotWait::seconds(1.0);

    const std::pair<Theme::Appearance, QString> passes[]
        = { { Theme::Appearance::light, u"light"_s }, { Theme::Appearance::dark, u"dark"_s } };
    for (const auto& [appearance, suffix] : passes) {
        DesktopAppearance::shared().apply(appearance);
        Snapshotter::screens(model, out, suffix, work);
    }

    QDir(work).removeRecursively();
    // Whatever still writes the books while the application ends goes too.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [work] { QDir(work).removeRecursively(); });
    // Ends the event loop without asking the windows to close (the main window would wait for the
    // application's own quitting).
    QCoreApplication::exit(0);
}

} // namespace

namespace Snapshotter {

void run(const QString& folder)
{
    // Waits for the event loop, because the exit() that ends the passes has no effect before the
    // loop runs.
    QTimer::singleShot(0, qApp, [folder] { runPasses(folder); });
}

bool wanted(const QString& scene)
{
    const QString filter = qEnvironmentVariable("VORRA_SNAPSHOT_ONLY");
    if (filter.isEmpty())
        return true;
    // With "usd,bank", 04-expense-usd and 17-bank are both taken. Case counts: "USD" would match
    // neither.
    const QStringList pieces = filter.split(u',', Qt::SkipEmptyParts);
    return std::any_of(pieces.begin(), pieces.end(), [&](const QString& piece) { return scene.contains(piece); });
}

QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Sheets can be top-level windows too, so dialogs are ruled out by type as well as by
        // title.
        if (widget->isVisible() && widget->windowTitle() == u"Vorra"_s && !qobject_cast<QDialog*>(widget))
            return widget;
    }
    return nullptr;
}

} // namespace Snapshotter
