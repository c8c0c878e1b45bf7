#pragma once

#include "AppModel/Screen.h"

#include <QHash>
#include <QWidget>

#include <functional>

class AppModel;
class QStackedLayout;

// The screen the model's `screen` names, filling the space beside the rail. Each screen is made
// the first time it is shown, by the factory registered for it, and kept; switching shows the kept
// one at once. A screen without a factory shows a plain placeholder.
//
// A screen joins the window with one line in StandardScreens.cpp:
//     ScreenStack::registerFactory(Screen::expenses, [](AppModel& m) { return new ExpensesView(m); });
// A screen binds to the model itself and refreshes from its signals, once per turn of the event
// loop (DeferredRefresh does that, and holds the refresh back while the screen is hidden).
class ScreenStack : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(AppModel& model)>;

    static void registerFactory(Screen screen, Factory factory);
    static bool hasFactory(Screen screen);
    // The factory registered for a case, or an empty one.
    static Factory factory(Screen screen);

    explicit ScreenStack(AppModel& model, QWidget* parent = nullptr);

    // The screen shown now.
    QWidget* current() const;
    // The screen made for a case, or null while it has not been shown yet.
    QWidget* screenWidget(Screen screen) const { return m_screens.value(int(screen)); }

    static QWidget* placeholder(Screen screen);

private:
    void showScreen();

    AppModel& m_model;
    QStackedLayout* m_stack;
    QHash<int, QWidget*> m_screens;
};

// Registers every screen that exists; runs once, however often it is called.
void registerStandardScreens();
