#include "AppModel/DocumentActions.h"
#include "InvoicesTestSupport.h"

#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "InvoicesView/DocListModel.h"
#include "InvoicesView/DocListView.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "RootView/ScreenStack.h"
#include "RootView/StandardViews.h"
#include "Views/EmptyState.h"
#include "Vorra/ModelTester.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

QStringList listedNumbers(const DocList& list)
{
    QStringList numbers;
    const DocListModel& rows = *child<DocListModel>(&list, u"docListModel"_s);
    for (int i = 0; i < rows.rowCount(); ++i)
        numbers.append(rows.data(rows.index(i), DocListModel::NumberRole).toString());
    return numbers;
}

QStringList ids(const DocumentRows& documents)
{
    QStringList out;
    for (const Document& document : documents)
        out.append(document.id.toString());
    return out;
}

} // namespace

// Three issued invoices on different days (one overdue, one paid), two drafts and an estimate:
// the list shows the model's order (drafts first, newer first), narrows by filter and search, and
// the footer sums what the invoices listed still owe.
TEST_F(InvoicesTest, ListsInTheModelsOrderAndNarrowsByFilterAndSearch)
{
    const Document early = issuedInvoice(0, { line(u"Audit"_s, 10'000'00, 0) }, Day(2025, 4, 2));
    const Document late = issuedInvoice(1, { line(u"Brand"_s, 20'000'00, 0) }, Day(2025, 6, 10), 30);
    const Document paid = issuedInvoice(2, { line(u"Print"_s, 5'000'00, 0) }, Day(2025, 5, 20), 30);
    model().books().changeLib([&](Library& library) {
        recordPayment(library, Payment(Day(2025, 6, 1), 5'000'00, 0, PaymentMethod::upi), paid.id);
    });
    draft(DocKind::invoice, 1, { line(u"Later"_s, 1'00) });
    draft(DocKind::estimate, 0, { line(u"Quote"_s, 3'00) });
    DocumentActions::newDocument(model(), DocKind::invoice);
    model().selection().setSelectedDoc(std::nullopt);

    InvoicesView& screen = openScreen();
    DocList& list = *child<DocList>(&screen, u"docList"_s);
    checkModel(child<DocListModel>(&list, u"docListModel"_s));

    EXPECT_EQ(ids(child<DocListModel>(&list, u"docListModel"_s)->documents()), ids(model().docs()));
    EXPECT_EQ(listedNumbers(list), (QStringList { u"Draft"_s, u"Draft"_s, *late.number, *paid.number, *early.number }));
    // A row reads as one line to a screen reader, its status last; a draft, whose number is its
    // status, says "Draft" once.
    const DocListModel& rows = *child<DocListModel>(&list, u"docListModel"_s);
    const QString draftRow = rows.data(rows.index(0), Qt::AccessibleTextRole).toString();
    EXPECT_EQ(draftRow.count(u"Draft"_s), 1) << qPrintable(draftRow);
    const QString issuedRow = rows.data(rows.index(2), Qt::AccessibleTextRole).toString();
    const auto lateStatus = DocStatus(rows.data(rows.index(2), DocListModel::StatusRole).toInt());
    EXPECT_TRUE(issuedRow.contains(*late.number)) << qPrintable(issuedRow);
    EXPECT_TRUE(issuedRow.endsWith(u", "_s + title(lateStatus))) << qPrintable(issuedRow);
    // Only the two unpaid issued invoices owe: 10,000 overdue and 20,000 not yet due.
    ASSERT_TRUE(child<OwedFooter>(&list, u"owedFooter"_s)->isVisible());
    EXPECT_EQ(child<OwedFooter>(&list, u"owedFooter"_s)->amountText(), u"₹30,000.00"_s);

    const struct {
        DocFilter filter;
        QStringList numbers;
        bool footer;
    } cases[] = {
        { DocFilter::unpaid, { *late.number, *early.number }, true },
        { DocFilter::overdue, { *early.number }, true },
        { DocFilter::paid, { *paid.number }, false },
        { DocFilter::drafts, { u"Draft"_s, u"Draft"_s }, false },
    };
    for (const auto& c : cases) {
        child<SegmentPicker>(&list, u"docFilters"_s)->segment(int(DocFilters::all().indexOf(c.filter)))->click();
        settle();
        EXPECT_EQ(model().screenState().docFilter(), c.filter);
        EXPECT_EQ(listedNumbers(list), c.numbers) << qPrintable(DocFilters::title(c.filter));
        EXPECT_EQ(child<OwedFooter>(&list, u"owedFooter"_s)->isVisible(), c.footer)
            << qPrintable(DocFilters::title(c.filter));
    }

    child<SegmentPicker>(&list, u"docFilters"_s)->segment(0)->click();
    QTest::keyClicks(child<SearchField>(&list, u"docSearch"_s)->lineEdit(), u"  ACME "_s);
    settle();
    EXPECT_EQ(model().screenState().docSearch(), u"  ACME "_s);
    EXPECT_EQ(listedNumbers(list), (QStringList { u"Draft"_s, *late.number }));
    EXPECT_EQ(child<OwedFooter>(&list, u"owedFooter"_s)->amountText(), u"₹20,000.00"_s);

    child<SearchField>(&list, u"docSearch"_s)->lineEdit()->clear();
    QTest::keyClicks(child<SearchField>(&list, u"docSearch"_s)->lineEdit(), u"nothing like it"_s);
    settle();
    EXPECT_FALSE(list.view()->isVisible());
    EXPECT_TRUE(child<ThemedLabel>(&list, u"docListEmpty"_s)->isVisible());
    EXPECT_FALSE(child<OwedFooter>(&list, u"owedFooter"_s)->isVisible());
    // The empty state still says there are invoices to pick.
    EXPECT_NE(child<EmptyState>(&screen, u"invoicesEmpty"_s)->findChild<QLabel*>(), nullptr);
    QStringList texts;
    for (QLabel* label : child<EmptyState>(&screen, u"invoicesEmpty"_s)->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"Pick one on the left"_s));
}

// Each kind's column and empty state, and what switching kinds does.
TEST_F(InvoicesTest, KindsShowTheirOwnControlsAndEmptyStates)
{
    issuedInvoice(0, { line(u"Audit"_s, 10'000'00) }, Day(2025, 6, 1));
    InvoicesView& screen = openScreen();
    DocList& list = *child<DocList>(&screen, u"docList"_s);
    model().screenState().setDocFilter(DocFilter::paid);
    model().selection().setSelectedDoc(model().books().lib().documents.first().id);
    settle();

    const struct {
        DocKind kind;
        bool plus;
        bool filter;
        QString title;
        QString message;
        std::optional<QString> button;
    } cases[] = {
        { DocKind::estimate, true, false, u"No estimates yet"_s,
            u"Vorra numbers estimates when you issue them, so drafts never leave gaps in the series."_s,
            u"New Estimate"_s },
        { DocKind::creditNote, false, false, u"No credit notes yet"_s,
            u"Credit notes are made from an issued invoice: open it and choose Credit Note."_s, std::nullopt },
        { DocKind::invoice, true, true, u"Pick one on the left"_s,
            u"Vorra numbers invoices when you issue them, so drafts never leave gaps in the series."_s,
            u"New Invoice"_s },
    };
    for (const auto& c : cases) {
        child<SegmentPicker>(&list, u"docKinds"_s)->segment(int(allCases<DocKind>().indexOf(c.kind)))->click();
        settle();
        EXPECT_EQ(model().screenState().docKind(), c.kind);
        EXPECT_EQ(model().screenState().docFilter(), DocFilter::all);
        EXPECT_FALSE(model().selection().selectedDoc().has_value());
        EXPECT_EQ(child<VorraButton>(&list, u"newDocument"_s)->isVisible(), c.plus);
        EXPECT_EQ(child<SegmentPicker>(&list, u"docFilters"_s)->isVisible(), c.filter);
        QStringList texts;
        for (QLabel* label : child<EmptyState>(&screen, u"invoicesEmpty"_s)->findChildren<QLabel*>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains(c.title)) << qPrintable(texts.join(u" | "_s));
        EXPECT_TRUE(texts.contains(c.message)) << qPrintable(texts.join(u" | "_s));
        EXPECT_EQ(child<EmptyState>(&screen, u"invoicesEmpty"_s)->button() != nullptr, c.button.has_value());
        if (c.button) {
            EXPECT_EQ(child<EmptyState>(&screen, u"invoicesEmpty"_s)->button()->text(), *c.button);
            EXPECT_EQ(child<VorraButton>(&list, u"newDocument"_s)->accessibleName(), *c.button);
        }
    }

    // Clicking the kind already shown resets the filter and the selection too.
    model().screenState().setDocFilter(DocFilter::drafts);
    model().selection().setSelectedDoc(model().books().lib().documents.first().id);
    child<SegmentPicker>(&list, u"docKinds"_s)->segment(0)->click();
    EXPECT_EQ(model().screenState().docFilter(), DocFilter::all);
    EXPECT_FALSE(model().selection().selectedDoc().has_value());

    // The empty state's button makes a draft of the kind and opens it.
    child<SegmentPicker>(&list, u"docKinds"_s)->segment(1)->click();
    settle();
    child<EmptyState>(&screen, u"invoicesEmpty"_s)->button()->click();
    settle();
    ASSERT_NE(pane(), nullptr);
    const std::optional<Document> made = model().books().lib().document(model().selection().selectedDoc());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind, DocKind::estimate);
}

// The arrow keys, Page Up and Page Down, Home and End move the model's selection through the list
// as shown, never past either end.
TEST_F(InvoicesTest, ArrowKeysMoveTheSelectionWithoutWrapping)
{
    for (int i = 0; i < 3; ++i)
        issuedInvoice(i, { line(u"Work"_s, 1'000'00) }, Day(2025, 6, 1 + i));
    InvoicesView& screen = openScreen();
    DocList& list = *child<DocList>(&screen, u"docList"_s);
    const DocumentRows shown = child<DocListModel>(&list, u"docListModel"_s)->documents();
    ASSERT_EQ(shown.size(), 3);
    DocListView* rows = list.view();

    // A click selects and gives the rows the focus.
    const QRect second = rows->visualRect(child<DocListModel>(&list, u"docListModel"_s)->index(1));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, second.center());
    settle();
    EXPECT_EQ(model().selection().selectedDoc(), shown.at(1).id);
    EXPECT_TRUE(rows->hasFocus());
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->id(), shown.at(1).id);

    const struct {
        std::optional<int> from;
        Qt::Key key;
        int to;
    } cases[] = {
        { std::nullopt, Qt::Key_Down, 0 },
        { std::nullopt, Qt::Key_Up, 0 },
        { 0, Qt::Key_Down, 1 },
        { 2, Qt::Key_Down, 2 },
        { 0, Qt::Key_Up, 0 },
        { 2, Qt::Key_Up, 1 },
        { 0, Qt::Key_End, 2 },
        { 2, Qt::Key_Home, 0 },
        { 0, Qt::Key_PageDown, 2 },
        { 2, Qt::Key_PageUp, 0 },
    };
    for (const auto& c : cases) {
        model().selection().setSelectedDoc(c.from ? std::optional<QUuid>(shown.at(*c.from).id) : std::nullopt);
        settle();
        rows->setFocus();
        QTest::keyClick(rows, c.key);
        EXPECT_EQ(model().selection().selectedDoc(), shown.at(c.to).id);
    }

    // A selection hidden by the search stays shown at the right; a key then takes the first row.
    // (Newest first: the rows are the invoices of clients 2, 1 and 0.)
    model().selection().setSelectedDoc(shown.at(2).id);
    model().screenState().setDocSearch(client(1).name);
    settle();
    ASSERT_EQ(child<DocListModel>(&list, u"docListModel"_s)->documents().size(), 1);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->id(), shown.at(2).id);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(model().selection().selectedDoc(), shown.at(1).id);
}

// The selected row is shown whole however it came to be chosen: before the screen was first shown,
// by the model while it shows (a link, a new document), and through the window being made smaller.
TEST_F(InvoicesTest, TheSelectedRowIsShownWhole)
{
    for (int i = 0; i < 16; ++i)
        issuedInvoice(i % 3, { line(u"Work"_s, 1'000'00) }, Day(2025, 6, 1).addingDays(-i));
    const DocumentRows shown = model().docs();
    ASSERT_EQ(shown.size(), 16);
    model().selection().setSelectedDoc(shown.last().id);
    InvoicesView& screen = openScreen();
    DocList& list = *child<DocList>(&screen, u"docList"_s);
    const DocListModel& rows = *child<DocListModel>(&list, u"docListModel"_s);
    const auto wholly = [&] {
        const QRect row = list.view()->visualRect(rows.index(rows.rowOf(model().selection().selectedDoc())));
        return row.top() >= 0 && row.bottom() < list.view()->viewport()->height();
    };
    EXPECT_TRUE(wholly()) << "chosen before the screen showed";

    model().selection().setSelectedDoc(shown.first().id);
    settle();
    EXPECT_TRUE(wholly()) << "chosen at the top";
    model().selection().setSelectedDoc(shown.at(11).id);
    settle();
    EXPECT_TRUE(wholly()) << "chosen below the fold";
    model().selection().setSelectedDoc(shown.last().id);
    settle();
    m_window->resize(1124, 420);
    settle();
    EXPECT_TRUE(wholly()) << "the window made smaller";
}

// The rows follow the books: an edit of a draft's lines redraws its row in place, an edit that
// moves or hides a row reorders the list, and a payment on an issued invoice changes what is owed.
TEST_F(InvoicesTest, RowsFollowEditsOfTheBooks)
{
    const Document issued = issuedInvoice(1, { line(u"Audit"_s, 10'000'00, 0) }, Day(2025, 6, 1));
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 100'00, 0) });
    InvoicesView& screen = openScreen();
    DocListModel& rows = *child<DocListModel>(&screen, u"docListModel"_s);
    checkModel(&rows);
    const auto totalOf
        = [&](const QUuid& id) { return rows.data(rows.index(rows.rowOf(id)), DocListModel::TotalRole).toString(); };
    ASSERT_EQ(rows.rowOf(document.id), 0);
    EXPECT_EQ(totalOf(document.id), u"₹100.00"_s);

    Document edited = *model().books().lib().document(document.id);
    edited.lines.first().priceMinor = 250'00;
    DocumentActions::update(model(), edited);
    settle();
    EXPECT_EQ(totalOf(document.id), u"₹250.00"_s);
    EXPECT_EQ(child<OwedFooter>(child<DocList>(&screen, u"docList"_s), u"owedFooter"_s)->amountText(), u"₹10,000.00"_s);

    // Matching the search no more hides it; its client's new name shows.
    model().screenState().setDocSearch(u"nandi"_s);
    settle();
    ASSERT_EQ(rows.rowCount(), 1);
    model().books().changeLib([](Library& library) { library.clients[0].name = u"Nandi Foods & Co"_s; });
    settle();
    EXPECT_EQ(rows.data(rows.index(0), DocListModel::PartyRole).toString(), u"Nandi Foods & Co"_s);
    edited = *model().books().lib().document(document.id);
    edited.clientID = client(2).id;
    DocumentActions::update(model(), edited);
    settle();
    EXPECT_EQ(rows.rowCount(), 0);
    model().screenState().setDocSearch(QString());
    settle();
    ASSERT_EQ(rows.rowCount(), 2);

    model().books().changeLib([&](Library& library) {
        recordPayment(library, Payment(Day(2025, 6, 5), 4'000'00, 0, PaymentMethod::upi), issued.id);
    });
    settle();
    EXPECT_EQ(child<OwedFooter>(child<DocList>(&screen, u"docList"_s), u"owedFooter"_s)->amountText(), u"₹6,000.00"_s);
    DocumentActions::deleteDraft(model(), document.id);
    settle();
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.rowOf(issued.id), 0);
}

// The selected row's fill and coin outline, and the brick bar of an overdue invoice, in both looks.
TEST_F(InvoicesTest, RowsDrawSelectionAndOverdueMarks)
{
    const Document overdue = issuedInvoice(0, { line(u"Audit"_s, 10'000'00) }, Day(2025, 4, 2));
    const Document sent = issuedInvoice(1, { line(u"Brand"_s, 20'000'00) }, Day(2025, 6, 10), 30);
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        model().selection().setSelectedDoc(sent.id);
        InvoicesView& screen = openScreen(appearance);
        DocListView* rows = child<DocList>(&screen, u"docList"_s)->view();
        DocListModel& list = *child<DocListModel>(&screen, u"docListModel"_s);
        const QRect selected = rows->visualRect(list.index(list.rowOf(sent.id)));
        const QRect late = rows->visualRect(list.index(list.rowOf(overdue.id)));
        QWidget* viewport = rows->viewport();
        const auto color = [&](Theme::ColorName name) { return Theme::color(name, appearance); };
        // The outline runs along the top edge of the selected row, inset 12 from the list's side.
        EXPECT_COLOR(pixelAt(viewport, QPoint(selected.center().x(), selected.top())), color(Theme::coin));
        EXPECT_COLOR(pixelAt(viewport, QPoint(selected.center().x(), selected.top() + 5)), color(Theme::panel));
        EXPECT_COLOR(pixelAt(viewport, QPoint(late.left() + 13, late.center().y())), color(Theme::brick));
        EXPECT_COLOR(pixelAt(viewport, QPoint(late.left() + 30, late.top() + 3)), color(Theme::paper));
        EXPECT_COLOR(pixelAt(viewport, QPoint(2, selected.center().y())), color(Theme::paper));
    }
}

// In the window the screen stack makes the invoices screen; while another screen shows it does no
// work, and it catches up with what changed when it is shown again.
TEST_F(InvoicesTest, WindowShowsTheScreenAndItCatchesUpWhenShownAgain)
{
    const Document issued = issuedInvoice(1, { line(u"Audit"_s, 10'000'00, 0) }, Day(2025, 6, 1));
    const Document document = draft(DocKind::invoice, 0, { line(u"Design"_s, 100'00, 0) });
    model().selection().setSelectedDoc(std::nullopt);
    model().screenState().setScreen(Screen::invoices);
    TestWindow window;
    const StandardViews views;
    auto* stack = window.add(new ScreenStack(model(), views));
    window.resize(1124, 820);
    window.open();
    auto* screen = qobject_cast<InvoicesView*>(stack->current());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(child<DocListModel>(screen, u"docListModel"_s)->rowCount(), 2);

    model().screenState().setScreen(Screen::clients);
    QApplication::processEvents();
    ASSERT_FALSE(screen->isVisible());
    model().books().changeLib([](Library& library) { library.clients[0].name = u"Nandi Foods & Co"_s; });
    model().selection().setSelectedDoc(issued.id);
    QApplication::processEvents();
    DocListModel& rows = *child<DocListModel>(screen, u"docListModel"_s);
    EXPECT_EQ(rows.data(rows.index(rows.rowOf(document.id)), DocListModel::PartyRole).toString(), u"Nandi Foods"_s);
    EXPECT_EQ(childOrNull<DocDetail>(screen, u"docDetail"_s), nullptr);

    model().screenState().setScreen(Screen::invoices);
    QApplication::processEvents();
    EXPECT_EQ(stack->current(), screen);
    EXPECT_EQ(
        rows.data(rows.index(rows.rowOf(document.id)), DocListModel::PartyRole).toString(), u"Nandi Foods & Co"_s);
    ASSERT_NE(childOrNull<DocDetail>(screen, u"docDetail"_s), nullptr);
    EXPECT_EQ(childOrNull<DocDetail>(screen, u"docDetail"_s)->id(), issued.id);
}
