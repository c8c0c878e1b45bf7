/*
 * Builds the main window around the root view and the menu bar, and carries its frame from run to
 * run. The constructor gives the menus a way into the root view, restoreFrame and saveFrame share
 * one settings key, and closeEvent turns a close into a request until closing is allowed.
 */
#include "MainWindow.h"

#include "RootView/RootView.h"
#include "RootView/StandardViews.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(AppModel& model, MenuCommands::Application application, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(u"mainWindow"_s);
    setWindowTitle(u"Vorra"_s);
    auto* root = new RootView(model, std::make_unique<StandardViews>());
    setCentralWidget(root);
    // Filled before the struct is moved into the menus, which copy the callback into each Go item
    // while they are built.
    if (!application.enterScreen)
        application.enterScreen = [root] { root->enterScreen(); };
    new MenuCommands(model, std::move(application), menuBar()); // the menu bar holds it
    resize(defaultSize);
}

QString MainWindow::frameKey()
{
    return u"VorraMain"_s;
}

void MainWindow::restoreFrame()
{
    const QByteArray stored = QSettings().value(frameKey()).toByteArray();
    if (!stored.isEmpty() && restoreGeometry(stored))
        return;
    QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), defaultSize);
    // With 1280 by 760 free on the screen, 1320 by 820 shrinks to that; a larger minimum size hint
    // wins over it.
    const QSize size = defaultSize.boundedTo(available.size()).expandedTo(minimumSizeHint());
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::saveFrame() const
{
    QSettings().setValue(frameKey(), saveGeometry());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    // The application decides: it saves, asks when that fails, and ends the program.
    event->ignore();
    emit closeRequested();
}
