#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "Books/DocumentChanges.h"
#include "Books/DocumentStatus.h"
#include "InvoicesView/DocActions.h"
#include "InvoicesView/DocEditor.h"
#include "InvoicesView/DocHeader.h"
#include "InvoicesView/DocPrinting.h"
#include "InvoicesView/DocSummary.h"
#include "Pieces/ActionsMenu.h"
#include "Pieces/VorraButton.h"
#include "Theme/PlainText.h"
#include "support/Patience.h"

#include <QBuffer>
#include <QMenu>
#include <QPdfDocument>
#include <QPrinter>
#include <QToolButton>

namespace {

QStringList titles(const QList<DocActions::Button>& buttons)
{
    QStringList out;
    for (const DocActions::Button& button : buttons)
        out.append(button.title);
    return out;
}

// The menu as it reads, separators as "—", destructive items marked with "!".
QStringList items(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions())
        out.append(action->isSeparator()
                ? u"—"_s
                : action->text() + (action->property("destructive").toBool() ? u"!"_s : u""_s));
    return out;
}

} // namespace

// The buttons and menu items for each kind, state and status, as the pane shows them.
TEST_F(InvoicesTest, ActionsAndMenuFollowKindStateAndStatus)
{
    const QList<Line> work { line(u"Work"_s, 10'000'00, 0) };
    const Document draftInvoice = draft(DocKind::invoice, 0, work);
    const Document sent = issuedInvoice(0, work, Day(2025, 6, 10));
    Document emailed = issuedInvoice(1, work, Day(2025, 6, 10));
    emailed.sentOn = Day(2025, 6, 11);
    DocumentActions::update(model(), emailed);
    const Document paid = issuedInvoice(2, work, Day(2025, 6, 10));
    model().books().changeLib([&](Library& library) {
        recordPayment(library, Payment(Day(2025, 6, 12), 10'000'00, 0, PaymentMethod::bank), paid.id);
    });
    const Document voided = issuedInvoice(0, work, Day(2025, 6, 9));
    model().books().changeLib([&](Library& library) { voidDocument(library, voided.id); });

    const Document estimate = draft(DocKind::estimate, 0, work);
    DocumentActions::issue(model(), estimate.id);
    const Document converted = draft(DocKind::estimate, 0, work);
    DocumentActions::issue(model(), converted.id);
    DocumentActions::convert(model(), converted.id);
    const Document invoiceFromEstimate = *model().books().lib().document(model().selection().selectedDoc());
    Document voidEstimate = draft(DocKind::estimate, 0, work);
    DocumentActions::issue(model(), voidEstimate.id);
    model().books().changeLib([&](Library& library) { voidDocument(library, voidEstimate.id); });

    DocumentActions::creditNote(model(), sent.id, 1'000'00, u"Discount agreed"_s);
    const Document draftCredit = *model().books().lib().document(model().selection().selectedDoc());

    const QString sentNumber = *sent.number;
    const struct {
        const char* name;
        QUuid id;
        QStringList buttons;
        QStringList menu;
    } cases[] = {
        { "draft invoice", draftInvoice.id, { u"Email…"_s, u"Issue Invoice"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"—"_s, u"Duplicate"_s, u"—"_s, u"Delete Draft!"_s } },
        { "issued invoice, not e-mailed", sent.id, { u"Email…"_s, u"Record Payment"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"Credit Note…"_s,
                u"—"_s, u"Void…!"_s } },
        { "issued invoice, e-mailed", emailed.id, { u"Remind…"_s, u"Record Payment"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"Credit Note…"_s,
                u"—"_s, u"Void…!"_s } },
        { "paid invoice", paid.id, { u"Send Again…"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"Credit Note…"_s,
                u"—"_s, u"Void…!"_s } },
        { "void invoice", voided.id, { u"Save PDF…"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"—"_s } },
        { "issued estimate", estimate.id, { u"Email…"_s, u"Make Invoice"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"Mark Accepted"_s,
                u"Mark Declined"_s, u"—"_s, u"Void…!"_s } },
        { "converted estimate", converted.id, { u"Email…"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s,
                u"Open Invoice Draft"_s, u"—"_s, u"Void…!"_s } },
        { "void estimate", voidEstimate.id, { u"Save PDF…"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"Show PDF in File Manager"_s, u"—"_s, u"Duplicate"_s, u"Mark Accepted"_s,
                u"Mark Declined"_s, u"—"_s } },
        { "draft credit note", draftCredit.id, { u"Email…"_s, u"Issue Credit Note"_s },
            { u"Save PDF…"_s, u"Print…"_s, u"—"_s, u"Open Invoice "_s + sentNumber, u"—"_s, u"Delete Draft!"_s } },
    };
    openScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = *model().books().lib().document(c.id);
        model().screenState().setDocKind(document.kind);
        model().selection().setSelectedDoc(c.id);
        settle();
        ASSERT_NE(pane(), nullptr);
        const DocStatus status = ::status(model().books().lib(), document, Day::today());
        EXPECT_EQ(titles(DocActions::buttons(model().books().lib(), document, status)), c.buttons);
        QStringList shown;
        for (VorraButton* button : docHeader()->actionButtons())
            shown.append(withoutMnemonics(button->text()));
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(items(*child<ActionsMenu>(docHeader(), u"docMenu"_s)), c.menu);
        EXPECT_EQ(docHeader()->menuButton()->accessibleName(), u"More actions"_s);
    }
    EXPECT_EQ(invoiceFromEstimate.state, DocState::draft);
}

// The buttons act on the shown document: the shortcuts, the sheets and the open item.
TEST_F(InvoicesTest, ButtonsAndShortcutsActOnTheShownDocument)
{
    const Document document = draft(DocKind::invoice, 0, { line(u"Work"_s, 10'000'00) });
    InvoicesView& screen = openScreen();
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(docHeader()->actionButtons().at(0)->toolTip(), u"Issue, then open an email with the PDF attached"_s);

    // Ctrl+Return issues the draft, which gets a fresh pane with the summary.
    // (A shortcut clicks its button as a click is shown: a moment later.)
    QTest::keyClick(screen.window(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return model().books().lib().document(document.id)->state == DocState::issued; }, kPatientMs));
    settle();
    const Document issued = *model().books().lib().document(document.id);
    ASSERT_EQ(issued.state, DocState::issued);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->findChild<DocEditor*>(), nullptr);
    EXPECT_NE(pane()->findChild<DocSummary*>(), nullptr);
    // The archived PDF was written, and the menu reveals it.
    docHeader()->perform(DocActions::Command::reveal);
    ASSERT_EQ(m_revealed.size(), 1);
    EXPECT_TRUE(m_revealed.first().endsWith(u".pdf"_s));

    // Shift+Ctrl+P opens the payment sheet while "Record Payment" shows.
    QTest::keyClick(screen.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().screenState().sheet().has_value(); }, kPatientMs));
    EXPECT_EQ(*model().screenState().sheet(), Sheet::payment(document.id));
    model().screenState().setSheet(std::nullopt);
    docHeader()->actionButtons().at(0)->click();
    EXPECT_EQ(*model().screenState().sheet(), Sheet::reminder(document.id));
    docHeader()->perform(DocActions::Command::creditNote);
    EXPECT_EQ(*model().screenState().sheet(), Sheet::creditNote(document.id));

    // Once paid, the shortcut does nothing.
    model().screenState().setSheet(std::nullopt);
    model().books().changeLib([&](Library& library) {
        recordPayment(library, Payment(Day(2025, 6, 12), DocMath::total(issued), 0, PaymentMethod::bank), issued.id);
    });
    settle();
    QTest::keyClick(screen.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(200);
    EXPECT_FALSE(model().screenState().sheet().has_value());
}

// An action folded into "More actions" while the header was narrow goes with the fold: its shortcut
// is the button's again once the header widens, not a second owner of the keys that does nothing.
TEST_F(InvoicesTest, AnActionUnfoldedLeavesItsShortcutToItsButton)
{
    const Document issued = issuedInvoice(0, { line(u"Work"_s, 10'000'00) }, Day(2025, 6, 1));
    InvoicesView& screen = openScreen();
    ASSERT_NE(pane(), nullptr);
    const auto foldedWithShortcut = [&] {
        for (const QAction* action : docHeader()->actions()) {
            if (action->objectName() == u"foldedAction"_s && !action->shortcut().isEmpty())
                return true;
        }
        return false;
    };
    // As the screen is first laid out, the header may be narrow for a moment.
    const QSize laidOut = docHeader()->size();
    docHeader()->resize(160, laidOut.height());
    ASSERT_TRUE(foldedWithShortcut()) << "Record Payment never folded";

    docHeader()->resize(laidOut);
    settle();
    EXPECT_FALSE(foldedWithShortcut());
    QTest::keyClick(screen.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().screenState().sheet().has_value(); }, kPatientMs));
    EXPECT_EQ(*model().screenState().sheet(), Sheet::payment(issued.id));
}

// "Print…" prints every page of the document's PDF through the shared printer.
TEST_F(InvoicesTest, PrintsThePDFToThePrinterChosen)
{
    QList<Line> many;
    for (int i = 0; i < 60; ++i)
        many.append(line(u"Line "_s + QString::number(i + 1), 100'00 + i));
    const Document document = draft(DocKind::invoice, 0, many);
    openScreen();
    ASSERT_NE(pane(), nullptr);

    const QString file = m_temp.filePath(u"printed.pdf"_s);
    const DocPrinting::Ask dialog = DocPrinting::ask();
    int asked = 0;
    DocPrinting::ask() = [&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(72);
        return true;
    };
    docHeader()->perform(DocActions::Command::print);
    EXPECT_EQ(asked, 1);

    QPdfDocument expected;
    QPdfDocument printed;
    QByteArray bytes = *DocumentActions::pdfData(model(), document.id);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    expected.load(&buffer);
    ASSERT_EQ(printed.load(file), QPdfDocument::Error::None);
    EXPECT_GE(expected.pageCount(), 2);
    EXPECT_EQ(printed.pageCount(), expected.pageCount());

    // A cancelled dialog prints nothing.
    QFile::remove(file);
    DocPrinting::ask() = [&](QPrinter&, QWidget*) { return false; };
    docHeader()->perform(DocActions::Command::print);
    EXPECT_FALSE(QFile::exists(file));
    DocPrinting::ask() = dialog;
}
