#pragma once

#include "VorraApp/AppDelegate.h"
#include "VorraApp/MainWindow.h"

#include "Vorra/AppModel/ModelTestSupport.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A delegate over a model of its own, with the kit, the modes and the end of the event loop
// replaced by recorders.
class DelegateTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        QSettings().remove(MainWindow::frameKey());
        makeDelegate();
    }

    // A fresh delegate over the same model, as a new run of the program would make.
    void makeDelegate()
    {
        m_delegate.reset();
        m_delegate = std::make_unique<AppDelegate>(*m_model);
        m_delegate->startKit = [this](const QList<QColor>& brand) {
            m_calls.append(u"kit"_s);
            m_brand = brand;
        };
        m_delegate->installHooks = [this](AppModel&) { m_calls.append(u"hooks"_s); };
        m_delegate->runSnapshot = [this](const QString& folder) { m_calls.append(u"snapshot:"_s + folder); };
        m_delegate->runSelfTest = [this] { m_calls.append(u"selftest"_s); };
        m_delegate->quitApplication = [this] { ++m_quits; };
        m_delegate->makeCheckForUpdatesAction
            = [](QObject* parent) { return new QAction(u"Check for Updates…"_s, parent); };
        m_delegate->settingsUpdates = [] { return SettingsWindow::Updates {}; };
    }

    void TearDown() override
    {
        m_delegate.reset();
        ModelTest::TearDown();
    }

    static QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> variables = {})
    {
        QProcessEnvironment made;
        for (const auto& [name, value] : variables)
            made.insert(name, value);
        return made;
    }

    // Launches normally and waits until the books are in (they are read while the window is drawn).
    void launchAndWait(const QProcessEnvironment& variables = {})
    {
        m_delegate->launch(variables);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_delegate->isLaunched(); }, kPatientMs));
        QApplication::processEvents();
    }

    // Launches normally over a library that exists (so no onboarding sheet opens).
    MainWindow& launchNormally()
    {
        LibraryStore(libraryPath()).save(Library());
        launchAndWait();
        return *m_delegate->window();
    }

    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_calls;
    QList<QColor> m_brand;
    int m_quits = 0;
};
