#pragma once

#include "AppModel/Screen.h"

#include <QHash>
#include <QObject>

#include <functional>

class AppModel;
class QAction;
class QMenu;
class QMenuBar;

// The main window's menus: File (the New items, the imports, the year-end export, Quit), Edit (the
// text commands and Settings…), View (the invoice preview), Go (the six screens and two sheets) and
// Help. Every item but the application's own (Settings, Quit, About, Help, Check for Updates) and
// the text commands calls one model action or sets one published property; none is disabled but
// Undo and Redo while they have nothing to act on, and what changes the books while they could not
// be read. A menu offers only what
// the build can do: a build without an update feed has no "Check for Updates…". Each action has a
// stable object name.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    // What the menus ask of the application rather than of the model.
    struct Application {
        std::function<void()> quit;
        std::function<void()> showSettings;
        std::function<void()> showAbout;
        std::function<void()> openHelp;
        // Gives none in a build that doesn't look for updates.
        std::function<QAction*(QObject* parent)> makeCheckForUpdatesAction;
        // Puts the keyboard where a person starts in the screen a Go item showed, shown already or not.
        std::function<void()> enterScreen;
    };

    MenuCommands(AppModel& model, Application application, QMenuBar* bar);

    QAction* action(const QString& objectName) const { return m_actions.value(objectName); }
    QList<QAction*> actions() const { return m_ordered; }
    QMenu* menu(const QString& objectName) const;
    // Sets every checked flag and changing title from the model: the screen shown, and "Hide" or
    // "Show Invoice Preview".
    void updateActions();

    // The address "Vorra Help" opens.
    static QString helpAddress();
    // The object name of the Go menu's item of a screen: "goVorraAction", "goExpensesAction", …
    static QString goActionName(Screen screen);

private:
    QAction* add(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut,
        std::function<void()> perform);
    void buildFile(QMenuBar* bar);
    void buildEdit(QMenuBar* bar);
    void buildView(QMenuBar* bar);
    void buildGo(QMenuBar* bar);
    void buildHelp(QMenuBar* bar);

    AppModel& m_model;
    Application m_application;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_ordered;
    QList<QMenu*> m_menus;
};
