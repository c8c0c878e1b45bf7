#include "ShellTestSupport.h"

#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "Theme/ThemedLabel.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

namespace {
// A sheet of the tests' own, telling which record it was made for.
class RecordSheet : public QDialog {
public:
    RecordSheet(const QUuid& id, QWidget* parent)
        : QDialog(parent)
        , record(id)
    {
    }
    QUuid record;
};

// The program's sheets, but the tests' own for a payment when asked.
class RecordViews : public StandardViews {
public:
    QDialog* sheet(const Sheet& sheet, AppModel& model, QWidget* parent) const override
    {
        if (sheet.kind == Sheet::Kind::payment)
            return new RecordSheet(sheet.record, parent);
        return StandardViews::sheet(sheet, model, parent);
    }
};

class SheetHostTest : public ShellTest {
protected:
    QDialog* open(const Sheet& sheet)
    {
        m_model->screenState().setSheet(sheet);
        settle();
        return child<SheetHost>(&root(), u"sheetHost"_s)->dialog();
    }

    std::unique_ptr<const ViewFactory> views() const override
    {
        if (recordSheets)
            return std::make_unique<RecordViews>();
        return ShellTest::views();
    }
    bool recordSheets = false;
};
} // namespace

TEST_F(SheetHostTest, EveryKindOpensAWindowModalDialogAndClosingClearsTheSheet)
{
    root();
    settle();
    const QUuid id = QUuid::createUuid();
    // Every kind the program declares, each reading what it is about of the record and the text.
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const Sheet sheet { kind, id, u"12 transactions added"_s };
        QDialog* dialog = open(sheet);
        ASSERT_NE(dialog, nullptr) << qPrintable(sheet.id());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget()->window(), root().window());
        // Escape closes without acting, and the model's sheet goes with it.
        QPointer<QDialog> closing = dialog;
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(m_model->screenState().sheet(), std::nullopt) << qPrintable(sheet.id());
        EXPECT_EQ(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, kPatientMs)); // deleted on close
    }
}

// The import's result is told in its own words, never read as markup, and the keyboard lands on
// "Done", so that Return and Space close the sheet as Escape does.
TEST_F(SheetHostTest, BankResultTellsItsTextAndItsButtonHoldsTheKeyboard)
{
    root();
    settle();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const Sheet sheet = Sheet::bankResult(u"<b>3</b> lines matched"_s);
        QDialog* dialog = open(sheet);
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, kPatientMs));
        const auto* text = child<ThemedLabel>(dialog, u"result"_s);
        EXPECT_EQ(text->text(), u"<b>3</b> lines matched"_s);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_TRUE(text->isVisible());

        auto* done = qobject_cast<QAbstractButton*>(dialog->focusWidget());
        ASSERT_NE(done, nullptr) << "the keyboard has nowhere to land";
        EXPECT_EQ(done->text(), u"Done"_s);
        const QPointer<QDialog> closing = dialog;
        QTest::keyClick(done, key);
        EXPECT_EQ(m_model->screenState().sheet(), std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, kPatientMs));
    }
}

TEST_F(SheetHostTest, TheFactoryMakesTheSheetsAndANewSheetReplacesTheOld)
{
    recordSheets = true;
    root();
    settle();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    auto* dialog = dynamic_cast<RecordSheet*>(open(Sheet::payment(first)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->record, first);

    // The same sheet again keeps the dialog; another one replaces it with a fresh one.
    EXPECT_EQ(open(Sheet::payment(first)), dialog);
    QPointer<QDialog> old = dialog;
    const QPointer<RecordSheet> replaced = dynamic_cast<RecordSheet*>(open(Sheet::payment(second)));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->record, second);
    EXPECT_EQ(m_model->screenState().sheet(), Sheet::payment(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }, kPatientMs));

    // Setting no sheet closes it.
    m_model->screenState().setSheet(std::nullopt);
    EXPECT_EQ(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
    EXPECT_TRUE(replaced.isNull() || !replaced->isVisible());
}

TEST_F(SheetHostTest, ASheetSetBeforeTheWindowOpensOnceItShows)
{
    m_model->screenState().setSheet(Sheet::onboarding());
    root();
    settle();
    ASSERT_NE(child<SheetHost>(&root(), u"sheetHost"_s)->dialog(), nullptr);
    EXPECT_TRUE(child<SheetHost>(&root(), u"sheetHost"_s)->dialog()->isVisible());
}
