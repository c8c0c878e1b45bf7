// The main window's content over the sample books, drawn in the light and the dark appearance and
// saved as PNG files, for looking at the shell: ShellGallery <folder>. Each appearance is drawn at
// rest, with the sample banner, a save error and a toast, and under the drop veil; then the settings
// window, its Updates tab last.
#include "../support/ViewsApplication.h"
#include "AppModel/AppModel.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/Rail.h"
#include "RootView/RootView.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"
#include "Theme/Appearance.h"
#include "VorraApp/AppDelegate.h"

#include "Quorix/Quorix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
void save(QWidget& view, const QString& path)
{
    QTest::qWait(700); // the toast's movement, the veil's fade
    view.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}
} // namespace

int main(int argc, char** argv)
{
    ViewsApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"shell-gallery"_s;
    QDir().mkpath(out);

    QTemporaryDir temp;
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        const QString name = appearance == Theme::Appearance::light ? u"light"_s : u"dark"_s;
        const QString folder = temp.filePath(name);
        LibraryStore(folder).save(Fixtures::demoLibrary(Day::today()));
        AppModel model(folder, std::make_shared<TimerScheduler>());
        model.load();
        RootView root(model, std::make_unique<StandardViews>());
        Theme::forceAppearance(&root, appearance);
        root.resize(1320, 820);
        root.show();
        save(root, QDir(out).filePath(u"shell-"_s + name + u".png"_s));
        // The rail twice as large, to look at its small drawings.
        const QImage rail = root.findChild<Rail*>(u"rail"_s)->grab().toImage();
        rail.scaled(rail.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(QDir(out).filePath(u"rail-"_s + name + u".png"_s));

        // The sample banner over a save error, the bank screen, and a toast with its Undo.
        model.books().setIsSample(true);
        QFile::remove(model.books().store().fileURL());
        QDir().mkpath(model.books().store().fileURL());
        model.books().changeLib([](Library& lib) { lib.business.phone += u'1'; });
        model.saveNow();
        QDir(model.books().store().fileURL()).removeRecursively();
        model.screenState().setScreen(Screen::bank);
        model.toast().show(u"Deleted Blue Tokai Coffee Roasters"_s, u"trash"_s, { u"Undo"_s, nullptr });
        save(root, QDir(out).filePath(u"shell-banners-"_s + name + u".png"_s));

        model.screenState().setDropTargeted(true);
        save(root, QDir(out).filePath(u"shell-drop-"_s + name + u".png"_s));
        model.screenState().setDropTargeted(false);
        model.books().setIsSample(false);
    }

    Quorix::start(AppDelegate::brand());
    const QString folder = temp.filePath(u"settings"_s);
    LibraryStore(folder).save(Fixtures::demoLibrary(Day::today()));
    AppModel model(folder, std::make_shared<TimerScheduler>());
    model.load();
    SettingsWindow* settings = showSettingsWindow(model);
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        Theme::forceAppearance(settings, appearance);
        save(*settings,
            QDir(out).filePath(
                appearance == Theme::Appearance::light ? u"settings-light.png"_s : u"settings-dark.png"_s));
    }
    return 0;
}
