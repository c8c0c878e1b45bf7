#pragma once

// The keyboard between windows, as the desktop moves it through the X server: another program's
// window taking it and giving it back, and a sheet that closes giving it to the window it was over.

#include "Keys.h"

namespace {

namespace WaysIn {

// What a window manager does and a bare X server does not: a sheet that closes gives the keyboard to
// the window it was over, through the X server, before a key pressed a few ms later comes.
class GivesTheKeyboardBack : public QObject {
public:
    GivesTheKeyboardBack() { QApplication::instance()->installEventFilter(this); }
    ~GivesTheKeyboardBack() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* sheet = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Hide && sheet && sheet->isWindow() && sheet->parentWidget()) {
            QWidget* below = sheet->parentWidget()->window();
            if (below->isVisible() && below->windowHandle())
                below->windowHandle()->requestActivate();
        }
        return false;
    }
};

// Gives the window the keyboard through the X server, as a window manager or the person's click
// does, and waits until the program knows it has it.
void WaysInAtRandom::giveTheKeyboardTo(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    QWindow* handle = window->window()->windowHandle();
    handle->requestActivate();
    if (!QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; }, kPatientMs))
        fail(u"the window "_s + window->window()->windowTitle() + u" never got the keyboard back from the desktop"_s);
    Typist::settle();
}

// Another program's window takes the keyboard through the X server, and the person comes back.
void WaysInAtRandom::otherWindowTakesTheKeyboard()
{
    QWidget* ours = QApplication::activeWindow();
    if (!m_otherProgram) {
        m_otherProgram = std::make_unique<QWidget>();
        m_otherProgram->setWindowTitle(u"Another program"_s);
        m_otherProgram->setGeometry(1300, 760, 240, 160);
    }
    m_otherProgram->show();
    (void)QTest::qWaitForWindowExposed(m_otherProgram.get(), kPatientMs);
    giveTheKeyboardTo(m_otherProgram.get());
    if (chance(30))
        QTest::qWait(50 + pick(400)); // the person reads something there
    giveTheKeyboardTo(ours);
    m_otherProgram->hide();
    Typist::settle();
}

void WaysInAtRandom::windowChange()
{
    step(u"another program's window takes the keyboard and gives it back"_s);
    const int before = focusedBox();
    otherWindowTakesTheKeyboard();
    if (before >= 0 && focusedBox() != before)
        fail(m_boxes.at(before).name + u" lost the keyboard to another window for good"_s);
    if (before >= 0) {
        // Keys still on their way (a date's, a number's before its unit) are not yet refused: the
        // window change did not end them.
        const Box& box = m_boxes.at(before);
        checkShows(box, u"another window took the keyboard and gave it back"_s);
        if (!onItsWay(box))
            checkRefusalHeard(box, u"another window took the keyboard and gave it back"_s);
    }
}

} // namespace WaysIn

} // namespace
