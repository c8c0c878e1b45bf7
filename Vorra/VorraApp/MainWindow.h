#pragma once

#include "MenuCommands.h"

#include <QMainWindow>

class AppModel;

// The application's one main window, titled "Vorra": the root view under the menus. Closing it
// asks the application to quit (which saves first, and may ask); the window stays open until the
// application lets it close. Its frame is kept under "VorraMain" in the settings.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppModel& model, MenuCommands::Application application, QWidget* parent = nullptr);

    static constexpr QSize defaultSize { 1320, 820 };
    static QString frameKey();
    // Gives the window its frame stored under "VorraMain", or the default size centred on the
    // screen when none is stored.
    void restoreFrame();
    void saveFrame() const;
    // Lets the window close: the application is ending (its quit closes every window first).
    void allowClose() { m_closeAllowed = true; }

signals:
    // The user closed the window.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closeAllowed = false;
};
