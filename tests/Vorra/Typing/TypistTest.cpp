// The typist itself on a machine too busy to keep up: what it does must still be what a person can
// do, or a test reads a state no person meets.

#include "Typist.h"

#include "Vorra/WidgetTesting.h"

#include "Fields/PullDown.h"
#include "Theme/Typo.h"

#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Longer than the typist waits between two looks for an open menu: the menu's own event loop first
// turns with a look already due, as on a starved machine.
constexpr unsigned long kSlowOpeningMs = 40;
} // namespace

// An item chosen from a menu that was slow to open leaves the keyboard in the box the menu was
// opened from, in a window still active, as it does for a person.
TEST(Typist, ChoosingFromAMenuSlowToOpenGivesTheKeyboardBack)
{
    TestWindow window;
    auto* box = window.add(new QLineEdit);
    auto* button = window.add(new PullDown(Theme::Typo::small()));
    button->setText(u"Deducted at"_s);
    auto* menu = new QMenu(button);
    QString chosen;
    for (const QString& item : { u"2%"_s, u"10%"_s })
        menu->addAction(item, [&chosen, item] { chosen = item; });
    QObject::connect(menu, &QMenu::aboutToShow, [] { QThread::msleep(kSlowOpeningMs); });
    button->setMenu(menu);
    window.open();

    for (const QString& item : { u"10%"_s, u"2%"_s }) {
        SCOPED_TRACE(item.toStdString());
        Typist::clickInto(box);
        ASSERT_TRUE(box->hasFocus());
        Typist::choose(button, item);
        EXPECT_EQ(chosen, item);
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_TRUE(box->hasFocus());
    }
}
