#pragma once

#include "AppModel/AppModel.h"
#include "SettingsView/SettingsWindow.h"
#include "Vorra/WidgetTesting.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A model over a library folder in a fresh temporary folder, with time moved by hand, and a window
// of one appearance to put a settings page or section in.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        QSettings().remove(QStringLiteral("libraryPath"));
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(libraryPath(), m_scheduler);
        m_model->setLocaleForNewBooks(QLocale(QLocale::English, QLocale::India));
    }

    void TearDown() override
    {
        m_window.reset();
        m_settings.reset();
        QSettings().remove(QStringLiteral("libraryPath"));
    }

    QString libraryPath() const { return m_temp.filePath(QStringLiteral("Library")); }
    QString tempPath(const QString& name) const { return m_temp.filePath(name); }

    // Reads the books of the library folder (new ones when it holds none), so that edits are saved.
    void loadLibrary() { m_model->load(); }

    // Puts a widget in a shown window and lets it draw.
    template <typename W>
    W* show(W* widget, Theme::Appearance appearance = Theme::Appearance::light)
    {
        m_window = std::make_unique<TestWindow>(appearance);
        m_window->resize(600, 700);
        m_window->add(widget);
        m_window->open();
        return widget;
    }

    // The settings window over the model, shown in one appearance on the given page.
    SettingsWindow* openSettings(int page = 0, Theme::Appearance appearance = Theme::Appearance::light)
    {
        m_settings = std::make_unique<SettingsWindow>(*m_model);
        Theme::forceAppearance(m_settings.get(), appearance);
        m_settings->setCurrentIndex(page);
        m_settings->show();
        QApplication::setActiveWindow(m_settings.get());
        (void)QTest::qWaitForWindowActive(m_settings.get(), kPatientMs);
        settle();
        return m_settings.get();
    }

    // Lets the views redraw from the model, as they do once per turn of the event loop.
    static void settle() { QApplication::processEvents(); }

    template <typename W = QWidget>
    W* find(const QString& name) const
    {
        QWidget* root = m_settings ? static_cast<QWidget*>(m_settings.get()) : m_window.get();
        W* found = root->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    // Waits on the event loop until a background write, if any, has finished.
    void waitForSave()
    {
        if (!m_model->saveInFlight())
            return;
        QSignalSpy finished(&m_model->books(), &OpenBooks::saveFinished);
        ASSERT_TRUE(finished.wait(kPatientMs));
    }

    const Business& business() const { return m_model->books().lib().business; }
    void changeBusiness(const std::function<void(Business&)>& change)
    {
        m_model->books().changeLib([&](Library& library) { change(library.business); });
        settle();
    }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<SettingsWindow> m_settings;
};

// The settings window's pages, in order.
enum SettingsPageIndex { businessPage, taxPage, invoicesPage, expensesPage, libraryPage, updatesPage };

// Types into a box as a user would, one key at a time into the focused box; letters beyond ASCII
// come as key events that carry only their text.
inline void typeText(QWidget* box, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

inline void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    typeText(box, text);
}
