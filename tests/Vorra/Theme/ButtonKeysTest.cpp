#include "Theme/LinkButton.h"
#include "Theme/SymbolButton.h"
#include "Theme/Typo.h"
#include "Theme/VorraButton.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// A focused button of the window is pressed by Space, Return and Enter alike, once for a key held
// down; in a sheet, Return and Enter are the primary button's wherever the keyboard is, so a focused
// secondary button lets them pass.
TEST(ButtonKeys, ReturnAndEnterPressAFocusedButtonOutsideSheets)
{
    const QList<std::pair<QString, std::function<QAbstractButton*()>>> buttons {
        { u"link"_s, [] { return new LinkButton(u"Use that state"_s, Theme::Typo::small(), Theme::tin); } },
        { u"text"_s,
            [] {
                // As every button of a sheet but its primary one.
                auto* button = new VorraButton(VorraButton::Kind::secondary, u"New Invoice"_s);
                button->setAutoDefault(false);
                return button;
            } },
        { u"symbol"_s, [] { return new SymbolButton(u"trash"_s, 13, Theme::ink3); } },
    };
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys { { Qt::Key_Space, Qt::NoModifier },
        { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier } };
    for (const auto& [kind, make] : buttons) {
        for (const auto& [key, modifiers] : keys) {
            for (const bool inSheet : { false, true }) {
                SCOPED_TRACE(qPrintable(kind + u" "_s + QString::number(key) + (inSheet ? u" sheet"_s : u""_s)));
                std::unique_ptr<QWidget> window;
                if (inSheet)
                    window = std::make_unique<QDialog>();
                else
                    window = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(window.get());
                QAbstractButton* button = make();
                column->addWidget(button);
                QSignalSpy clicks(button, &QAbstractButton::clicked);
                window->show();
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kPatientMs));
                button->setFocus(Qt::TabFocusReason);
                // The key held down: one press, the presses it repeats, one release.
                const QString text = key == Qt::Key_Space ? u" "_s : u"\r"_s;
                for (int repeat = 0; repeat < 4; ++repeat) {
                    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat > 0);
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                }
                QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
                QApplication::sendEvent(QApplication::focusWidget(), &release);
                QApplication::processEvents();
                EXPECT_EQ(clicks.count(), key == Qt::Key_Space || !inSheet ? 1 : 0);
            }
        }
    }
}
