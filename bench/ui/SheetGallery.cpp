// A sheet of every kind over the sample books, as the screenshot mode picks them, opened by the main
// window's sheet host over the window, in the light and the dark appearance, saved as PNG files for
// looking at the look: SheetGallery <folder>.

#include "../support/ViewsApplication.h"
#include "AppModel/AppModel.h"
#include "Fixtures/SampleBooks.h"
#include "Pieces/VorraButton.h"
#include "RootView/RootView.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "Sheets/SheetDialog.h"
#include "Snapshot/SnapshotScenes.h"
#include "Theme/Appearance.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window with its open sheet drawn over it where the sheet stands, as the screen shows them.
QImage windowWithSheet(QWidget& window, QDialog& sheet)
{
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    const QPoint at = sheet.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint());
    painter.drawPixmap(at, sheet.grab());
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    ViewsApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"sheets"_s;
    QDir().mkpath(folder);

    QTemporaryDir temp;
    AppModel model(temp.filePath(u"Library"_s), std::make_shared<ManualScheduler>());
    Library lib = Fixtures::demoLibrary(Day::today());
    lib.rates = { FXRate(u"USD"_s, 83'250'000, Day::today().addingDays(-3)),
        FXRate(u"EUR"_s, 90'100'000, Day::today().addingDays(-40)) };
    model.books().setLib(lib);
    QTemporaryDir bundles;
    model.pickFolder = [&bundles](const QString&) { return std::optional<QString>(bundles.path()); };
    model.reveal = [](const QString&) {};

    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        RootView window(model, std::make_unique<StandardViews>());
        Theme::forceAppearance(&window, appearance);
        window.resize(1320, 820);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        const QString suffix = appearance == Theme::Appearance::dark ? u"-dark.png"_s : u"-light.png"_s;
        for (const Sheet::Kind kind : SheetKinds::all()) {
            const std::optional<Sheet> sheet = SnapshotScenes::sheetOf(kind, model.books().lib(), Day::today());
            if (!sheet)
                continue;
            const QString name = SheetKinds::pictureName(kind);
            model.screenState().setSheet(*sheet); // the window's sheet host opens the sheet's dialog
            QPointer<QDialog> dialog = window.findChild<SheetHost*>(u"sheetHost"_s)->dialog();
            (void)QTest::qWaitForWindowExposed(dialog);
            QTest::qWait(100);
            windowWithSheet(window, *dialog).save(QDir(folder).filePath(name + suffix));
            if (kind == Sheet::Kind::exportYear) {
                // The bundle being written, caught before the event loop hears that it is done.
                dialog->findChild<VorraButton*>(u"primary"_s)->click();
                dialog->grab().save(QDir(folder).filePath(u"export-writing"_s + suffix));
                while (dialog)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            model.screenState().setSheet(std::nullopt);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    return 0;
}
