#pragma once

#include <QWidget>

class DeferredRefresh;

// A main screen on the paper colour. It works out what it shows again once per turn of the event
// loop after anything it observes asked for it (an action writes the model several times), and only
// while it is visible: a screen hidden meanwhile catches up when it is shown again.
class ScreenView : public QWidget {
    Q_OBJECT
public:
    explicit ScreenView(QWidget* parent = nullptr);

    // Works out what changed and shows it now.
    virtual void refresh() = 0;

protected:
    // Asks for a refresh on the next turn of the event loop.
    void requestRefresh();
    void paintEvent(QPaintEvent* event) override;

private:
    DeferredRefresh* m_refresh;
};
