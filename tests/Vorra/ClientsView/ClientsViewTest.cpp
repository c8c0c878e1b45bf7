/*
 * Checks the Clients screen in two layers. The ClientListsTest cases call the search, second-line
 * and monogram functions directly on a hand-built Library, with no window. The ClientsScreenTest
 * cases open a ClientsView on a model, act through clicks, keys or model calls, then read both the
 * stored books and the widgets. Changes made in the model reach the widgets through refreshNow, so
 * a test calls it between a change and a look at the screen. Helpers look widgets up by object
 * name, which ties these tests to the names set in the views.
 */
#include "ClientsView/ClientsView.h"
#include "AppModel/ClientFigures.h"
#include "ClientsView/ClientEditor.h"
#include "ClientsView/ClientListModel.h"
#include "ClientsView/ClientLists.h"
#include "ClientsView/ClientProjectsCard.h"
#include "ClientsView/ClientTaxCard.h"
#include "ClientsView/ItemEditor.h"
#include "ClientsView/RecordListView.h"
#include "ClientsView/RecordRowDelegate.h"

#include "../LoadedBooksTest.h"
#include "../ModelTester.h"
#include "../WidgetTesting.h"
#include "support/ChildByName.h"

#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/RateMenu.h"
#include "Fields/TaxIDField.h"
#include "Pieces/LinkButton.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"
#include "Views/Baseline.h"
#include "Views/EmptyState.h"
#include "Views/Row.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a client with nothing set beyond its name and archived flag, so a search hit on it can
// come only from the name.
Client named(const QString& name, bool archived = false)
{
    Client client(name);
    client.archived = archived;
    return client;
}

// The search answers with positions in library.clients, not with records. Turning them into names
// in the returned order lets one comparison check both what was found and how it was sorted.
QStringList clientNames(const Library& library, const QString& search)
{
    QStringList names;
    for (const qsizetype i : ClientLists::clients(library, search))
        names.append(library.clients.at(i).name);
    return names;
}

// The clients' list as the screen shows it.
ClientListModel* clientRows(const ClientsView* view)
{
    // The cast gives null if the list ever holds another kind of model, and callers use the result
    // unchecked, so a change of model class must be made here too.
    return qobject_cast<ClientListModel*>(child<RecordListView>(view, u"clientRows"_s)->model());
}

} // namespace

// The stored order is shuffled on purpose. Names compare in lower case, and equal ones keep their
// stored order: "acme" (position 6) comes before "Acme" (position 9), where a raw comparison would
// put the capital first. "éclair" lands after "Zulu" because é lies beyond z by code point, while
// a locale's sorting would put it among the e's. Archived "Aardvark" goes last despite its name.
TEST(ClientListsTest, SearchIsLowerCasedUntrimmedAndSortsActiveFirstByCodePoint)
{
    Library library;
    Client acme = named(u"Acme Traders"_s);
    Client mail = named(u"Zeta"_s);
    mail.email = u"ops@ACME.example"_s;
    Client gstin = named(u"Beta"_s);
    gstin.taxID = u"29ABCDE1234F1Z5"_s;
    library.clients = { named(u"Zulu"_s), named(u"Aardvark"_s, true), acme, mail, gstin, named(u"\u00e9clair"_s),
        named(u"acme"_s), named(u"9 Lives"_s), named(u"Old acme"_s), named(u"Acme"_s) };

    EXPECT_EQ(clientNames(library, QString()),
        (QStringList { u"9 Lives"_s, u"acme"_s, u"Acme"_s, u"Acme Traders"_s, u"Beta"_s, u"Old acme"_s, u"Zeta"_s,
            u"Zulu"_s, u"\u00e9clair"_s, u"Aardvark"_s }));
    // "Zeta" is found through its e-mail address, which is stored with capitals, so both sides are
    // lower-cased.
    EXPECT_EQ(clientNames(library, u"ACME"_s),
        (QStringList { u"acme"_s, u"Acme"_s, u"Acme Traders"_s, u"Old acme"_s, u"Zeta"_s }));
    // The leading space counts as part of the search: only "Old acme" has a space right before
    // "acme".
    EXPECT_EQ(clientNames(library, u" acme"_s), QStringList { u"Old acme"_s });
    EXPECT_EQ(clientNames(library, u"29ABCDE"_s), QStringList { u"Beta"_s });
    // Archived clients sort last but are still found.
    EXPECT_EQ(clientNames(library, u"aard"_s), QStringList { u"Aardvark"_s });

    library.items = { CatalogItem(u"Logo design"_s), CatalogItem(u"Hosting"_s) };
    library.items[0].hsn = u"998314"_s;
    library.items[1].hsn = u"AB12"_s;
    EXPECT_EQ(ClientLists::items(library, u"9983"_s), QList<qsizetype> { 0 });
    EXPECT_EQ(ClientLists::items(library, u"HOST"_s), QList<qsizetype> { 1 });
    EXPECT_TRUE(ClientLists::items(library, u"ab12"_s).isEmpty()); // codes are matched as stored
}

// A name is found however its unseen characters were typed, stored or searched: both sides are
// compared without them, in the clients' names, e-mails and tax IDs and in the items' names.
TEST(ClientListsTest, SearchLeavesOutWhatNoOneSeesOnBothSides)
{
    Library library;
    // Holds a zero-width joiner (U+200D) between two letters, so the stored name itself carries an
    // unseen character.
    const QString chillu = u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D\u0D32\u0D3E\u0D32\u0D4D"_s;
    Client persian = named(u"\u0639\u0644\u06CC\u0631\u0636\u0627"_s);
    persian.email = u"ali@reza.example"_s;
    library.clients = { named(chillu), persian, named(u"Asha Traders"_s) };
    library.items = { CatalogItem(chillu + u" print"_s), CatalogItem(u"Hosting"_s) };
    // The rows put the unseen character on different sides: in the stored name only, in both, then
    // in the search only, against a name, an e-mail and an item. The "asha" row also keeps its
    // ordinary space, which must still match the one in "Asha Traders". Both lists are checked for
    // each row, so an empty list states that nothing may be found there.
    const struct {
        QString search;
        QStringList clients;
        QList<qsizetype> items;
    } cases[] = {
        { u"\u0D39\u0D28\u0D4D\u0D32\u0D3E"_s, { chillu }, { 0 } },
        { chillu, { chillu }, { 0 } },
        { u"\u0639\u0644\u06CC\u200C\u0631\u0636\u0627"_s, { persian.name }, {} },
        { u"ali@\u200Breza"_s, { persian.name }, {} },
        { u"asha\u2060 \u202Etra"_s, { u"Asha Traders"_s }, {} },
        { u"host\u00AD"_s, {}, { 1 } },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(clientNames(library, row.search), row.clients) << row.search.toStdString();
        EXPECT_EQ(ClientLists::items(library, row.search), row.items) << row.search.toStdString();
    }
}

TEST(ClientListsTest, SecondLinesAndMonograms)
{
    Client foreign(u"Globex"_s);
    // A known country code is shown as the country's name; text that is no known code, such as
    // "Atlantis" below, is shown as it stands.
    foreign.country = u"US"_s;
    foreign.currency = u"USD"_s;
    EXPECT_EQ(ClientLists::secondLine(foreign), u"United States \u00b7 USD"_s);
    foreign.country = u"Atlantis"_s;
    EXPECT_EQ(ClientLists::secondLine(foreign), u"Atlantis \u00b7 USD"_s);
    Client local(u"Nandi"_s);
    // Stored values need not be in their usual form: "india" in lower case still counts as the
    // home country, and the single digit "7" is still read as Delhi's code.
    local.country = u"india"_s;
    local.stateCode = u"7"_s;
    EXPECT_EQ(ClientLists::secondLine(local), u"Delhi"_s);
    local.stateCode.reset();
    // A tax ID of blanks only counts as none, so the line falls to the dash instead of looking
    // empty.
    local.taxID = u"   "_s;
    EXPECT_EQ(ClientLists::secondLine(local), u"\u2014"_s);
    local.taxID = u"29ABCDE1234F1Z5"_s;
    EXPECT_EQ(ClientLists::secondLine(local), u"29ABCDE1234F1Z5"_s);

    CatalogItem item(u"Work"_s);
    // A new item already has the unit "nos", so the line shows it without anything being set.
    EXPECT_EQ(ClientLists::secondLine(item), u"nos"_s);
    item.hsn = u"998314"_s;
    EXPECT_EQ(ClientLists::secondLine(item), u"998314 \u00b7 nos"_s);
    // With neither code nor unit the line is an empty string, with no separator left over and no
    // dash as clients have.
    item.hsn.clear();
    item.unit.clear();
    EXPECT_EQ(ClientLists::secondLine(item), QString());

    // Words are split at spaces only: repeated and leading spaces are skipped, but a tab does not
    // start a new word, so "blue\triver" gives just B. The result may be longer than two
    // characters, since ß becomes SS in capitals and "ß x" gives SSX. Names without a usable
    // letter give "?".
    const QList<std::pair<QString, QString>> cases { { QString(), u"?"_s }, { u"   "_s, u"?"_s }, { u"acme"_s, u"A"_s },
        { u"blue river design"_s, u"BR"_s }, { u"  blue   river"_s, u"BR"_s }, { u"blue\triver"_s, u"B"_s },
        { u"\u00df x"_s, u"SSX"_s },
        // Only words that begin with a letter give one.
        { u"Harbor & Pine LLC"_s, u"HP"_s }, { u"3 Oak Ltd"_s, u"OL"_s }, { u"& 1 -"_s, u"?"_s },
        { u"\U0001F375 Tea House"_s, u"TH"_s } };
    for (const auto& [name, letters] : cases)
        EXPECT_EQ(ClientLists::monogram(name), letters) << qPrintable(name);
}

// Loaded books of a Karnataka business, a model driven by hand, and the Clients screen on them.
class ClientsScreenTest : public LoadedBooksTest {
protected:
    // The base's set-up runs first; load then puts in freshly built books, so each test starts
    // with no clients or items and adds what it needs.
    void SetUp() override
    {
        LoadedBooksTest::SetUp();
        load(BooksBuilder().build());
    }

    // Each call replaces m_window and so destroys the window opened before. Pointers to the
    // earlier view or its widgets must not be used after a second call. Records meant to be there
    // at first sight have to be added before the call.
    ClientsView* openScreen()
    {
        m_window = std::make_unique<TestWindow>();
        m_window->resize(1100, 800);
        auto* view = m_window->add(new ClientsView(*m_model));
        m_window->open();
        view->refreshNow();
        // Both lists' models go through the general model checks on every opening, so they are
        // exercised with the different data each test prepares.
        checkModel(child<RecordListView>(view, u"clientRows"_s)->model());
        checkModel(child<RecordListView>(view, u"itemRows"_s)->model());
        return view;
    }

    // An issued invoice to the client of one line at the price with 18 % GST.
    QUuid issuedInvoice(const QUuid& client, qint64 price, const QString& currency = u"INR"_s, qint64 rate = 1'000'000)
    {
        Document draft = DocumentActions::newDocument(*m_model, DocKind::invoice, client);
        // Quantities count in thousandths and tax in hundredths of a percent: 1000 is one piece
        // and 1800 is 18 %. A price of 1'000'000 (10,000.00) therefore gives a total of 1'180'000.
        draft.lines = { Line(u"Design"_s, 1000, price, 1800) };
        // Without rounding the total is exactly price plus tax, which the expected sums rely on.
        draft.roundOff = false;
        draft.currency = currency;
        // The rate is in millionths: 83'000'000 means 83 rupees to the dollar, and the default
        // 1'000'000 means one to one.
        draft.rateMicros = rate;
        // The edited draft has to be stored before it is issued, because issue is given only the
        // id and would not see changes made to this local copy.
        DocumentActions::update(*m_model, draft);
        DocumentActions::issue(*m_model, draft.id);
        return draft.id;
    }

    // Keeps the current window alive between calls. As a member of the derived class it is
    // destroyed before the base's own members.
    std::unique_ptr<TestWindow> m_window;
};

TEST_F(ClientsScreenTest, PlaceholdersAndAddingRecords)
{
    ClientsView* view = openScreen();
    EXPECT_EQ(view->placeholderTitle(), u"No clients yet"_s);
    // The placeholder offers its button only while there are no clients at all; further down, with
    // one client and none selected, the button is gone.
    ASSERT_NE(child<EmptyState>(view, u"clientsEmpty"_s)->button(), nullptr);
    child<EmptyState>(view, u"clientsEmpty"_s)->button()->click();
    view->refreshNow();
    ASSERT_EQ(m_model->books().lib().clients.size(), 1);
    EXPECT_EQ(m_model->books().lib().clients.at(0).name, u"New client"_s);
    EXPECT_EQ(child<ClientEditor>(view, u"clientEditor"_s)->titleField()->text(), u"New client"_s);

    m_model->selection().setSelectedClient(std::nullopt);
    view->refreshNow();
    EXPECT_EQ(view->placeholderTitle(), u"Pick a client"_s);
    EXPECT_EQ(child<EmptyState>(view, u"clientsEmpty"_s)->button(), nullptr);

    // The catalogue: a new item takes the default rate only where the regime charges tax.
    view->setTab(ClientsTab::catalogue);
    EXPECT_EQ(view->placeholderTitle(), u"Your catalogue"_s);
    auto* add = child<VorraButton>(view, u"addRecord"_s);
    EXPECT_EQ(add->accessibleName(), u"New item"_s);
    m_model->books().changeLib([](Library& library) { library.business.defaultTaxBP = 500; });
    // Set before adding, so the new item does not match the search. It must still be selected and
    // open in the editor, though the list stays empty.
    view->setSearch(u"zzz"_s);
    add->click();
    ASSERT_EQ(m_model->books().lib().items.size(), 1);
    EXPECT_EQ(m_model->books().lib().items.at(0).taxBP, 500);
    // The result is not kept: the lookup is there to show that the editor exists.
    child<ItemEditor>(view, u"itemEditor"_s);
    EXPECT_EQ(child<RecordListView>(view, u"itemRows"_s)->model()->rowCount(), 0); // the search still hides it
    // The default rate of 500 stays stored, so the 0 expected next comes from the regime alone.
    m_model->books().changeLib([](Library& library) { library.business.regime = TaxRegime::gstComposition; });
    add->click();
    EXPECT_EQ(m_model->books().lib().items.at(1).taxBP, 0);

    // Each tab keeps its selection; deleting the item shows the placeholder again.
    view->setTab(ClientsTab::clients);
    m_model->selection().setSelectedClient(m_model->books().lib().clients.at(0).id);
    view->refreshNow();
    child<ClientEditor>(view, u"clientEditor"_s);
    view->setTab(ClientsTab::catalogue);
    child<VorraButton>(child<ItemEditor>(view, u"itemEditor"_s), u"deleteItem"_s)->click();
    view->refreshNow();
    EXPECT_EQ(m_model->books().lib().items.size(), 1);
    EXPECT_EQ(view->placeholderTitle(), u"Your catalogue"_s);
    view->setTab(ClientsTab::clients);
    child<ClientEditor>(view, u"clientEditor"_s);
}

// The keys move the selection through the list as in every list: the arrows a row, Page Up and
// Page Down a screenful less a row, Home and End to either end, never past it.
TEST_F(ClientsScreenTest, PagesAndEndsWithTheKeyboard)
{
    // Numbers are padded to two digits so that sorting by text equals sorting by number: unpadded,
    // "Client 10" would come before "Client 2". A client's number is then also its row.
    m_model->books().changeLib([](Library& library) {
        for (int i = 0; i < 60; ++i)
            library.clients.append(named(u"Client %1"_s.arg(i, 2, 10, QLatin1Char('0'))));
    });
    ClientsView* view = openScreen();
    auto* rows = child<RecordListView>(view, u"clientRows"_s);
    // Reads the number back out of the selected client's name: mid(7) drops "Client ", so "Client
    // 07" gives 7. With no selection it gives -1, which no key is expected to lead to.
    const auto selected = [this] {
        const std::optional<Client> client = m_model->books().lib().client(m_model->selection().selectedClient());
        return client ? client->name.mid(7).toInt() : -1;
    };
    // Whole rows that fit, less the one kept in sight when paging: a viewport of 600 with rows of
    // 50 would give 12 - 1 = 11. It is measured because fonts and styles change the row height.
    const int page = rows->viewport()->height() / rows->sizeHintForRow(0) - 1;
    ASSERT_GT(page, 1);
    rows->setFocus();
    // The steps form one walk, each starting where the last one ended, so their order matters.
    // With a page of 11: End 59, Page Down stays at 59, Home 0, Up stays at 0, Page Down 11, Down
    // 12, Page Up 1, and the last Page Up stops at 0 instead of going past it.
    const struct {
        Qt::Key key;
        int to;
    } keys[] = { { Qt::Key_End, 59 }, { Qt::Key_PageDown, 59 }, { Qt::Key_Home, 0 }, { Qt::Key_Up, 0 },
        { Qt::Key_PageDown, page }, { Qt::Key_Down, page + 1 }, { Qt::Key_PageUp, 1 }, { Qt::Key_PageUp, 0 } };
    for (const auto& [key, to] : keys) {
        QTest::keyClick(rows, key);
        view->refreshNow();
        EXPECT_EQ(selected(), to) << key;
    }
}

// The selected client's row is shown whole however it came to be chosen: before the screen was
// first shown, by the model while it shows (a link from an invoice), and through the window being
// made smaller.
TEST_F(ClientsScreenTest, TheSelectedRowIsShownWhole)
{
    m_model->books().changeLib([](Library& library) {
        for (int i = 0; i < 30; ++i)
            library.clients.append(named(u"Client %1"_s.arg(i, 2, 10, QChar(u'0'))));
    });
    const auto clientNamed = [this](int i) {
        return m_model->books().lib().clients.at(i).id; // added in the order the list sorts them
    };
    // Selected before the view exists, so the list has to bring the row into sight without having
    // seen the selection change.
    m_model->selection().setSelectedClient(clientNamed(29));
    ClientsView* view = openScreen();
    // Pending layout and scrolling are carried out here; row positions measured earlier could
    // still be those of the old size.
    QApplication::processEvents();
    auto* list = child<RecordListView>(view, u"clientRows"_s);
    // Looks the row up by the selected client's id and compares its rectangle with the viewport.
    // The bottom of a QRect is its last pixel line, not the one after it, hence the strict
    // comparison with the height.
    const auto wholly = [&] {
        int row = 0;
        while (row < clientRows(view)->rowCount()
            && clientRows(view)->row(row).id != m_model->selection().selectedClient())
            ++row;
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        return shown.top() >= 0 && shown.bottom() < list->viewport()->height();
    };
    EXPECT_TRUE(wholly()) << "chosen before the screen showed";

    m_model->selection().setSelectedClient(clientNamed(0));
    view->refreshNow();
    QApplication::processEvents();
    EXPECT_TRUE(wholly()) << "chosen at the top";
    m_model->selection().setSelectedClient(clientNamed(29));
    view->refreshNow();
    QApplication::processEvents();
    EXPECT_TRUE(wholly()) << "chosen at the foot";
    // The last client is still selected and stands at the foot, so a lower window would cut it off
    // unless the list scrolls again.
    m_window->resize(1100, 420);
    QApplication::processEvents();
    EXPECT_TRUE(wholly()) << "the window made smaller";
}

TEST_F(ClientsScreenTest, OwedNowAndFiguresFollowTheBooks)
{
    const Client nandi = ClientActions::newClient(*m_model);
    const QUuid invoice = issuedInvoice(nandi.id, 1'000'000); // 10,000.00 + 18 %
    issuedInvoice(nandi.id, 10'000, u"USD"_s, 83'000'000); // 100.00 USD at 83
    // An estimate must add nothing to the figures, which is why the invoice count below stays at
    // 2.
    DocumentActions::newDocument(*m_model, DocKind::estimate, nandi.id);
    ClientsView* view = openScreen();

    ClientFigures figures = clientFigures(m_model->books().lib()).value(nandi.id);
    // Billed leaves tax out and owed includes it, both in rupees: 100.00 USD at 83 is 830'000
    // billed, and 118.00 USD is 979'400 owed.
    EXPECT_EQ(figures.billed, 1'000'000 + 830'000);
    EXPECT_EQ(figures.owed, 1'180'000 + 979'400);
    EXPECT_EQ(figures.invoices, 2);
    auto* editor = child<ClientEditor>(view, u"clientEditor"_s);
    EXPECT_EQ(child<ThemedLabel>(editor, u"invoiceCount"_s)->text(), u"2"_s);
    EXPECT_EQ(clientRows(view)->row(0).owed, 1'180'000 + 979'400);

    Payment paid;
    paid.amount = 1'180'000;
    // An empty result means the payment was taken. It covers the rupee invoice in full, so only
    // the dollar invoice remains owed, while the billed figure does not move.
    ASSERT_FALSE(DocumentActions::recordPayment(*m_model, paid, invoice).has_value());
    view->refreshNow();
    EXPECT_EQ(clientRows(view)->row(0).owed, 979'400);
    EXPECT_EQ(child<ThemedLabel>(editor, u"owed"_s)->text(), u"\u20b99,794.00"_s);
    EXPECT_EQ(child<ThemedLabel>(editor, u"billed"_s)->text(), u"\u20b918,300.00"_s);
    auto* rebill = child<VorraButton>(editor, u"rebill"_s);
    // The button shows only once there is something to rebill: adding the billable expense for
    // this client below brings it up. isVisibleTo asks about the widget within its editor, whether
    // or not the window itself is on screen.
    EXPECT_FALSE(rebill->isVisibleTo(editor));

    Expense billable;
    billable.billable = true;
    billable.clientID = nandi.id;
    m_model->books().changeLib([&](Library& library) { library.expenses.append(billable); });
    view->refreshNow();
    EXPECT_TRUE(rebill->isVisibleTo(editor));
    rebill->click();
    ASSERT_TRUE(m_model->screenState().sheet().has_value());
    EXPECT_EQ(m_model->screenState().sheet()->record, nandi.id);
}

// A client's name takes the whole width of its row: what is owed stands on the line under it, so a
// name that fits the row is never cut for the amount. Two clients of one name, one owing a large
// amount, show their names alike.
TEST_F(ClientsScreenTest, TheNameTakesTheRowsWidthBesideWhatIsOwed)
{
    Client owing = ClientActions::newClient(*m_model);
    owing.name = u"Saffron Labs Pvt Ltd"_s;
    owing.stateCode = u"29"_s;
    ClientActions::update(*m_model, owing);
    // A copy under a new id: the two rows then differ only in what is owed, so a difference in the
    // picture of the name can come only from the amount.
    Client square = owing;
    square.id = QUuid::createUuid();
    m_model->books().changeLib([&](Library& library) { library.clients.append(square); });
    issuedInvoice(owing.id, 16'625'000); // ₹1,96,175.00 owed
    // A selected row could be painted differently from the other, which would spoil the comparison
    // of pixels.
    m_model->selection().setSelectedClient(std::nullopt);
    ClientsView* view = openScreen();
    auto* list = child<RecordListView>(view, u"clientRows"_s);
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Both names are equal, so the test finds the owing row by its amount instead of assuming an
    // order.
    const int owingRow = clientRows(view)->row(0).owed > 0 ? 0 : 1;
    ASSERT_GT(clientRows(view)->row(owingRow).owed, 0);
    ASSERT_EQ(clientRows(view)->row(1 - owingRow).owed, 0);

    const QImage picture = list->viewport()->grab().toImage();
    // Cuts the strip of the name's line out of the list's picture, over the full row width. The
    // two text lines with 2 pixels between them are centred in the inner height: with 40 inside
    // and 36 of text the name starts 2 below the padding. This repeats the delegate's layout, so a
    // change of padding or fonts there must be followed here.
    const auto nameLine = [&](int row) {
        // The row's padding is 8 above and below, then the gap; the name's line tops the text.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QFontMetrics name(Theme::Typo::bodyStrong());
        const int inner = rect.height() - 8 - 8 - RecordRowDelegate::kGap;
        const int text = name.height() + 2 + QFontMetrics(Theme::Typo::small()).height();
        const QRect line(rect.left(), rect.top() + 8 + (inner - text) / 2, rect.width(), name.height());
        // The picture is in device pixels while the row's rectangle is in logical ones, so
        // position and size are scaled; otherwise the cut would be wrong on a high-density screen.
        return picture.copy(
            QRect(line.topLeft() * picture.devicePixelRatio(), line.size() * picture.devicePixelRatio()));
    };
    EXPECT_EQ(nameLine(owingRow), nameLine(1 - owingRow));
}

TEST_F(ClientsScreenTest, TaxRowsFollowTheClientAndTheRegime)
{
    Client client = ClientActions::newClient(*m_model);
    ClientsView* view = openScreen();
    auto* editor = child<ClientEditor>(view, u"clientEditor"_s);
    auto* tax = child<ClientTaxCard>(editor, u"taxCard"_s);
    auto* taxRow = child<Row>(tax, u"taxRow"_s);
    QLineEdit* taxID = child<TaxIDField>(tax, u"taxField"_s)->field()->lineEdit();
    auto* stateRow = child<Row>(editor, u"stateRow"_s);
    auto* note = child<ThemedLabel>(tax, u"supplyNote"_s);
    EXPECT_EQ(taxRow->label()->text(), u"GSTIN"_s);
    EXPECT_EQ(taxID->placeholderText(), u"Leave empty for consumers"_s);
    EXPECT_TRUE(stateRow->isVisibleTo(editor));
    // The new client's state matches that of the Karnataka business, hence the tax within the
    // state.
    EXPECT_EQ(note->text(), u"New invoices: Within the state (CGST + SGST)."_s);

    // Text that is no GSTIN leaves the state, and offers none.
    const std::optional<QString> state = m_model->books().lib().clients.at(0).stateCode;
    taxID->setFocus();
    // Begins with two digits like a GSTIN does, so a check of the first characters alone would
    // take it for one.
    QTest::keyClicks(taxID, u"14INDIRANAGAR"_s);
    view->refreshNow();
    EXPECT_EQ(m_model->books().lib().clients.at(0).stateCode, state);
    EXPECT_FALSE(child<Row>(tax, u"stateHintRow"_s)->isVisibleTo(tax));
    taxID->selectAll();
    QTest::keyClick(taxID, Qt::Key_Backspace);

    // A GSTIN of another state, with a state chosen: the offer to take the GSTIN's state.
    QTest::keyClicks(taxID, u"27AAPFU0939F1ZV"_s);
    view->refreshNow();
    EXPECT_EQ(m_model->books().lib().clients.at(0).taxID, u"27AAPFU0939F1ZV"_s);
    // The note already goes by the GSTIN's state, while the state chosen for the client changes
    // only when the offer is clicked.
    EXPECT_EQ(note->text(), u"New invoices: Between states (IGST)."_s);
    auto* hintRow = child<Row>(tax, u"stateHintRow"_s);
    auto* hint = child<LinkButton>(tax, u"stateHint"_s);
    ASSERT_TRUE(hintRow->isVisibleTo(tax));
    EXPECT_EQ(hint->text(), u"GSTIN is from Maharashtra. Use that state"_s);
    hint->click();
    view->refreshNow();
    EXPECT_EQ(m_model->books().lib().clients.at(0).stateCode, u"27"_s);
    EXPECT_FALSE(hintRow->isVisibleTo(tax));

    child<QCheckBox>(tax, u"sezToggle"_s)->click();
    view->refreshNow();
    EXPECT_EQ(note->text(), u"New invoices: SEZ unit under LUT (no IGST)."_s);

    // Payment terms: the default entry stores none, "On receipt" stores 0.
    auto* due = child<PopUpPicker>(tax, u"dueDays"_s);
    EXPECT_EQ(due->itemText(0), u"Default (15 days)"_s);
    EXPECT_EQ(due->currentIndex(), 0);
    // Emitting activated stands in for the user choosing an entry. The two entries must stay
    // distinct in the books: 0 means due at once, and an empty value follows the default of 15
    // days.
    emit due->activated(1);
    EXPECT_EQ(m_model->books().lib().clients.at(0).dueDays, 0);
    emit due->activated(0);
    EXPECT_FALSE(m_model->books().lib().clients.at(0).dueDays.has_value());

    // A foreign client: "Tax ID", no state, no SEZ; the state stays stored.
    client = m_model->books().lib().clients.at(0);
    client.country = u"US"_s;
    ClientActions::update(*m_model, client);
    view->refreshNow();
    EXPECT_EQ(taxRow->label()->text(), u"Tax ID"_s);
    EXPECT_EQ(taxID->placeholderText(), u"VAT ID, EIN\u2026 (optional)"_s);
    EXPECT_FALSE(child<Row>(tax, u"sezRow"_s)->isVisibleTo(tax));
    EXPECT_FALSE(stateRow->isVisibleTo(editor));
    EXPECT_EQ(m_model->books().lib().clients.at(0).stateCode, u"27"_s);

    // Outside India every client is "Tax ID" with no state row.
    client.country = u"IN"_s;
    ClientActions::update(*m_model, client);
    m_model->books().changeLib([](Library& library) { library.business.regime = TaxRegime::simple; });
    view->refreshNow();
    EXPECT_EQ(taxRow->label()->text(), u"Tax ID"_s);
    EXPECT_FALSE(stateRow->isVisibleTo(editor));
}

// The offer to take the GSTIN's state is a button to the keys: Return and Enter take it, as Space does.
TEST_F(ClientsScreenTest, TheGSTINsStateIsTakenWithReturnOrEnter)
{
    // Each pass adds another client and opens a new screen; clients from earlier passes stay in
    // the books, so the result is looked up by id rather than by position.
    for (const int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space }) {
        SCOPED_TRACE(key);
        Client client = ClientActions::newClient(*m_model);
        // State 29 against a GSTIN that begins with 27: the offer appears only when the two
        // disagree.
        client.stateCode = u"29"_s;
        client.taxID = u"27AAPFU0939F1ZV"_s;
        ClientActions::update(*m_model, client);
        ClientsView* view = openScreen();
        view->refreshNow();
        auto* hint = child<LinkButton>(view, u"stateHint"_s);
        ASSERT_TRUE(hint->isVisible());
        QApplication::setActiveWindow(view->window());
        hint->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget holds the focus, not straight to the link, so the test
        // also fails if the link cannot be focused. Enter is the keypad's key and is sent with
        // that modifier, as a real keyboard does.
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(m_model->books().lib().client(client.id)->stateCode, u"27"_s);
    }
}

TEST_F(ClientsScreenTest, ProjectsAreBoundByIdAndDeleteArchivesAClientWithDocuments)
{
    const Client client = ClientActions::newClient(*m_model);
    ClientsView* view = openScreen();
    auto* editor = child<ClientEditor>(view, u"clientEditor"_s);
    auto* projects = child<ClientProjectsCard>(editor, u"projectsCard"_s);
    auto* help = child<ThemedLabel>(projects, u"projectsHelp"_s);
    EXPECT_TRUE(help->isVisibleTo(projects));
    child<VorraButton>(projects, u"addProject"_s)->click();
    view->refreshNow();
    ASSERT_EQ(projects->shown().size(), 1);
    EXPECT_FALSE(help->isVisibleTo(projects));
    const QUuid project = projects->shown().at(0);
    // Tax that can be claimed back is no cost to the project: 118.00 less 18.00 shows as 100.00
    // spent.
    Expense spent;
    spent.amount = 11'800;
    spent.tax = 1'800;
    spent.claimTax = true;
    spent.projectID = project;
    m_model->books().changeLib([&](Library& library) { library.expenses.append(spent); });
    view->refreshNow();
    EXPECT_EQ(projects->rowOf(project).spent->text(), u"\u20b9100.00 spent"_s);

    // Another library comes in (a project put before this one): typing in the row touches
    // only the project it was made for, and nothing once that project is gone.
    m_model->books().changeLib([](Library& library) { library.projects.prepend(Project(u"Other"_s)); });
    QLineEdit* name = projects->rowOf(project).name->lineEdit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Logo"_s);
    EXPECT_EQ(m_model->books().lib().projects.at(0).name, u"Other"_s);
    EXPECT_EQ(m_model->books().lib().projects.at(1).name, u"Logo"_s);
    // The swapped-in library no longer has the row's project. With no refresh in between the old
    // line edit is still there to type in, and its edit must neither change "Theirs" nor bring the
    // lost project back.
    Library other = m_model->books().lib();
    other.projects = { Project(u"Theirs"_s, client.id) };
    m_model->books().setLib(other);
    QTest::keyClicks(name, u" 2"_s);
    EXPECT_EQ(m_model->books().lib().projects.size(), 1);
    EXPECT_EQ(m_model->books().lib().projects.at(0).name, u"Theirs"_s);

    // Delete: a client named on a draft estimate is archived instead.
    DocumentActions::newDocument(*m_model, DocKind::estimate, client.id);
    m_model->screenState().setScreen(Screen::clients);
    view->refreshNow();
    child<VorraButton>(editor, u"deleteClient"_s)->click();
    ASSERT_EQ(m_model->books().lib().clients.size(), 1);
    EXPECT_TRUE(m_model->books().lib().clients.at(0).archived);
}

TEST_F(ClientsScreenTest, ItemEditorRowsFollowTheRegimeAndEditInPlace)
{
    m_model->books().changeLib([](Library& library) {
        library.items = { CatalogItem(u"A"_s), CatalogItem(u"B"_s), CatalogItem(u"C"_s) };
    });
    // The middle of three, so that an edit landing one place off in either direction would show in
    // a neighbour.
    const QUuid middle = m_model->books().lib().items.at(1).id;
    ClientsView* view = openScreen();
    view->setTab(ClientsTab::catalogue);
    view->setSelectedItem(middle);
    auto* editor = child<ItemEditor>(view, u"itemEditor"_s);

    struct Case {
        TaxRegime regime;
        bool hsn;
        bool rate;
    };
    // The rows vary independently: composition keeps the HSN code but charges no rate, simple has
    // a rate without a code, and none hides both.
    for (const Case& c : { Case { TaxRegime::gstIndia, true, true }, Case { TaxRegime::gstComposition, true, false },
             Case { TaxRegime::simple, false, true }, Case { TaxRegime::none, false, false } }) {
        m_model->books().changeLib([&](Library& library) { library.business.regime = c.regime; });
        view->refreshNow();
        EXPECT_EQ(child<Row>(editor, u"hsnRow"_s)->isVisibleTo(editor), c.hsn) << int(c.regime);
        EXPECT_EQ(child<Row>(editor, u"rateRow"_s)->isVisibleTo(editor), c.rate) << int(c.regime);
    }

    // "Tax rate" sits on its menu's baseline.
    m_model->books().changeLib([&](Library& library) { library.business.regime = TaxRegime::gstIndia; });
    view->refreshNow();
    Row* rateRow = child<Row>(editor, u"rateRow"_s);
    auto* menu = rateRow->findChild<RateMenu*>();
    ASSERT_NE(menu, nullptr);
    // Both baselines are expressed in the row's own coordinates, since label and menu need not
    // share a parent. One pixel of difference is allowed for rounding.
    const auto baseline
        = [rateRow](const QWidget* widget) { return widget->mapTo(rateRow, QPoint(0, 0)).y() + firstBaseline(widget); };
    EXPECT_NEAR(baseline(rateRow->label()), baseline(menu), 1);

    editor->nameField()->setFocus();
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), u"Brand kit"_s);
    QLineEdit* price = child<MoneyField>(editor, u"itemPrice"_s)->lineEdit();
    price->setFocus();
    price->selectAll();
    // Typing replaces the selected text. "15" is read as whole units and stored in hundredths,
    // hence 1'500.
    QTest::keyClicks(price, u"15"_s);
    const QList<CatalogItem>& items = m_model->books().lib().items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).id, middle);
    EXPECT_EQ(items.at(1).name, u"Brand kit"_s);
    EXPECT_EQ(items.at(1).priceMinor, 1'500);
    EXPECT_EQ(items.at(0).name, u"A"_s);
    EXPECT_EQ(items.at(2).name, u"C"_s);
}
