#pragma once

#include "Theme/Surfaces.h"
#include "ViewFactory.h"

#include <QWidget>

#include <memory>

class AppModel;
class DropVeil;
class ScreenStack;
class ToastOverlay;

// The whole content of the main window: the rail on the left, and beside it the banners over the
// current screen; over everything the toast and, while files are dragged over the window, the
// drop veil. It is the window's drop target (statements to the bank import, other files to the
// receipt intake) and hosts the model's sheet. It is never smaller than 1020 × 660. Its screens and
// sheets are made by the view factory it is given.
class RootView : public Surface {
    Q_OBJECT
public:
    RootView(AppModel& model, std::unique_ptr<const ViewFactory> views, QWidget* parent = nullptr);

    AppModel& model() const { return m_model; }
    // Moves the keyboard into the screen shown, as switching from inside a screen does, when it is
    // on the rail or nowhere in the window (a screen chosen by its shortcut from the rail); after
    // the screen has shown what it holds.
    void enterScreen();
    const ViewFactory& views() const { return *m_views; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    AppModel& m_model;
    std::unique_ptr<const ViewFactory> m_views;
    ScreenStack* m_screens;
    ToastOverlay* m_toast;
    DropVeil* m_veil;
};
