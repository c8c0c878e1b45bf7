#include "Fields/EditingSpan.h"
#include "Fields/TextBox.h"
#include "Vorra/Typing/Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with the box under test, a second control, and another window to go to.
struct Place {
    QList<bool> changes; // first: it outlives the windows, whose going ends the editing
    TestWindow window;
    TestWindow other;
    QLineEdit* box;
    QLineEdit* elsewhere;
    EditingSpan* span;

    explicit Place(const std::function<QLineEdit*(TestWindow&)>& make)
        : box(make(window))
        , elsewhere(window.add(new QLineEdit))
        , span(new EditingSpan(box))
    {
        QObject::connect(span, &EditingSpan::editingChanged, [this](bool editing) { changes.append(editing); });
        other.show();
        window.open();
        Typist::settle();
    }

    // The widget that takes the keyboard for the box.
    QWidget* keyboard() const { return box->focusProxy() ? box->focusProxy() : box; }

    void activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        Typist::settle();
    }
};

const std::function<QLineEdit*(TestWindow&)> kinds[] = {
    [](TestWindow& w) { return w.add(new TextBox); },
    [](TestWindow& w) { return w.add(new QDateEdit)->findChild<QLineEdit*>(); },
};
const char* const kindNames[] = { "a text box", "a date edit's line edit" };

} // namespace

// The editing of a box, a date edit's line edit among them, lasts from the keyboard coming to it
// until the person leaves it: another window taking the keyboard and giving it back, a menu opened
// over the box and closed, or the window minimised and restored, leave it being edited; the keyboard
// on another control of the window, directly or as the window comes back, or the box hidden while
// the window was behind, end it, once.
TEST(EditingSpan, LastsUntilThePersonLeavesTheBoxNotTheWindow)
{
    const struct {
        const char* name;
        std::function<void(Place&)> meanwhile;
        bool stillEditing;
    } cases[] = {
        { "another window, then back", [](Place& p) { p.activate(&p.other), p.activate(&p.window); }, true },
        { "a menu over the box",
            [](Place& p) {
                QMenu menu(&p.window);
                menu.addAction(u"Item"_s);
                menu.popup(p.box->mapToGlobal(QPoint(0, 0)));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, kPatientMs));
                Typist::settle();
                menu.close();
                Typist::settle();
            },
            true },
        { "minimised and restored",
            [](Place& p) {
                p.activate(&p.other);
                QHideEvent minimised;
                QSpontaneKeyEvent::setSpontaneous(&minimised);
                QApplication::instance()->notify(p.box, &minimised);
                p.activate(&p.window);
            },
            true },
        { "another control", [](Place& p) { p.elsewhere->setFocus(Qt::TabFocusReason), Typist::settle(); }, false },
        { "another control while the window was behind",
            [](Place& p) {
                p.activate(&p.other);
                p.elsewhere->setFocus(Qt::OtherFocusReason);
                p.activate(&p.window);
            },
            false },
        { "hidden while the window was behind",
            [](Place& p) {
                p.activate(&p.other);
                p.keyboard()->hide();
            },
            false },
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kindNames[k]) + ", " + c.name);
            Place place(kinds[k]);
            place.keyboard()->setFocus(Qt::MouseFocusReason);
            Typist::settle();
            ASSERT_TRUE(place.span->isEditing());
            c.meanwhile(place);
            EXPECT_EQ(place.span->isEditing(), c.stillEditing);
            const QList<bool> changes = c.stillEditing ? QList<bool> { true } : QList<bool> { true, false };
            EXPECT_EQ(place.changes, changes);
        }
    }
}

// While the box shows text it refuses, a click that gives a button the keyboard is judged before the
// editing ends: a keyboard given straight back keeps it going; one that stays away ends it once the
// event loop turns.
TEST(EditingSpan, AClickAwayFromRefusedTextIsJudgedFirst)
{
    for (const bool givenBack : { true, false }) {
        SCOPED_TRACE(givenBack ? "given back" : "not given back");
        Place place(kinds[0]);
        place.span->setHeldThroughClick([] { return true; });
        place.box->setFocus(Qt::MouseFocusReason);
        Typist::settle();
        place.elsewhere->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(place.span->isEditing()) << "ended before the press was judged";
        if (givenBack)
            place.box->setFocus(Qt::OtherFocusReason);
        Typist::settle();
        EXPECT_EQ(place.span->isEditing(), givenBack);
    }
}
