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
//     painted          the turn of the event loop that first painted the main window has ended
//     screen <name>    the turn that first painted a screen with the books in has ended
//     drawn [<names>]  a turn painted more of the window than its text fields (their carets, letters,
//                      frames and buttons), with the names of the widgets it painted (each a
//                      widget's own or its nearest named parent's)
//     key              a key press arrived from the display server (before any handling)
//     focus <name>     the keyboard went to the widget of that object name (or inside it)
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

    AppDelegate& m_delegate;
    std::FILE* m_file;
    bool m_turnPending = false;
    bool m_windowPainted = false;
    bool m_contentPainted = false;
    QSet<QString> m_screensPainted;
    QList<QString> m_screensThisTurn;
    QStringList m_namedThisTurn;
};
