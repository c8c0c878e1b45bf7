#pragma once

#include "AppModel/AppModel.h"
#include "Pieces/ThemedLabel.h"
#include "Sheets/SheetDialog.h"
#include "Sheets/SheetFrame.h"
#include "Vorra/WidgetTesting.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Sheets over a real model on a library folder of its own, opened over a window of the given
// appearance as the sheet host opens them. Time is driven by hand, so no save runs on its own.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_scheduler = std::make_shared<ManualScheduler>();
        m_model = std::make_unique<AppModel>(m_temp.filePath(QStringLiteral("Library")), m_scheduler);
        m_model->load();
        m_model->screenState().setSheet(std::nullopt);
    }

    void TearDown() override
    {
        if (m_sheet)
            delete m_sheet.data();
        m_window.reset();
        m_model.reset();
    }

    AppModel& model() { return *m_model; }

    // Opens the sheet's dialog over a window, as the model's open sheet, and waits until it shows.
    template <typename Dialog>
    Dialog* open(const Sheet& sheet, Theme::Appearance appearance = Theme::Appearance::light)
    {
        m_window = std::make_unique<TestWindow>(appearance);
        m_window->resize(900, 700);
        m_window->open();
        m_model->screenState().setSheet(sheet);
        auto* dialog = new Dialog(*m_model, sheet, m_window.get());
        m_sheet = dialog;
        dialog->open();
        (void)QTest::qWaitForWindowExposed(dialog, kPatientMs);
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        return dialog;
    }

    // Lets queued redraws and deferred deletions run.
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Whether the sheet is gone: closed and deleted.
    bool closed()
    {
        settle();
        return m_sheet.isNull();
    }

    static void press(QWidget* dialog, Qt::Key key)
    {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
        settle();
    }

    // A named child of the open sheet, or of another widget.
    template <typename W>
    W* child(const QString& name) const
    {
        return ::child<W>(m_sheet.data(), name);
    }
    template <typename W>
    static W* child(const QObject* root, const QString& name)
    {
        return ::child<W>(root, name);
    }

    QString subtitle() const { return child<ThemedLabel>(QStringLiteral("sheetSubtitle"))->text(); }
    QString title() const { return child<ThemedLabel>(QStringLiteral("sheetTitle"))->text(); }

    QTemporaryDir m_temp;
    std::shared_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<TestWindow> m_window;
    QPointer<QDialog> m_sheet;
};
