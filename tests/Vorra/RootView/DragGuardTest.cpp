// Text dragged out of a box of the expense editor goes as the person drives the drag: Escape calls
// it off and nothing is dropped; the release alone drops it; and once it has ended no drag starts
// again, neither from the scrolling timer of the box of lines it left quickly nor from anything but
// a fresh press, and the window takes keys afterwards.
//
// Under a window system (the display run of these tests, on the xcb platform) a drag runs a loop of
// its own from the move that starts it until Escape or the release ends it: the key and the release
// come from timers that run inside that loop, and a drag that runs on past them is called off by a
// generous guard, which fails the test rather than leave it hanging. Offscreen, a drag ends as soon
// as it starts and drops nothing, and what is left to see is whether another one starts.

#include "ShellTestSupport.h"

#include "Fields/KTextArea.h"
#include "Fields/MoneyField.h"
#include "Fields/TextBox.h"
#include "Vorra/Typing/Typist.h"
#include "support/Patience.h"

#include <QChildEvent>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether drags run a loop of their own here, as under a window system.
bool dragsRun()
{
    return QGuiApplication::platformName() != u"offscreen"_s;
}

// Counts the drags made in the program from its making on, and calls off, as a failure, one whose
// loop runs on for seconds.
class DragWatch : public QObject {
public:
    DragWatch()
    {
        qApp->installEventFilter(this);
        // Each scripted drag ends within a second; one running at two rounds of the guard in a row
        // has run for three seconds at least.
        connect(&m_guard, &QTimer::timeout, this, [this] {
            if (m_running && m_running == m_runningBefore) {
                stuck = true;
                QDrag::cancel();
            }
            m_runningBefore = m_running;
        });
        m_guard.start(3000);
    }
    ~DragWatch() override { qApp->removeEventFilter(this); }

    int made = 0;
    bool stuck = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || !watched->isWidgetType())
            return false;
        // A drag is made in what it is dragged from, and known for one once whole, when the loop
        // turns, inside the drag's own loop if it runs one. What is deleted later out of the
        // handling of the event that made it is deleted only once that has returned, and the drag's
        // loop with it.
        QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
        QPointer<QObject> handling = new QObject(this);
        handling->deleteLater();
        QTimer::singleShot(0, this, [this, child, handling] {
            if (qobject_cast<QDrag*>(child.data())) {
                ++made;
                m_running = handling;
            }
        });
        return false;
    }

private:
    QTimer m_guard;
    QPointer<QObject> m_running;
    QPointer<QObject> m_runningBefore;
};

// Seen once the window has had the pointer's move to `global`.
class PointerSeen : public QObject {
public:
    explicit PointerSeen(QPoint global)
        : m_global(global)
    {
        qApp->installEventFilter(this);
    }
    ~PointerSeen() override { qApp->removeEventFilter(this); }

    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->globalPosition() == m_global)
            seen = true;
        return false;
    }

private:
    QPoint m_global;
};

class DraggedText : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_id = QUuid::createUuid();
        reset();
        m_model->screenState().setScreen(Screen::expenses);
        m_model->selection().setSelectedExpense(m_id);
        root();
        QApplication::setActiveWindow(m_root.get());
        Typist::settle();
        m_drags = std::make_unique<DragWatch>();
    }

    void TearDown() override
    {
        EXPECT_FALSE(m_drags->stuck) << "a drag ran on after Escape and the release";
        ShellTest::TearDown();
        m_drags.reset();
    }

    // The books hold the one expense as it was at first.
    void reset()
    {
        Expense expense(Day(2025, 6, 10));
        expense.id = m_id;
        expense.vendor = u"Kettlewick"_s;
        expense.amount = 45000;
        expense.notes = u"Taxi 300 to airport"_s;
        m_model->books().changeLib([&expense](Library& lib) { lib.expenses = RecordList<Expense>({ expense }); });
        Typist::settle();
    }

    Expense stored() const { return *m_model->books().lib().expense(m_id); }

    // The box of the editor on the screen (a hidden spare editor holds another of each).
    template <typename T>
    T* shown(const QString& name) const
    {
        for (T* box : m_root->findChildren<T*>(name)) {
            if (box->isVisible())
                return box;
        }
        throw std::logic_error("no " + name.toStdString() + " shown");
    }
    enum class Box { notes, vendor, amount };
    QWidget* box(Box which) const
    {
        switch (which) {
        case Box::notes:
            return shown<KTextArea>(u"notes"_s)->editor();
        case Box::vendor:
            return shown<TextBox>(u"vendorField"_s);
        case Box::amount:
            return shown<MoneyField>(u"amountField"_s)->lineEdit();
        }
        return nullptr;
    }

    // The point of the window where a press lands in the text of a box, `at` characters in.
    QPoint pressPoint(QWidget* box, int at) const
    {
        if (auto* area = qobject_cast<QPlainTextEdit*>(box)) {
            QTextCursor caret = area->textCursor();
            caret.setPosition(at);
            return area->viewport()->mapTo(m_root.get(), area->cursorRect(caret).center());
        }
        return box->mapTo(m_root.get(), QPoint(box->height() / 2 + 12 * at, box->height() / 2));
    }

    // Selects the text of `from` (from `start`, `length` characters), presses in the selection and
    // moves straight onto `onto`, as a quick hand does, then after a moment presses Escape (if
    // asked) and a moment later lets go there; the move makes `drags` drags. The pointer is where
    // the hand left it: over `onto`.
    void drag(QWidget* from, int start, int length, QWidget* onto, bool escape, int drags)
    {
        if (auto* area = qobject_cast<QPlainTextEdit*>(from)) {
            QTextCursor selection = area->textCursor();
            selection.setPosition(start);
            selection.setPosition(start + length, QTextCursor::KeepAnchor);
            area->setTextCursor(selection);
        } else {
            static_cast<QLineEdit*>(from)->setSelection(start, length);
        }
        QWindow* window = m_root->windowHandle();
        const int before = m_drags->made;
        const QPoint press = pressPoint(from, start + 1);
        const QPoint target = pressPoint(onto, 0);
        if (QCursor::pos() != m_root->mapToGlobal(target)) {
            PointerSeen moved(m_root->mapToGlobal(target));
            QCursor::setPos(m_root->mapToGlobal(target));
            ASSERT_TRUE(QTest::qWaitFor([&moved] { return moved.seen; }, kPatientMs));
        }
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        bool released = false;
        QTimer::singleShot(250, this->m_root.get(), [window, escape] {
            if (escape)
                QTest::keyClick(window, Qt::Key_Escape);
        });
        // The release goes to what is under the pointer, through the drag if one runs.
        QTimer::singleShot(500, this->m_root.get(), [this, onto, target, &released] {
            QTest::mouseRelease(onto, Qt::LeftButton, {}, onto->mapFrom(m_root.get(), target));
            released = true;
        });
        QTest::mouseMove(window, target);
        ASSERT_TRUE(QTest::qWaitFor([&released] { return released; }, kPatientMs));
        EXPECT_EQ(m_drags->made - before, drags) << "drags of the move from the selection";
        // The box of lines scrolls every 100 ms while the pointer is outside it: time for a few.
        EXPECT_FALSE(QTest::qWaitFor([&] { return m_drags->made - before > drags; }, 1000)) << "a drag started again";
    }

    QUuid m_id;
    std::unique_ptr<DragWatch> m_drags;
};

} // namespace

TEST_F(DraggedText, EscapeCallsItOffAndNoDragStartsAfterIt)
{
    const struct {
        const char* what;
        Box from;
        int start;
        int length;
        Box onto;
        bool escape;
        int drags;
        // What the books hold afterwards, where a drag drops what it carries.
        qint64 amount;
        QString vendor;
        QString notes;
    } cases[] = {
        { "a number out of the notes onto the amount", Box::notes, 5, 3, Box::amount, true, 1, 45000, u"Kettlewick"_s,
            u"Taxi 300 to airport"_s },
        { "a number out of the notes onto the vendor", Box::notes, 5, 3, Box::vendor, true, 1, 45000, u"Kettlewick"_s,
            u"Taxi 300 to airport"_s },
        // A box of one line drags nothing: the press selects.
        { "the vendor onto the notes", Box::vendor, 0, 10, Box::notes, true, 0, 45000, u"Kettlewick"_s,
            u"Taxi 300 to airport"_s },
        { "a number out of the notes let go over the amount", Box::notes, 5, 3, Box::amount, false, 1,
            dragsRun() ? 30000 : 45000, u"Kettlewick"_s, u"Taxi 300 to airport"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        drag(box(c.from), c.start, c.length, box(c.onto), c.escape, c.drags);
        Typist::settle();
        EXPECT_EQ(stored().amount, c.amount);
        EXPECT_EQ(stored().vendor, c.vendor);
        EXPECT_EQ(stored().notes, c.notes);
        // A drag that started again starts again after each one called off, and would hold up
        // every case after this one.
        if (HasFailure())
            return;

        // The window takes keys again.
        QWidget* amount = box(Box::amount);
        Typist::clickInto(amount);
        Typist::selectAll(amount);
        Typist::type(amount, u"12"_s);
        Typist::leave(amount);
        EXPECT_EQ(stored().amount, 1200);
    }
}

// A drag that begins with no button held, as the timer of a box starts one, is called off as it
// begins: no release would ever end it, and the window would wait for one.
TEST_F(DraggedText, ADragWithNoButtonHeldEndsAtOnce)
{
    if (!dragsRun())
        GTEST_SKIP() << "offscreen, every drag ends as it begins";
    QWidget* notes = Typist::surface(box(Box::notes));
    Typist::clickInto(box(Box::notes));
    Qt::DropAction done = Qt::CopyAction;
    QTimer::singleShot(0, notes, [notes, &done] {
        auto* drag = new QDrag(notes);
        auto* mime = new QMimeData;
        mime->setText(u"300"_s);
        drag->setMimeData(mime);
        done = drag->exec(Qt::CopyAction);
    });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done != Qt::CopyAction; }, kPatientMs));
    EXPECT_EQ(done, Qt::IgnoreAction);
}
