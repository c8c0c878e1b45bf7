#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// A view's refresh, run once per turn of the event loop however many changes asked for it (an
// action can write the books several times), and not at all while the view is hidden: a hidden
// view catches up when it is shown again. Screens and the shell's own views refresh through one.
//
//     m_refresh = new DeferredRefresh(this, [this] { rebuild(); });
//     m_refresh->watch(&OpenBooks::of(model), &OpenBooks::libChanged);
//     m_refresh->watch(&ScreenState::of(model), &ScreenState::screenChanged);
class DeferredRefresh : public QObject {
    Q_OBJECT
public:
    DeferredRefresh(QWidget* view, std::function<void()> refresh);

    // Asks for a refresh at the next turn of the event loop (or when the view is next shown).
    void request();
    // Runs a refresh asked for and not yet run, now.
    void flush();
    bool isPending() const { return m_dirty; }
    // Runs at the next turn even while the view is hidden (a view that shows or hides itself).
    void setAlwaysRun(bool always) { m_alwaysRun = always; }
    // How many refreshes ran.
    int runs() const { return m_runs; }

    template <typename Sender, typename Signal>
    void watch(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &DeferredRefresh::request);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    QWidget* m_view;
    std::function<void()> m_refresh;
    QTimer m_timer;
    bool m_dirty = false;
    bool m_alwaysRun = false;
    int m_runs = 0;
};
