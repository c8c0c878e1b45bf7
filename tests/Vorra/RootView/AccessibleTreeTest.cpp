// Every screen, sheet and settings tab over the sample books as assistive technology reads it:
// each control that can take the focus or be acted on has a name.
#include "ShellTestSupport.h"

#include "ReportsView/ReportTabs.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"

#include <QAccessible>
#include <QDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

// A control by its role and where it sits: its class and the names of the widgets around it.
QString describe(QAccessibleInterface* node)
{
    // Gives a line such as "role 0x2b VorraButton#exportCSV < ...", enough to find a control that
    // has no name to go by.
    QStringList where;
    for (QAccessibleInterface* at = node; at && where.size() < 4; at = at->parent()) {
        // Nodes without a QObject are stepped over and do not use up one of the four places, so a
        // painted item is still placed by the widgets around it.
        if (QObject* object = at->object())
            where.append(QString::fromLatin1(object->metaObject()->className()) + u"#"_s + object->objectName());
    }
    const QString hint = node->text(QAccessible::Description);
    return u"role 0x%1 "_s.arg(int(node->role()), 0, 16) + where.join(u" < "_s)
        + (hint.isEmpty() ? QString() : u" (\""_s + hint + u"\")"_s);
}

// The showing, enabled controls under a node that take the focus or offer an action, with no name.
void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0)
{
    // The window itself, at depth 0, is read whatever its state. Below it, a hidden or offscreen
    // node is left out with everything under it.
    const QAccessible::State state = node->state();
    if (depth > 0 && (state.invisible || state.offscreen))
        return;
    QStringList actions = node->actionInterface() ? node->actionInterface()->actionNames() : QStringList();
    // Being able to take the focus is judged by the state below, so this action must not by itself
    // make a node count as a control.
    actions.removeAll(QAccessibleActionInterface::setFocusAction());
    // Scroll bars are read by their role and position; a table's cell by its text, which may be blank.
    const bool control = !state.disabled && (state.focusable || !actions.isEmpty())
        && node->role() != QAccessible::ScrollBar && node->role() != QAccessible::Cell;
    // A name of nothing but spaces counts as no name.
    if (control && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(describe(node));
    // Children are visited even when the node is disabled or already reported, since a control may
    // sit inside another.
    for (int i = 0; i < node->childCount(); ++i) {
        // An interface may return null for a child, which is then skipped.
        if (QAccessibleInterface* child = node->child(i))
            collectUnnamed(child, unnamed, depth + 1);
    }
}

// Opens the sample books in the shell and gathers findings in m_unnamed over a whole test. Each
// test checks that list once at its end, so a single run reports the unnamed controls of all the
// places it visited.
class AccessibleTreeTest : public ShellTest {
protected:
    // The base set-up comes first because m_model is used straight after it. The sample is opened
    // before root(), and settle() lets the window finish before a test reads it.
    void SetUp() override
    {
        ShellTest::SetUp();
        m_model->openSample();
        root();
        settle();
    }

    // Records the unnamed controls of a window, under what was shown.
    void check(QWidget* window, const QString& shown)
    {
        // Pending events run first, so that the tree read is that of the state just set.
        QApplication::processEvents();
        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
        for (const QString& control : std::as_const(unnamed))
            m_unnamed.append(shown + u": "_s + control);
    }

    // Gives the first match in the library's order, or nothing. Callers assert on the result, so a
    // sample without such an expense fails the test instead of leaving a case unread.
    std::optional<QUuid> expenseWhere(const std::function<bool(const Expense&)>& wanted) const
    {
        for (const Expense& expense : m_model->books().lib().expenses) {
            if (wanted(expense))
                return expense.id;
        }
        return std::nullopt;
    }

    std::optional<QUuid> documentWhere(const std::function<bool(const Document&)>& wanted) const
    {
        for (const Document& document : m_model->books().lib().documents) {
            if (wanted(document))
                return document.id;
        }
        return std::nullopt;
    }

    // Each entry begins with the name of the screen, sheet or tab it was found on.
    QStringList m_unnamed;
};

} // namespace

TEST_F(AccessibleTreeTest, EveryControlOfEveryScreenHasAName)
{
    for (Screen screen : Screens::all()) {
        m_model->screenState().setScreen(screen);
        settle();
        check(m_root.get(), Screens::title(screen));
    }

    m_model->screenState().setScreen(Screen::expenses);
    // Each predicate picks an expense of a different make-up, so that the controls particular to
    // it are read too. One expense may serve several cases.
    const QList<std::pair<QString, std::function<bool(const Expense&)>>> expenses = {
        { u"expense with a receipt"_s, [](const Expense& e) { return !e.attachments.isEmpty(); } },
        { u"mileage"_s, [](const Expense& e) { return e.kind == ExpenseKind::mileage; } },
        { u"foreign expense"_s, [](const Expense& e) { return e.currency != u"INR"_s; } },
        { u"billable expense"_s, [](const Expense& e) { return e.billable; } },
    };
    for (const auto& [shown, wanted] : expenses) {
        const std::optional<QUuid> id = expenseWhere(wanted);
        ASSERT_TRUE(id) << qPrintable(shown);
        m_model->selection().setSelectedExpense(id);
        settle();
        check(m_root.get(), shown);
    }

    m_model->screenState().setScreen(Screen::invoices);
    const QList<std::pair<QString, std::function<bool(const Document&)>>> documents = {
        { u"draft invoice"_s,
            [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::draft; } },
        { u"issued invoice"_s,
            [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::issued; } },
        { u"estimate"_s, [](const Document& d) { return d.kind == DocKind::estimate; } },
        { u"credit note"_s, [](const Document& d) { return d.kind == DocKind::creditNote; } },
    };
    for (const auto& [shown, wanted] : documents) {
        const std::optional<QUuid> id = documentWhere(wanted);
        ASSERT_TRUE(id) << qPrintable(shown);
        // Kind and filter are set before the selection, so that the list on the screen is one the
        // document belongs to.
        m_model->screenState().setDocKind(m_model->books().lib().document(id)->kind);
        m_model->screenState().setDocFilter(DocFilter::all);
        m_model->selection().setSelectedDoc(id);
        settle();
        check(m_root.get(), shown);
    }

    m_model->screenState().setScreen(Screen::clients);
    // Relies on the sample holding at least one client, as first() may not be called on an empty
    // list.
    m_model->selection().setSelectedClient(m_model->books().lib().clients.first().id);
    settle();
    check(m_root.get(), u"client"_s);

    m_model->screenState().setScreen(Screen::bank);
    // Each filter is read on its own, because only what is showing at the time is collected.
    for (BankFilter filter : { BankFilter::toMatch, BankFilter::matched, BankFilter::all }) {
        m_model->screenState().setBankFilter(filter);
        settle();
        check(m_root.get(), u"bank tab %1"_s.arg(int(filter)));
    }

    m_model->screenState().setScreen(Screen::reports);
    for (const ReportTabRow& tab : reportTabs()) {
        m_model->screenState().setReportTab(tab.id);
        settle();
        check(m_root.get(), u"report tab %1"_s.arg(int(tab.id)));
    }

    // The whole list is printed on failure, one control to a line.
    EXPECT_TRUE(m_unnamed.isEmpty()) << qPrintable(m_unnamed.join(u'\n'));
}

TEST_F(AccessibleTreeTest, EveryControlOfEverySheetAndSettingsTabHasAName)
{
    const Library& books = m_model->books().lib();
    const std::optional<QUuid> invoice
        = documentWhere([](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::issued; });
    // The payment, credit note and reminder sheets need an invoice, so the test stops here before
    // the optional is dereferenced.
    ASSERT_TRUE(invoice);
    const QList<std::pair<QString, Sheet>> sheets = {
        { u"payment"_s, Sheet::payment(*invoice) },
        { u"credit note"_s, Sheet::creditNote(*invoice) },
        { u"reminder"_s, Sheet::reminder(*invoice) },
        { u"re-bill"_s, Sheet::rebill(books.clients.first().id) },
        { u"recurring"_s, Sheet::recurring() },
        { u"exchange rates"_s, Sheet::rates() },
        { u"year-end export"_s, Sheet::exportYear() },
        { u"onboarding"_s, Sheet::onboarding() },
    };
    for (const auto& [shown, sheet] : sheets) {
        // The dialog has m_root as its parent but is owned here. It is deleted at the end of each
        // round, which takes it off its parent, so it is not deleted twice.
        std::unique_ptr<QDialog> dialog(StandardViews().sheet(sheet, *m_model, m_root.get()));
        dialog->show();
        check(dialog.get(), shown);
        // Beyond the names, the sheet itself must announce itself as a dialog.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.get())->role(), QAccessible::Dialog)
            << qPrintable(shown);
    }

    SettingsWindow settings(*m_model, {});
    settings.show();
    // Going by index up to count() takes in a newly added tab without a change here.
    for (int tab = 0; tab < settings.count(); ++tab) {
        settings.setCurrentIndex(tab);
        check(&settings, u"settings tab %1"_s.arg(tab));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&settings)->role(), QAccessible::Dialog);

    EXPECT_TRUE(m_unnamed.isEmpty()) << qPrintable(m_unnamed.join(u'\n'));
}
