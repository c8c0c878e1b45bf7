// Keys the desktop sends while a window of the program opens, before the desktop has given it the
// keyboard: kept where Qt takes them from the platform, and handed to the window in the order typed
// once it has the keyboard, whatever other window the desktop made active on the way; or, when they
// cannot reach it, said to have done nothing, and never typed into the window behind. And keys the desktop
// sends to a window that a modal window blocks, which Qt would drop: the modal window's.

#include "Presses/KeyHold.h"

#include "Presses/PressWatch.h"
#include "Vorra/Typing/DesktopKeys.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window whose box has the keyboard and whose shortcut, Ctrl+O, opens another window, as the
// program's windows open: a sheet over it, which blocks it, or a window beside it, which does not (as
// the settings). The window opened has a box holding a figure, all selected, and a default button that
// records what the box holds; the desktop gives it the keyboard when the test says.
class Opening {
public:
    explicit Opening(Qt::WindowModality modality)
        : m_below(m_window.add(new QLineEdit))
    {
        PressWatch::watch();
        KeyHold::sayUndelivered(&m_window, [this](const QString& typed, const QString&) { m_said.append(typed); });
        auto* opens = new QShortcut(QKeySequence(u"Ctrl+O"_s), &m_window);
        QObject::connect(opens, &QShortcut::activated, [this, modality] { make(modality); });
        m_window.open();
        DesktopKeys::giveKeyboard(m_window.windowHandle());
        m_below->setFocus();
    }

    // Ctrl+O, a while after the keys of the case before.
    void open() { DesktopKeys::press(Qt::Key_O, 1500, Qt::ControlModifier); }
    void giveKeyboard() { DesktopKeys::giveKeyboard(m_opened->windowHandle()); }

    TestWindow m_window;
    QLineEdit* m_below;
    QPointer<QDialog> m_opened;
    QStringList m_recorded;
    QStringList m_said;

private:
    void make(Qt::WindowModality modality)
    {
        m_opened = new QDialog(&m_window);
        m_opened->setAttribute(Qt::WA_DeleteOnClose);
        m_opened->setWindowModality(modality);
        auto* box = new QLineEdit(u"1,31,125.00"_s);
        auto* record = new QPushButton(u"Record"_s);
        record->setDefault(true);
        QObject::connect(record, &QPushButton::clicked, m_opened, [this, box] {
            m_recorded.append(box->text());
            m_opened->accept();
        });
        auto* column = new QVBoxLayout(m_opened);
        column->addWidget(box);
        column->addWidget(record);
        box->setFocus();
        box->selectAll();
        m_opened->show();
        DesktopKeys::withholdKeyboard(m_opened->windowHandle());
    }
};

} // namespace

// Qt hands the desktop's keys to the program's keeper before it decides where they go, or nothing
// typed as a window opens reaches it, and a later Qt may no longer: here the test says so.
TEST(KeyHold, QtHandsTheDesktopsKeysToTheKeeperFirst)
{
    PressWatch::watch();
    EXPECT_EQ(str(KeyHold::notKeeping()), "") << "the keys typed as a window opens are not kept for it";
}

// Ctrl+O opens a sheet over the window or a window beside it, then «5», «0» and Return as a person
// types them, the desktop giving the window opened the keyboard before, between or after them, and
// now and then passing it through another window of the program first: «50» is recorded, once, and
// nothing reaches the box behind. Without the keeper the keys typed before the window had the
// keyboard went to the window behind: dropped where the sheet blocked it, so that a figure nobody
// typed was recorded, or nothing; typed into the box where the window beside did not.
TEST(KeyHold, KeysTypedAsAWindowOpensReachItInTheirOrder)
{
    const struct {
        QString when;
        int hasKeyboard; // after how many of the keys the window has the keyboard
    } moments[] = {
        { u"all typed before it has the keyboard"_s, 3 },
        { u"the figure before it has the keyboard, Return after"_s, 2 },
        { u"«5» before it has the keyboard"_s, 1 },
        { u"all once it has the keyboard"_s, 0 },
    };
    TestWindow another;
    another.open();
    for (const Qt::WindowModality modality : { Qt::WindowModal, Qt::NonModal }) {
        for (const bool throughAnother : { false, true }) {
            for (const auto& moment : moments) {
                SCOPED_TRACE(str((modality == Qt::NonModal ? u"a window beside, "_s : u"a sheet, "_s)
                    + (throughAnother ? u"the keyboard through another window, "_s : QString()) + moment.when));
                Opening opening(modality);
                opening.open();
                ASSERT_NE(opening.m_opened, nullptr);
                if (throughAnother)
                    DesktopKeys::giveKeyboard(another.windowHandle());
                const int keys[] = { Qt::Key_5, Qt::Key_0, Qt::Key_Return };
                const int after[] = { 150, 150, 500 };
                for (int typed = 0; typed <= 3; ++typed) {
                    if (typed == moment.hasKeyboard)
                        opening.giveKeyboard();
                    if (typed < 3)
                        DesktopKeys::press(keys[typed], after[typed]);
                }
                // The keys kept come a turn of the event loop apart, as a person's do.
                EXPECT_TRUE(QTest::qWaitFor([&opening] { return !opening.m_recorded.isEmpty(); }, kPatientMs));
                EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "50");
                EXPECT_EQ(str(opening.m_said.join(u", "_s)), "");
                EXPECT_EQ(str(opening.m_below->text()), "") << "a key reached the window behind";
                EXPECT_FALSE(opening.m_opened && opening.m_opened->isVisible()) << "the window stayed open";
            }
        }
    }
}

// «5», «0» and Return typed once a window opened, which does not get the keyboard: it closes, the
// person presses the pointer in the window behind that the window beside leaves free, or the keys go
// on two seconds without it. Nothing is recorded, what was typed is said to have done nothing, and a
// key after goes where the keyboard is; or, for a sheet still to get the keyboard, which blocks the
// window behind, is said to have done nothing too, until it has it and the keys pause: so the sheet,
// given it at last, holds what it opened on, and no Return of that typing records that.
TEST(KeyHold, KeysThatCannotReachTheWindowAreSaid)
{
    const struct {
        QString what;
        Qt::WindowModality modality;
        int returnAfter;
        std::function<void(Opening&)> then; // after Return
        bool stillToHaveIt = false;
    } cases[] = {
        { u"the sheet closes"_s, Qt::WindowModal, 500, [](Opening& o) { o.m_opened->reject(); } },
        { u"the pointer pressed behind the window beside"_s, Qt::NonModal, 500,
            [](Opening& o) {
                DesktopKeys::pointer(QEvent::MouseButtonPress, o.m_window.windowHandle(), QPoint(5, 5));
                DesktopKeys::pointer(QEvent::MouseButtonRelease, o.m_window.windowHandle(), QPoint(5, 5));
                DesktopKeys::giveKeyboard(o.m_window.windowHandle());
            } },
        { u"the keys go on without the window beside"_s, Qt::NonModal, KeyHold::kGiveUpMs, [](Opening&) {} },
        { u"the keys go on without the sheet"_s, Qt::WindowModal, KeyHold::kGiveUpMs, [](Opening&) {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.what));
        Opening opening(c.modality);
        opening.open();
        ASSERT_NE(opening.m_opened, nullptr);
        DesktopKeys::press(Qt::Key_5, 150);
        DesktopKeys::press(Qt::Key_0, 150);
        DesktopKeys::press(Qt::Key_Return, c.returnAfter);
        c.then(opening);
        Typist::settle();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "");
        EXPECT_EQ(str(opening.m_said.join(u" / "_s)), "«50», Return");
        EXPECT_EQ(str(opening.m_below->text()), "") << "a key reached the window behind";
        DesktopKeys::press(Qt::Key_7, 150);
        if (!c.stillToHaveIt) {
            if (QGuiApplication::focusWindow() == opening.m_window.windowHandle()) {
                EXPECT_EQ(str(opening.m_below->text()), "7")
                    << "the key after did not reach the window with the keyboard";
            }
            continue;
        }
        EXPECT_EQ(str(opening.m_said.join(u" / "_s)), "«50», Return / «50», Return, «7»");
        opening.giveKeyboard();
        DesktopKeys::press(Qt::Key_Return, 150);
        auto* figure = opening.m_opened->findChild<QLineEdit*>();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "");
        EXPECT_EQ(str(figure->text()), "1,31,125.00");
        // Once the person has looked at it, their keys reach it.
        DesktopKeys::press(Qt::Key_8, KeyHold::kLookMs + 100);
        EXPECT_EQ(str(figure->text()), "8");
    }
}

// The person clicks the window behind a sheet that holds the keyboard, and the desktop gives that window
// the keyboard: «5», «0» and Return typed then are the sheet's, the one window there that takes keys, and
// it is made active again; with a question over the sheet, the question's. A window beside, which the
// sheet does not block, keeps its own keys. Qt had dropped them all, with no word.
TEST(KeyHold, KeysForAWindowAModalOneBlocksReachTheModalWindow)
{
    enum class Given { behind, besideTheSheet, behindAQuestion };
    const struct {
        QString what;
        Given given;
        QString recorded, below, beside, question;
    } cases[] = {
        { u"the window behind the sheet"_s, Given::behind, u"50"_s, u""_s, u""_s, u""_s },
        { u"a window beside, which the sheet leaves free"_s, Given::besideTheSheet, u""_s, u""_s, u"50"_s, u""_s },
        { u"the window behind a question over the sheet"_s, Given::behindAQuestion, u""_s, u""_s, u""_s, u"50"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.what));
        TestWindow beside;
        auto* besideBox = beside.add(new QLineEdit);
        beside.open();
        Opening opening(Qt::WindowModal);
        opening.open();
        ASSERT_NE(opening.m_opened, nullptr);
        opening.giveKeyboard();
        QPointer<QDialog> question;
        QLineEdit* questionBox = nullptr;
        if (c.given == Given::behindAQuestion) {
            question = new QDialog(opening.m_opened);
            question->setWindowModality(Qt::ApplicationModal);
            questionBox = new QLineEdit(question);
            question->show();
            DesktopKeys::giveKeyboard(question->windowHandle());
            questionBox->setFocus();
        }
        if (c.given == Given::besideTheSheet) {
            DesktopKeys::giveKeyboard(beside.windowHandle());
            besideBox->setFocus();
        } else {
            DesktopKeys::giveKeyboard(opening.m_window.windowHandle());
        }
        DesktopKeys::press(Qt::Key_5, 150);
        DesktopKeys::press(Qt::Key_0, 150);
        if (c.given != Given::behindAQuestion)
            DesktopKeys::press(Qt::Key_Return, 500);
        Typist::settle();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), str(c.recorded));
        EXPECT_EQ(str(opening.m_below->text()), str(c.below));
        EXPECT_EQ(str(besideBox->text()), str(c.beside));
        EXPECT_EQ(str(questionBox ? questionBox->text() : QString()), str(c.question));
        EXPECT_EQ(str(opening.m_said.join(u" / "_s)), "");
        if (c.given == Given::behind) {
            EXPECT_FALSE(opening.m_opened) << "the sheet stayed open";
        } else if (c.given == Given::behindAQuestion) {
            EXPECT_EQ(QGuiApplication::focusWindow(), question->windowHandle()) << "the question is not active again";
            delete question;
        }
        delete opening.m_opened;
    }
}
