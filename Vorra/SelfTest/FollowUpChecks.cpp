// The fourth group: the restored expense's receipt, a repeating expense, the list's search and
// filter, and a second client whose draft follows the client's state.
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "Fixtures/SampleBooks.h"

using namespace Qt::Literals::StringLiterals;

// Runs after expenseEditing has deleted an expense, undone that and waited. It leaves a second
// client and a draft invoice in run for the issuing and payment groups.
void SelfTestGroups::followUps(SelfTestRun& run)
{
    AppModel& model = run.model;
    // The file is looked up after the wait that closed the previous group, so a move that went
    // ahead despite the undo would show here.
    SelfTest::check(u"undone delete keeps the receipt file"_s,
        run.keptAttachment && SelfTestFiles::exists(OpenBooks::of(model).store().url(*run.keptAttachment)));

    if (run.softwareExpense)
        ExpenseActions::makeRecurring(model, *run.softwareExpense, Frequency::monthly);
    const std::optional<Expense> software = run.expense(run.softwareExpense);
    // A count of exactly one holds only while no earlier group has made a recurring entry.
    SelfTest::check(u"expense set to repeat monthly"_s,
        OpenBooks::of(model).lib().recurring.size() == 1 && software && software->recurringID.has_value());

    // The search text is in lower case and the check lowers each vendor too, so upper and lower
    // case in the stored name make no difference.
    const QString search = SelfTestNames::softwareVendor().toLower();
    ScreenState::of(model).setExpenseSearch(search);
    const ExpenseRows found = model.sortedExpenses();
    // The list must not be empty, because all_of is true for an empty range and a search that
    // found nothing would pass.
    SelfTest::check(u"search filters the list"_s,
        !found.isEmpty() && std::all_of(found.begin(), found.end(), [&](const Expense& expense) {
            return expense.vendor.toLower().contains(search);
        }));
    // The search is cleared before the filter is set, since sortedExpenses reads the shared screen
    // state and both would otherwise narrow the list together.
    ScreenState::of(model).setExpenseSearch(QString());
    ScreenState::of(model).setExpenseFilter(ExpenseFilter::noReceipt);
    const ExpenseRows withoutReceipt = model.sortedExpenses();
    SelfTest::check(u"no-receipt filter"_s,
        std::all_of(withoutReceipt.begin(), withoutReceipt.end(),
            [](const Expense& expense) { return expense.attachments.isEmpty(); }));
    // Puts the shared filter back, because the speed checks call sortedExpenses again and need the
    // full list.
    ScreenState::of(model).setExpenseFilter(ExpenseFilter::all);

    const QUuid clientID = ClientActions::newClient(model).id;
    run.secondClient = clientID;
    std::optional<Client> client = run.client(clientID);
    if (client) {
        client->name = SelfTestNames::secondClientName();
        client->taxID = Fixtures::saffronGSTIN();
        // State 29 is expected to make the supply inter-state, and 27 further down intra-state,
        // which places the business in 27.
        client->stateCode = u"29"_s;
        client->email = SelfTestNames::secondClientEmail();
        ClientActions::update(model, *client);
    }
    run.firstInvoice = DocumentActions::newDocument(model, DocKind::invoice, clientID).id;
    std::optional<Document> invoice = run.document(run.firstInvoice);
    SelfTest::check(u"draft for a Karnataka client is IGST"_s, invoice && invoice->supply == SupplyType::interState);

    if (client) {
        // A GSTIN begins with its state code, so the one for 29 is removed before the state
        // becomes 27; otherwise the two would contradict each other.
        client->taxID = QString();
        client->stateCode = u"27"_s;
        ClientActions::update(model, *client);
    }
    invoice = run.document(run.firstInvoice);
    SelfTest::check(u"editing the client updates its drafts"_s,
        invoice && invoice->supply == SupplyType::intraState && invoice->placeOfSupply == u"27"_s);
    // Back to state 29, because the issuing group expects IGST on this client's invoice.
    if (client) {
        client->taxID = Fixtures::saffronGSTIN();
        client->stateCode = u"29"_s;
        ClientActions::update(model, *client);
    }

    // The next groups issue, mail and collect payment on this draft, so without it the run goes to
    // finish after a failed check.
    if (!run.document(run.firstInvoice)) {
        SelfTest::check(u"draft exists"_s, false);
        SelfTest::finish(run.scratch);
    }
}
