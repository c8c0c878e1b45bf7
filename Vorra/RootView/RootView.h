#pragma once

#include "Pieces/Surfaces.h"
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
// sheets are made by the view factory it is given. A press key of a burst that lands in it and
// presses nothing (Press::Refused) is met with a beep, and the toast says why in its turn.
class RootView : public Surface {
    Q_OBJECT
public:
    RootView(AppModel& model, std::unique_ptr<const ViewFactory> views, QWidget* parent = nullptr);

    AppModel& model() const { return m_model; }
    // Puts the keyboard on the screen shown, where a person starts in it: its list (or search, or
    // the field it starts on), else its first stop that is no button, wherever the keyboard was in
    // the window; after the screen has shown what it holds. A screen's shortcut enters it so.
    void enterScreen();
    const ViewFactory& views() const { return *m_views; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The same, at once, on what the screen shows now.
    void keyboardToScreen();

    AppModel& m_model;
    std::unique_ptr<const ViewFactory> m_views;
    ScreenStack* m_screens;
    ToastOverlay* m_toast;
    DropVeil* m_veil;
};
