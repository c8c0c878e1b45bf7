#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <cstdio>

class AppDelegate;
class QProcessEnvironment;
class QWidget;

// With VORRA_STAMPS naming a file, the program notes there when what the user waits for reaches the
// screen, one line each, "<milliseconds on the monotonic clock> <what>", for the benchmarks of the
// real program to read from outside:
//
//     window <id>      the main window's native id, once it is first painted
//     painted          the main window was first painted and handed to the display server
//     screen <name>    a screen with the books in was first painted and handed over
//     drawn [<names>]  the window was painted and handed over, more of it than its text fields (their
//                      carets, letters, frames and buttons), with the names of the widgets painted
//                      (each a widget's own or its nearest named parent's)
//     key              a key press arrived from the display server (before any handling)
//     focus <name>     the keyboard went to the widget of that object name (or inside it)
//     busy <ms>        a turn of the event loop held the main thread that long (noted at its end,
//                      when 4 ms or more): the longest wait of a key or a paint meanwhile
//
// The window is painted and handed over while the event that asks for it (an update request, an
// exposure) is delivered, so the paints are noted as that delivery ends; a paint outside such an
// event (a repaint called at once) is noted when its turn of the event loop ends.
class LaunchStamps : public QObject, public QAbstractNativeEventFilter {
public:
    // Starts noting for the delegate's window when the environment asks for it; else does nothing.
    static void startIfAsked(AppDelegate& delegate, const QProcessEnvironment& environment);
    ~LaunchStamps() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    LaunchStamps(AppDelegate& delegate, std::FILE* file);
    void note(const QByteArray& what);
    void painted(QWidget* widget);
    void turnEnded();
    bool paintsWindow(QObject* watched, QEvent* event) const;
    void loopWoke();
    void loopWaits();

    AppDelegate& m_delegate;
    std::FILE* m_file;
    bool m_turnPending = false;
    bool m_delivering = false;
    double m_turnStarted = -1; // when the event loop's current turn began; negative while it waits
    bool m_windowPainted = false;
    bool m_contentPainted = false;
    QSet<QString> m_screensPainted;
    QList<QString> m_screensThisTurn;
    QStringList m_namedThisTurn;
};
