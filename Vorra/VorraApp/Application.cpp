#include "Application.h"

#include "AppDelegate.h"
#include "QuitSignals.h"
#include "SingleInstance.h"

#include "AppModel/AppModel.h"
#include "Theme/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

#ifndef VORRA_VERSION
#define VORRA_VERSION "0.0.0"
#endif

int VorraApplication::run(int argc, char** argv, const Options& options)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Vorra"_s);
    QApplication::setOrganizationName(u"Vorra"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(VORRA_VERSION));
    QApplication::setDesktopFileName(u"app.vorra.Vorra"_s);
    QApplication::setWindowIcon(QIcon(u":/app/vorra.svg"_s));
    // Closing the main window quits through the delegate, which saves first.
    QApplication::setQuitOnLastWindowClosed(false);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const LaunchMode mode = launchMode(environment);
    const QStringList files = openedFiles(QCoreApplication::arguments().mid(1), QDir::currentPath());

    // A second launch over the same books hands its files to the program already running, found by
    // the folder or, when it came to these books another way, by their lock. When none takes them,
    // the load says which program holds the books and opens nothing.
    const QString libraryFolder = AppModel::libraryFolder();
    SingleInstance instance(mode == LaunchMode::normal ? SingleInstance::socketPath(libraryFolder) : QString());
    const QString holder = mode == LaunchMode::normal ? SingleInstance::socketOfHolder(libraryFolder) : QString();
    if (instance.handOver(files) || (!holder.isEmpty() && SingleInstance(holder).handOver(files))) {
        std::fputs("Vorra is already running; the files were handed to it.\n", stderr);
        return 0;
    }

    Theme::setUpApplication();
    AppDelegate delegate(AppModel::shared());
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &delegate, &AppDelegate::quitWithoutAsking);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::aboutToQuit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [] { AppModel::shared().saveNow(); });
    if (instance.listen()) {
        QObject::connect(&instance, &SingleInstance::filesReceived, &delegate, &AppDelegate::openFiles);
        AppModel::shared().handOffAddress = instance.path();
    }

    delegate.openFiles(files);
    delegate.launch(environment);
    if (options.launched)
        options.launched(delegate);
    return QApplication::exec();
}
