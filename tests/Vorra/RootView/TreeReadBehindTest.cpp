// A screen reader reads the window a step behind the program: it counts what an object holds, and
// asks for each child by its place once the program may have changed. Read so as a person goes from
// the home screen to a draft invoice, edits it with values refused and kept, and issues it, every
// object answers a place it no longer fills with nothing. A scroll area whose bar went (its screen
// left, or what it holds grown shorter) is asked for the bar's place too.

#include "ShellTestSupport.h"

#include "AppModel/DocumentActions.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "InvoicesView/DocHeader.h"
#include "InvoicesView/LineRow.h"
#include "InvoicesView/LinesEditor.h"
#include "Pieces/VorraButton.h"
#include "Theme/Theme.h"
#include "Vorra/Typing/Typist.h"
#include "support/BooksBuilder.h"
#include "support/Patience.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHash>
#include <QPointer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// How many children each object of the tree under `object` said it had, by its id.
void count(QAccessibleInterface* object, QHash<QAccessible::Id, int>& counted, int depth = 0)
{
    if (!object || !object->isValid() || depth > 60)
        return;
    const int children = object->childCount();
    counted.insert(QAccessible::uniqueId(object), children);
    for (int index = 0; index < children; ++index)
        count(object->child(index), counted, depth + 1);
}

class TreeReadBehind : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_model->books().setLib(BooksBuilder().client({ .name = u"Kavya Shetty"_s, .stateCode = u"27"_s }).build());
        Document draft
            = DocumentActions::newDocument(*m_model, DocKind::invoice, m_model->books().lib().clients.at(0).id);
        draft = *m_model->books().lib().document(draft.id);
        draft.lines = { Line(u"Editorial illustration"_s, 1000, 9'500'00, 1800) };
        DocumentActions::update(*m_model, draft);
        m_id = draft.id;
        m_model->screenState().setScreen(Screen::vorra);
        m_model->screenState().setSheet(std::nullopt);
    }

    // The box of the draft's first line, by name.
    QWidget* box(const QString& name) const
    {
        LineRow* row = child<LinesEditor>(m_root.get(), u"linesEditor"_s)->rows().first();
        if (name == u"lineQuantity"_s)
            return child<QuantityField>(row, name)->lineEdit();
        return child<MoneyField>(row, name)->lineEdit();
    }

    void retype(const QString& name, const QString& text) const
    {
        QWidget* field = box(name);
        Typist::clickInto(field);
        Typist::selectAll(field);
        if (text.isEmpty())
            Typist::key(field, Qt::Key_Backspace);
        else
            Typist::type(field, text);
    }

    // Ctrl+Return presses Issue Invoice, as a click is shown: a moment later.
    void issue()
    {
        QPointer<QAbstractButton> button;
        for (VorraButton* shown : child<DocHeader>(m_root.get(), u"docHeader"_s)->actionButtons())
            button = shown->text() == u"Issue Invoice"_s ? shown : button.data();
        ASSERT_NE(button, nullptr);
        QTest::keyClick(m_root.get(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&button] { return !button || !button->isDown(); }, kPatientMs));
    }

    QUuid m_id;
};

} // namespace

TEST_F(TreeReadBehind, EveryObjectAnswersAPlaceItNoLongerFillsWithNothing)
{
    // The smallest window, in which the home screen scrolls: its bar goes as the screen is left.
    RootView& window = root();
    window.resize(Theme::minWindow);
    QApplication::setActiveWindow(&window);
    settle();
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(top, nullptr);
    const auto tab = [] { Typist::leave(QApplication::focusWidget()); };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        { "Invoices, from the home screen",
            [&] { QTest::mouseClick(child<QWidget>(&window, u"rail.invoices"_s), Qt::LeftButton); } },
        { "the draft", [&] { m_model->selection().setSelectedDoc(m_id); } },
        { "Quantity 1.2345, Tab", [&] { retype(u"lineQuantity"_s, u"1.2345"_s), tab(); } },
        { "Quantity 0.0005, Tab", [&] { retype(u"lineQuantity"_s, u"0.0005"_s), tab(); } },
        { "Quantity 1.125, Tab", [&] { retype(u"lineQuantity"_s, u"1.125"_s), tab(); } },
        { "Price 486.0099, Tab", [&] { retype(u"linePrice"_s, u"486.0099"_s), tab(); } },
        { "Quantity emptied, Issue Invoice", [&] { retype(u"lineQuantity"_s, {}), issue(); } },
        { "Tab", tab },
        { "Price emptied, Issue Invoice", [&] { retype(u"linePrice"_s, {}), issue(); } },
        { "Price 100, Issue Invoice", [&] { retype(u"linePrice"_s, u"100"_s), issue(); } },
    };
    int scrollAreasShrunk = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QHash<QAccessible::Id, int> before;
        count(top, before);
        step.act();
        Typist::settle();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QAccessibleInterface* object = QAccessible::accessibleInterface(it.key());
            if (!object || !object->isValid())
                continue;
            const int now = object->childCount();
            if (now < it.value() && qobject_cast<QAbstractScrollArea*>(object->object()))
                ++scrollAreasShrunk;
            for (int index = now; index < it.value(); ++index)
                EXPECT_EQ(object->child(index), nullptr) << qPrintable(object->text(QAccessible::Name)) << " (role "
                                                         << object->role() << "): child " << index << " of " << now;
        }
    }
    EXPECT_EQ(m_model->books().lib().document(m_id)->state, DocState::issued);
    EXPECT_GT(scrollAreasShrunk, 0) << "no scroll area the reader counted held fewer children afterwards";
}
