/*
 * Writes clients, catalogue items and projects into the open books. A client edit goes through
 * changeClient(), which changes a copy and hands it to update(); that compares the copy with the
 * stored client, so the old values must still be in the books when it is called. Drafts are worked
 * out again in the same changeLib call as the client, so the two never disagree between writes.
 * Items and projects have no such followers and go straight through RecordEdits.
 */
#include "ClientActions.h"

#include "ModelActions.h"
#include "OpenBooks.h"
#include "RecordEdits.h"
#include "ScreenState.h"
#include "Selection.h"
#include "Toast.h"

#include "Books/Lifecycle.h"
#include "Tax/PlaceOfSupply.h"
#include "Tax/TaxRegime.h"

using namespace Qt::Literals::StringLiterals;

// Making, editing, and archiving or deleting clients.

namespace {

// What decides where a client's supplies are taxed; anything else (a phone number, a note) leaves
// the drafts as the user set them.
bool sameTaxIdentity(const Client& a, const Client& b)
{
    // A field that comes to decide the place of supply has to be compared here too, or changing it
    // would leave the client's drafts on their old tax.
    return a.taxID == b.taxID && a.stateCode == b.stateCode && a.country == b.country && a.sez == b.sez;
}

// How a toast names the client: by its name, or as "the client" while it has none.
QString nameInToast(const Client& client, const QString& unnamed)
{
    return client.name.trimmed().isEmpty() ? unnamed : client.name;
}

} // namespace

namespace ClientActions {

Client newClient(AppModel& model)
{
    const Business& business = OpenBooks::of(model).lib().business;
    Client client(u"New client"_s);
    client.currency = business.homeCurrency;
    client.country = business.country;
    // Outside India the state stays unset.
    client.stateCode = business.isIndia() ? business.supplierState() : std::nullopt;
    // The client is in the books before it is selected and its screen shown, so whatever looks up
    // the selection finds it.
    OpenBooks::of(model).changeLib([&client](Library& library) { library.clients.append(client); });
    Selection::of(model).markFresh(client.id);
    Selection::of(model).setSelectedClient(client.id);
    ScreenState::of(model).setScreen(Screen::clients);
    return client;
}

void update(AppModel& model, const Client& client)
{
    const std::optional<Client> stored = OpenBooks::of(model).lib().client(client.id);
    // The drafts follow only a change of the tax identity; a client not in the books has none
    // stored, so drafts that still name it are worked out again.
    const bool rederive = !stored || !sameTaxIdentity(*stored, client);
    OpenBooks::of(model).changeLib([&](Library& library) {
        // Replaces the entry in place and never appends, so saving a client that has left the
        // books doesn't bring it back.
        for (Client& entry : library.clients) {
            if (entry.id == client.id) {
                entry = client;
                break;
            }
        }
        // A new phone number ends here with only the client written; a new state code goes on to
        // the drafts.
        if (!rederive)
            return;
        const std::optional<QString> supplierState = library.business.supplierState();
        for (qsizetype i = 0; i < library.documents.size(); ++i) {
            const Document& document = library.documents.at(i);
            // Issued documents keep the place of supply they were issued with; only drafts follow
            // the client.
            if (document.clientID != client.id || document.state != DocState::draft)
                continue;
            Document draft = document;
            // The place of supply is set before refreshSupply() sees the draft, so the supply is
            // worked out from the new place. A foreign client has none, whatever tax ID or state
            // code is still on its record.
            draft.placeOfSupply = client.isForeign()
                ? std::nullopt
                : PlaceOfSupply::defaultPOS(client.taxID, client.stateCode, supplierState);
            refreshSupply(library, draft);
            library.documents[i] = std::move(draft);
        }
    });
}

// The client as the books hold it, changed and written whole: update() brings the drafts naming it up
// to date when the change is one of its tax identity.
void changeClient(AppModel& model, const QUuid& id, const std::function<void(Client&)>& change)
{
    // A copy is changed, not the stored entry: update() needs the old entry to tell whether the
    // tax identity differs.
    std::optional<Client> client = OpenBooks::of(model).lib().client(id);
    if (!client)
        return;
    change(*client);
    update(model, *client);
}

void setTaxID(AppModel& model, const QUuid& client, const QString& taxID)
{
    changeClient(model, client, [&](Client& c) { c.taxID = taxID; });
}

void setState(AppModel& model, const QUuid& client, const std::optional<QString>& stateCode)
{
    changeClient(model, client, [&](Client& c) { c.stateCode = stateCode; });
}

void setCountry(AppModel& model, const QUuid& client, const QString& country)
{
    changeClient(model, client, [&](Client& c) { c.country = country; });
}

void setSEZ(AppModel& model, const QUuid& client, bool sez)
{
    changeClient(model, client, [&](Client& c) { c.sez = sez; });
}

void deleteClient(AppModel& model, const QUuid& id)
{
    const Library& books = OpenBooks::of(model).lib();
    // A copy of the client, so the toast can still name it after the record has been removed.
    const std::optional<Client> client = books.client(id);
    if (!client)
        return;
    // A document of whatever kind or state counts, a draft as much as an issued invoice, since its
    // clientID would otherwise point at nothing.
    const bool named = std::any_of(books.documents.begin(), books.documents.end(),
        [&id](const Document& document) { return document.clientID == id; });
    if (named) {
        OpenBooks::of(model).changeLib([&id](Library& library) {
            for (Client& entry : library.clients) {
                if (entry.id == id) {
                    entry.archived = true;
                    break;
                }
            }
        });
        Toast::of(model).show(
            nameInToast(*client, u"The client"_s) + u" has invoices, so it’s archived instead"_s, u"archivebox"_s);
        // An archived client is still in the books, so it may stay selected.
        return;
    }
    // Expenses don't keep a client from being deleted: they lose their link to it in the same
    // change, so the books at no point hold an expense naming a client that is gone.
    OpenBooks::of(model).changeLib([&id](Library& library) {
        library.clients.removeIf([&id](const Client& entry) { return entry.id == id; });
        for (qsizetype i = 0; i < library.expenses.size(); ++i) {
            if (library.expenses.at(i).clientID == id)
                library.expenses[i].clientID.reset();
        }
    });
    // Only a selection of this very client is cleared; another client the user has open stays
    // selected.
    if (Selection::of(model).selectedClient() == id)
        Selection::of(model).setSelectedClient(std::nullopt);
    Toast::of(model).show(u"Deleted "_s + nameInToast(*client, u"the client"_s), u"trash"_s);
}

CatalogItem addItem(AppModel& model)
{
    CatalogItem item(u"New item"_s);
    const Business& business = OpenBooks::of(model).lib().business;
    // Where the regime charges no tax the rate is 0, even if the business still has a default rate
    // stored.
    item.taxBP = chargesTax(business.regime) ? business.defaultTaxBP : 0;
    RecordEdits::append(model, &Library::items, item);
    return item;
}

void changeItem(AppModel& model, const QUuid& item, const std::function<void(CatalogItem&)>& change)
{
    RecordEdits::change(model, &Library::items, item, change);
}

void deleteItem(AppModel& model, const QUuid& item)
{
    RecordEdits::remove(model, &Library::items, item);
}

Project addProject(AppModel& model, const QUuid& client)
{
    const Project project(u"New project"_s, client);
    RecordEdits::append(model, &Library::projects, project);
    return project;
}

void changeProject(AppModel& model, const QUuid& project, const std::function<void(Project&)>& change)
{
    RecordEdits::change(model, &Library::projects, project, change);
}

} // namespace ClientActions
