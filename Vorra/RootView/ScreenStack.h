#pragma once

#include "AppModel/Screen.h"

#include <QHash>
#include <QWidget>

class AppModel;
class QStackedLayout;
class ViewFactory;

// The screen the model's `screen` names, filling the space beside the rail. Each screen is made
// the first time it is shown, by the window's view factory, and kept; switching shows the kept one
// at once. No screen is made while the books are read (the window shows blank paper then). A screen binds to the model
// itself and refreshes from its signals, once per turn of the event loop (ScreenView does that, and holds the refresh
// back while the screen is hidden).
class ScreenStack : public QWidget {
    Q_OBJECT
public:
    ScreenStack(AppModel& model, const ViewFactory& views, QWidget* parent = nullptr);

    // The screen shown now.
    QWidget* current() const;
    // The screen made for a case, or null while it has not been shown yet.
    QWidget* screenWidget(Screen screen) const { return m_screens.value(int(screen)); }

private:
    void showScreen();
    // Gives the keyboard to a screen just shown: where it was in it last, else its first stop.
    static void focusInto(QWidget* screen);

    AppModel& m_model;
    const ViewFactory& m_views;
    QStackedLayout* m_stack;
    QHash<int, QWidget*> m_screens;
};
