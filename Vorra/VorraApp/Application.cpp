#include "Application.h"

#include "AppDelegate.h"
#include "LaunchClaim.h"
#include "LaunchStamps.h"
#include "QuitSignals.h"
#include "SingleInstance.h"

#include "AppModel/AppModel.h"
#include "Pieces/SetUp.h"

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
    // Before anything that takes time: a quit asked for while the program starts is heard once it
    // has, as the books are then saved.
    QuitSignals::catchEarly();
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

    // A launch over books another program holds hands its files to that program and ends; whoever
    // takes the books' lock first keeps them. Only the program that holds the books listens for
    // later launches on them, from the moment it takes them until it lets go of them.
    AppModel& model = AppModel::shared();
    SingleInstance instance;
    if (mode == LaunchMode::normal) {
        instance.followBooksOf(model);
        switch (LaunchClaim::claim(model, files)) {
        case LaunchClaim::Outcome::taken:
            break;
        case LaunchClaim::Outcome::handedOver:
            std::fputs("Vorra is already running; the files were handed to it.\n", stderr);
            return 0;
        case LaunchClaim::Outcome::notHandedOver:
            // The window says so too: its banner, and a toast for the files refused.
            std::fputs("Another Vorra has these books open and did not answer.\n", stderr);
            break;
        }
    }

    setUpApplication();
    AppDelegate delegate(model);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &delegate, &AppDelegate::quitWithoutAsking);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::aboutToQuit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [&model] { model.saveNow(); });
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate, &AppDelegate::openFiles);
    // A program on its way out takes no more files: a launch meanwhile waits for the books instead.
    // What reached it before is filed before it ends.
    QObject::connect(&delegate, &AppDelegate::quitBegun, &instance, [&instance] { instance.setTakingFiles(false); });
    QObject::connect(&delegate, &AppDelegate::quitCalledOff, &instance, [&instance] { instance.setTakingFiles(true); });

    delegate.openFiles(files);
    delegate.launch(environment);
    LaunchStamps::startIfAsked(delegate, environment);
    if (options.launched)
        options.launched(delegate);
    return QApplication::exec();
}
