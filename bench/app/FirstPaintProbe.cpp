// The program as it starts, stopped at its first painted main window: prints "painted" and ends
// at once (nothing saved, nothing quit). FirstPaintBench runs it and times it from outside.
#include "VorraApp/AppDelegate.h"
#include "VorraApp/Application.h"
#include "VorraApp/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
// Prints "painted" once the window's first paint has run: with FIRST_PAINT_UNTIL=filled, the first
// one after the books are in (they are read on a worker while the window is first drawn).
class FirstPaint : public QObject {
public:
    FirstPaint(AppDelegate& delegate, bool filled)
        : m_delegate(delegate)
        , m_filled(filled)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_done || !watched->isWidgetType() || !m_delegate.window()
            || static_cast<QWidget*>(watched)->window() != m_delegate.window())
            return false;
        if (m_filled && !m_delegate.isLaunched())
            return false;
        m_done = true;
        // Once this turn has painted the rest of the window too.
        QTimer::singleShot(0, [] {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            ::_exit(0);
        });
        return false;
    }

private:
    AppDelegate& m_delegate;
    bool m_filled = false;
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<FirstPaint> watcher;
    VorraApplication::Options options;
    options.launched = [&watcher](AppDelegate& delegate) {
        watcher = std::make_unique<FirstPaint>(delegate, qEnvironmentVariable("FIRST_PAINT_UNTIL") == u"filled");
        qApp->installEventFilter(watcher.get());
    };
    return VorraApplication::run(argc, argv, options);
}
