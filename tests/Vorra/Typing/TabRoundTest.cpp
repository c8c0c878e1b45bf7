// The Tab key walked round every screen, sheet and settings tab of the real window, as a person
// walks it: forward from the first stop it comes back to where it started, and Shift+Tab visits the
// same stops in the opposite order. One step checked at a time cannot see a loop that never comes
// back, nor a control only one direction reaches.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "Vorra/AppModel/ModelTestSupport.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/RootView.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// More stops than any screen has: a walk that has not come back by then goes round without end.
constexpr int kMostStops = 400;

// A stop as a person hears it: what it is and its name.
QString said(QWidget* widget)
{
    if (!widget)
        return u"nothing"_s;
    QString name = widget->objectName();
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
        const QString spoken = accessible->text(QAccessible::Name);
        if (!spoken.isEmpty())
            name = spoken;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && name.isEmpty())
        name = button->text();
    return QString::fromLatin1(widget->metaObject()->className()) + u" '"_s + name + u"'"_s;
}

// A stop by its object name, or that of the field it is the box of.
QString named(QWidget* widget)
{
    if (!widget)
        return u"nothing"_s;
    if (widget->objectName().isEmpty() && widget->parentWidget())
        return widget->parentWidget()->objectName();
    return widget->objectName();
}

QString said(const QList<QWidget*>& stops)
{
    QStringList names;
    for (QWidget* stop : stops)
        names.append(said(stop));
    return names.join(u"\n  "_s);
}

} // namespace

class TabRoundTest : public DemoWindowTest {
protected:
    const Library& lib() const { return m_model->books().lib(); }

    // The stops Tab (or Shift+Tab) visits from where the keyboard is until it comes back there;
    // false when it has not come back after every stop a screen could have. Shift+Tab comes as
    // Backtab with Shift held, as the window system sends it.
    static bool walk(QWidget* window, Qt::KeyboardModifiers modifiers, QList<QWidget*>& stops)
    {
        QWidget* start = window->focusWidget();
        for (int i = 0; i < kMostStops; ++i) {
            Typist::key(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                modifiers == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            QWidget* now = window->focusWidget();
            if (now == start)
                return true;
            stops.append(now);
        }
        return false;
    }

    // Walks Tab forward from the window's first stop, then Shift+Tab, and compares the two.
    void walkRound(const QString& where, QWidget* window)
    {
        SCOPED_TRACE(where.toStdString());
        QApplication::setActiveWindow(window);
        Typist::settle();
        if (!window->focusWidget() || !window->focusWidget()->isVisible())
            Typist::key(window, Qt::Key_Tab);
        ASSERT_NE(window->focusWidget(), nullptr) << "no stop to start from";
        QWidget* start = window->focusWidget();

        QList<QWidget*> forward;
        const bool round = walk(window, Qt::NoModifier, forward);
        ASSERT_TRUE(round) << "Tab from " << str(said(start)) << " never comes back; its last stops:\n  "
                           << str(said(forward.mid(forward.size() - 12)));
        ASSERT_EQ(window->focusWidget(), start);

        QList<QWidget*> backward;
        ASSERT_TRUE(walk(window, Qt::ShiftModifier, backward))
            << "Shift+Tab from " << str(said(start)) << " never comes back";
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(str(said(backward)), str(said(forward)))
            << "Shift+Tab does not visit Tab's stops in the opposite order (" << forward.size() << " stops forward)";
    }

    void showScreen(Screen screen)
    {
        m_model->screenState().setSheet(std::nullopt);
        if (m_settings)
            m_settings->hide();
        m_model->screenState().setScreen(screen);
        QApplication::setActiveWindow(m_root.get());
        Typist::settle();
        m_root->enterScreen();
        Typist::settle();
    }

    std::optional<QUuid> firstDocument(const std::function<bool(const Document&)>& which) const
    {
        for (const Document& d : lib().documents) {
            if (which(d))
                return d.id;
        }
        return std::nullopt;
    }
};

TEST_F(TabRoundTest, TabGoesRoundEveryScreenAndBackwardsTheSameWay)
{
    showScreen(Screen::vorra);
    walkRound(u"the home screen"_s, m_root.get());

    m_model->selection().setSelectedExpense(lib().expenses.first().id);
    showScreen(Screen::expenses);
    walkRound(u"the expenses with an expense open"_s, m_root.get());

    const std::optional<QUuid> draft = firstDocument([](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::draft && !d.lines.isEmpty();
    });
    ASSERT_TRUE(draft.has_value());
    m_model->screenState().setDocKind(DocKind::invoice);
    m_model->screenState().setDocFilter(DocFilter::all);
    m_model->selection().setSelectedDoc(draft);
    showScreen(Screen::invoices);
    walkRound(u"the invoices with a draft open"_s, m_root.get());
    // A line added by the keys: the lines are made anew.
    auto* addLine = child<QAbstractButton>(m_root.get(), u"addLine"_s);
    addLine->setFocus(Qt::TabFocusReason);
    Typist::key(addLine, Qt::Key_Space);
    ASSERT_EQ(lib().document(*draft)->lines.size(), 2);
    walkRound(u"the invoices with a line added to the draft"_s, m_root.get());

    m_model->selection().setSelectedClient(lib().clients.first().id);
    showScreen(Screen::clients);
    walkRound(u"the clients with a client open"_s, m_root.get());

    showScreen(Screen::bank);
    walkRound(u"the bank"_s, m_root.get());

    showScreen(Screen::reports);
    walkRound(u"the reports"_s, m_root.get());
}

TEST_F(TabRoundTest, TabGoesRoundEverySheetAndBackwardsTheSameWay)
{
    const std::optional<QUuid> issued = firstDocument([](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s;
    });
    ASSERT_TRUE(issued.has_value());
    m_model->books().changeLib([](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
    const QList<std::pair<QString, Sheet>> sheets {
        { u"the payment sheet"_s, Sheet::payment(*issued) },
        { u"the credit note sheet"_s, Sheet::creditNote(*issued) },
        { u"the reminder sheet"_s, Sheet::reminder(*issued) },
        { u"the re-bill sheet"_s, Sheet::rebill(lib().clients.first().id) },
        { u"the recurring sheet"_s, Sheet::recurring() },
        { u"the year-end export sheet"_s, Sheet::exportYear() },
        { u"the onboarding sheet"_s, Sheet::onboarding() },
        { u"the exchange rates sheet"_s, Sheet::rates() },
    };
    for (const auto& [where, sheet] : sheets) {
        showScreen(Screen::vorra);
        walkRound(where, openSheet(sheet));
    }
}

TEST_F(TabRoundTest, TabGoesRoundEverySettingsTabAndBackwardsTheSameWay)
{
    m_settings = std::make_unique<SettingsWindow>(*m_model, SettingsWindow::Updates {});
    m_settings->show();
    for (int page = 0; page < m_settings->count(); ++page) {
        m_settings->setCurrentIndex(page);
        QApplication::setActiveWindow(m_settings.get());
        (void)QTest::qWaitForWindowActive(m_settings.get(), kPatientMs);
        Typist::settle();
        walkRound(u"the settings, tab "_s + QString::number(page + 1), m_settings.get());
    }
}

// An editor's fields come first, in reading order; the buttons that remove a record, or make one
// and leave the editor for it, after them, so that Tab and Space from a field never reach one.
TEST_F(TabRoundTest, AnEditorsFieldsComeBeforeItsButtonsThatMakeOrRemoveRecords)
{
    const auto stopsFrom = [](QWidget* window, int count) {
        QStringList names { named(window->focusWidget()) };
        for (int i = 1; i < count && window->focusWidget(); ++i) {
            Typist::key(window->focusWidget(), Qt::Key_Tab);
            names.append(named(window->focusWidget()));
        }
        return names.join(u", "_s);
    };

    // The rates sheet opens on the first rate.
    m_model->books().changeLib([](Library& l) {
        l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()), FXRate(u"EUR"_s, 96'400'000, Day::today()) };
    });
    QWidget* rates = openSheet(Sheet::rates());
    EXPECT_EQ(str(stopsFrom(rates, 8)), "rate, rate, newCode, addRate, removeRate, removeRate, primary, rate");
    m_model->screenState().setSheet(std::nullopt);

    // A line of a draft: its fields, then the button that removes it, then the next line.
    const std::optional<QUuid> draft = firstDocument([](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::draft && !d.lines.isEmpty();
    });
    ASSERT_TRUE(draft.has_value());
    m_model->books().changeLib([&draft](Library& l) {
        for (Document& d : l.documents) {
            if (d.id == *draft)
                d.lines = { Line(u"Design"_s, 1000, 500000, 1800), Line(u"Hosting"_s, 1000, 120000, 1800) };
        }
    });
    m_model->screenState().setDocKind(DocKind::invoice);
    m_model->screenState().setDocFilter(DocFilter::all);
    m_model->selection().setSelectedDoc(draft);
    showScreen(Screen::invoices);
    m_root->findChildren<QWidget*>(u"lineName"_s).first()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(str(stopsFrom(m_root.get(), 10)),
        "lineName, lineDetail, lineQuantity, lineUnit, linePrice, lineHSN, lineRate, lineDiscount, removeLine, "
        "lineName");
    // The buttons that add lines, and "New…" beside the client, which makes a client and goes to
    // it, after the last field.
    child<QWidget>(m_root.get(), u"terms"_s)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(str(stopsFrom(m_root.get(), 4)), "terms, fromCatalogue, addLine, newClient");

    // A client: the contact after the name; the buttons of the header and Delete after the fields.
    m_model->selection().setSelectedClient(lib().clients.first().id);
    showScreen(Screen::clients);
    child<QWidget>(m_root.get(), u"clientName"_s)->setFocus(Qt::TabFocusReason);
    const QStringList client = stopsFrom(m_root.get(), 40).split(u", "_s);
    const auto at = [&client](const QString& name) { return client.indexOf(name); };
    EXPECT_EQ(at(u"contact"_s), 1) << str(client.join(u", "_s));
    EXPECT_LT(at(u"archived"_s), at(u"newInvoice"_s)) << str(client.join(u", "_s));
    EXPECT_LT(at(u"newInvoice"_s), at(u"deleteClient"_s)) << str(client.join(u", "_s));
}
