#pragma once

#include "OpenWindows.h"
#include "Typist.h"

#include "Vorra/AppModel/ModelTestSupport.h"

#include "AppModel/AppModel.h"
#include "AppModel/BankSuggestions.h"
#include "BankView/BankView.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/RootView.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QDialog>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The real window over the demo books, shown and active as a person finds it, with room for the
// settings window beside it: what the tests that type and Tab through the program start from.
class DemoWindowTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        m_model->load();
        m_model->screenState().setSheet(std::nullopt);
        prepare();
        m_root = std::make_unique<RootView>(*m_model, std::make_unique<StandardViews>());
        m_root->resize(1320, 820);
        m_root->show();
        QApplication::setActiveWindow(m_root.get());
        (void)QTest::qWaitForWindowActive(m_root.get(), kPatientMs);
    }

    void TearDown() override
    {
        m_model->screenState().setSheet(std::nullopt);
        Typist::settle();
        m_settings.reset();
        m_root.reset();
        ModelTest::TearDown();
    }

    // What a test sets on the model once the books are read, before the window is made.
    virtual void prepare() { }

public:
    // Closes what the last case opened (a menu, a sheet, the settings), so that the next starts as a
    // person finds the window.
    void reset()
    {
        Typist::closePopups();
        m_model->screenState().setSheet(std::nullopt);
        if (m_settings)
            m_settings->hide();
        QApplication::setActiveWindow(m_root.get());
        Typist::settle();
    }

    // The model's sheet, shown and active as it opens: the keyboard is wherever the sheet put it.
    QWidget* openSheet(const Sheet& sheet)
    {
        QDialog* dialog = OpenWindows::sheet(*m_model, m_root.get(), sheet);
        EXPECT_NE(dialog, nullptr);
        return dialog ? static_cast<QWidget*>(dialog) : m_root.get();
    }

    // The settings window (without the self-update's tab) on a page, shown and active.
    QWidget* openSettings(int page) { return OpenWindows::settings(*m_model, m_settings, page); }

    // Waits until the bank screen's match suggestions are in: the index they are asked of is made
    // on a worker of its own, however long a busy machine takes.
    void waitForSuggestions()
    {
        const auto* view = m_root->findChild<BankView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->suggestions().waiting(); }, kPatientMs));
        Typist::settle();
    }

    // An issued invoice in rupees, with whatever was paid on it taken off.
    QUuid unpaidInvoice()
    {
        for (const Document& d : m_model->books().lib().documents) {
            if (d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s) {
                const QUuid id = d.id;
                m_model->books().changeLib([&id](Library& l) {
                    for (Document& doc : l.documents) {
                        if (doc.id == id)
                            doc.payments.clear();
                    }
                });
                return id;
            }
        }
        ADD_FAILURE() << "no issued invoice in rupees";
        return {};
    }

    std::unique_ptr<RootView> m_root;
    std::unique_ptr<SettingsWindow> m_settings;
};
