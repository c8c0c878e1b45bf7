// The program as it starts, stopped at its first painted main window: prints "painted" and ends
// at once (nothing saved, nothing quit). FirstPaintBench runs it and times it from outside.
#include "VorraApp/AppDelegate.h"
#include "VorraApp/Application.h"
#include "VorraApp/MainWindow.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Once this turn has painted the rest of the window too.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    FirstPaint watcher;
    VorraApplication::Options options;
    options.launched = [&watcher](AppDelegate& delegate) {
        if (delegate.window())
            delegate.window()->centralWidget()->installEventFilter(&watcher);
    };
    return VorraApplication::run(argc, argv, options);
}
