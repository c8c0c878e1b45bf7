// A double-click, as many people click every button, on the buttons of the real window over the
// demo books: a button that makes a record makes one, and a row's remove button removes one row,
// not the row that moves under the pointer after it.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/Screen.h"

#include <QAbstractButton>

#include <functional>

namespace {

class DoubleClickTest : public DemoWindowTest {
public:
    void prepare() override { m_model->screenState().setShowPreview(false); }

    const Library& lib() const { return m_model->books().lib(); }

    void show(Screen screen)
    {
        reset();
        m_model->screenState().setScreen(screen);
        Typist::settle();
    }

    // A draft invoice of two lines, open.
    void draft()
    {
        show(Screen::invoices);
        DocumentActions::newDocument(*m_model, DocKind::invoice, lib().clients.first().id);
        m_draft = *m_model->selection().selectedDoc();
        Document made = *lib().document(m_draft);
        made.lines = { Line(u"Design"_s, 1000, 500000, 1800), Line(u"Hosting"_s, 1000, 120000, 1800) };
        DocumentActions::update(*m_model, made);
        Typist::settle();
    }

    void client()
    {
        show(Screen::clients);
        m_model->selection().setSelectedClient(lib().clients.first().id);
        Typist::settle();
    }

    qsizetype lines() const { return lib().document(m_draft).value_or(Document()).lines.size(); }

    // Double-clicks the middle of the button as the window system sends it: a press and a release,
    // then a second press as a double-click and its release, each to whatever the window shows
    // under the pointer by then (the window turns between the clicks).
    static void doubleClick(QAbstractButton* button)
    {
        QWidget* window = button->window();
        const QPoint at = button->mapTo(window, button->rect().center());
        const auto under = [window, at] {
            QWidget* widget = window->childAt(at);
            return widget ? widget : window;
        };
        QWidget* first = under();
        QTest::mousePress(first, Qt::LeftButton, {}, first->mapFrom(window, at));
        QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFrom(window, at));
        Typist::settle();
        QWidget* second = under();
        QTest::mouseDClick(second, Qt::LeftButton, {}, second->mapFrom(window, at));
        second = under();
        QTest::mouseRelease(second, Qt::LeftButton, {}, second->mapFrom(window, at));
        Typist::settle();
    }

    QUuid m_draft;
};

} // namespace

TEST_F(DoubleClickTest, AButtonDoubleClickedPressesOnce)
{
    using T = DoubleClickTest;
    const struct {
        QString where;
        std::function<void(T&)> open;
        QString button;
        std::function<qsizetype(const T&)> count;
        qsizetype more;
    } cases[] = {
        { u"Expenses, New expense"_s, [](T& t) { t.show(Screen::expenses); }, u"newExpense"_s,
            [](const T& t) { return t.lib().expenses.size(); }, 1 },
        { u"a draft, Line"_s, [](T& t) { t.draft(); }, u"addLine"_s, [](const T& t) { return t.lines(); }, 1 },
        { u"a draft, a line's remove button"_s, [](T& t) { t.draft(); }, u"removeLine"_s,
            [](const T& t) { return t.lines(); }, -1 },
        { u"a client, Project"_s, [](T& t) { t.client(); }, u"addProject"_s,
            [](const T& t) { return t.lib().projects.size(); }, 1 },
        { u"a client, New Invoice"_s, [](T& t) { t.client(); }, u"newInvoice"_s,
            [](const T& t) { return t.lib().documents.size(); }, 1 },
        { u"home, Expense"_s, [](T& t) { t.show(Screen::vorra); }, u"newExpense"_s,
            [](const T& t) { return t.lib().expenses.size(); }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        c.open(*this);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : m_root->findChildren<QAbstractButton*>(c.button)) {
            if (candidate->isVisible()) {
                button = candidate;
                break;
            }
        }
        ASSERT_NE(button, nullptr) << str(c.button);
        const qsizetype before = c.count(*this);
        doubleClick(button);
        EXPECT_EQ(c.count(*this), before + c.more);
    }
}
