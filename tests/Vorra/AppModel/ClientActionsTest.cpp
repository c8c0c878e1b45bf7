/*
 * Checks what changing a client does to the rest of the books, by calling ClientActions and
 * DocumentActions on the fixture's model and reading the result back from the library, the
 * selection, the screen and the toast. The thread through it is tax identity: a client's GSTIN,
 * state, country and SEZ flag decide the place of supply and supply type of its drafts, while
 * issued documents keep theirs. The books revision serves as proof that a call on an unknown
 * client wrote nothing. The fixture starts with two clients, Nandi Foods first and Acme Traders
 * second, and many counts and indices below rest on that.
 */
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "DocumentModelTest.h"

#include "Books/Expenses.h"

// A new client copies country and currency from the business. Its state comes from the first two
// characters of the business's GSTIN if there is one, else from the business's state code. In the
// second row the GSTIN starts with 27 and wins over the state 29; in the last row the regime is
// simple, so the client gets no state although the business has one.
TEST_F(DocumentModelTest, NewClientTakesTheBusinessesCountryCurrencyAndState)
{
    const struct {
        TaxRegime regime;
        std::optional<QString> businessState;
        QString businessGSTIN;
        std::optional<QString> clientState;
    } cases[] = {
        { TaxRegime::gstIndia, u"29"_s, QString(), u"29"_s },
        { TaxRegime::gstComposition, u"29"_s, u"27AAPFU0939F1ZV"_s, u"27"_s },
        { TaxRegime::gstIndia, std::nullopt, QString(), std::nullopt },
        { TaxRegime::simple, u"29"_s, QString(), std::nullopt },
    };
    for (const auto& c : cases) {
        // Country and currency are switched along with the regime, so that the comparison with the
        // business below is made against GB and GBP as well as IN and INR.
        m_model->books().changeLib([&c](Library& library) {
            library.business.regime = c.regime;
            library.business.stateCode = c.businessState;
            library.business.taxID = c.businessGSTIN;
            library.business.country = c.regime == TaxRegime::simple ? u"GB"_s : u"IN"_s;
            library.business.homeCurrency = c.regime == TaxRegime::simple ? u"GBP"_s : u"INR"_s;
        });
        // The pass before left the clients screen showing. Starting again from the bank screen
        // makes the check below prove that newClient moved there itself.
        m_model->screenState().setScreen(Screen::bank);
        const Client made = ClientActions::newClient(*m_model);
        EXPECT_EQ(made.name, u"New client"_s);
        EXPECT_EQ(made.stateCode, c.clientState);
        EXPECT_EQ(made.country, m_model->books().lib().business.country);
        EXPECT_EQ(made.currency, m_model->books().lib().business.homeCurrency);
        // The returned client must equal the stored one, which goes at the end of the list.
        EXPECT_EQ(m_model->books().lib().clients.last(), made);
        EXPECT_EQ(m_model->selection().selectedClient(), made.id);
        EXPECT_EQ(m_model->screenState().screen(), Screen::clients);
    }
    // The fixture's two clients plus one from each of the four rows.
    EXPECT_EQ(m_model->books().lib().clients.size(), 6);
}

// ClientActions::update compares the client with the one in the books: a change outside the tax
// identity leaves a place of supply set by hand alone, while a change within it works out the
// client's drafts again and overwrites that choice.
TEST_F(DocumentModelTest, DraftsFollowAClientOnlyWhenItsTaxIdentityChanges)
{
    const QUuid chosen = draft(DocKind::invoice, nandi().id, 1000);
    const QUuid issued = issuedInvoice(1000);
    const QUuid estimate = draft(DocKind::estimate, nandi().id, 1000);
    // Nandi's drafts start at home, in state 29. Moving this one to 27 makes it inter-state, a
    // value that a needless recalculation would visibly undo.
    Document byHand = document(chosen);
    byHand.placeOfSupply = u"27"_s; // the user's own choice on this draft
    DocumentActions::update(*m_model, byHand);

    // A phone number has no bearing on tax, so it is stored and the draft stays at 27.
    Client client = nandi();
    client.phone = u"+91 80 5550 1234"_s;
    ClientActions::update(*m_model, client);
    EXPECT_EQ(m_model->books().lib().clients.first().phone, client.phone);
    EXPECT_EQ(document(chosen).placeOfSupply, u"27"_s);
    EXPECT_EQ(document(chosen).supply, SupplyType::interState);

    // The rows build on one another, as each edit starts from the client the row before left
    // behind. "India in capitals" gets 29 from the state code set two rows earlier, so reordering
    // the rows changes what they should expect.
    const struct {
        const char* name;
        std::function<void(Client&)> edit;
        std::optional<QString> pos;
        SupplyType supply;
    } cases[] = {
        { "GSTIN of another state", [](Client& c) { c.taxID = u"27AAPFU0939F1ZV"_s; }, u"27"_s,
            SupplyType::interState },
        { "back home by state",
            [](Client& c) {
                // The GSTIN from the row before gave 27 and would go on deciding the place, so it
                // has to go before the state code can bring the drafts back to 29.
                c.taxID.clear();
                c.stateCode = u"29"_s;
            },
            u"29"_s, SupplyType::intraState },
        { "abroad", [](Client& c) { c.country = u"Singapore"_s; }, std::nullopt, SupplyType::exportLUT },
        { "India in capitals", [](Client& c) { c.country = u"INDIA"_s; }, u"29"_s, SupplyType::intraState },
        { "SEZ", [](Client& c) { c.sez = true; }, u"29"_s, SupplyType::sezLUT },
    };
    for (const auto& c : cases) {
        Client edited = nandi();
        c.edit(edited);
        ClientActions::update(*m_model, edited);
        // Estimates follow the client just as draft invoices do.
        for (const QUuid& id : { chosen, estimate }) {
            EXPECT_EQ(document(id).placeOfSupply, c.pos) << c.name;
            EXPECT_EQ(document(id).supply, c.supply) << c.name;
        }
        // The issued invoice was made out under the old identity and keeps 29, intra-state,
        // through every row.
        EXPECT_EQ(document(issued).placeOfSupply, u"29"_s) << c.name;
        EXPECT_EQ(document(issued).supply, SupplyType::intraState) << c.name;
    }

    // A client the books do not hold is not added; drafts naming it are still worked out again.
    Client stranger(u"Stranger"_s);
    stranger.stateCode = u"27"_s;
    // The copy keeps the id of the chosen draft, so the upsert replaces that draft with one naming
    // a client that is not in the books. It stood at 29 after the SEZ row, and 27 can come only
    // from the stranger's state.
    Document orphan = document(chosen);
    orphan.clientID = stranger.id;
    m_model->books().changeLib([&orphan](Library& library) { upsert(library, orphan); });
    ClientActions::update(*m_model, stranger);
    EXPECT_EQ(m_model->books().lib().clients.size(), 2);
    EXPECT_EQ(document(chosen).placeOfSupply, u"27"_s);
}

// Of the narrower actions, those that set state, GSTIN, country or SEZ recalculate the drafts, and
// changeClient does not when it touches the name or the currency. Setting the state the client
// already has counts as no change.
TEST_F(DocumentModelTest, OnlyTheTaxIdentityActionsMoveTheClientsDrafts)
{
    const Client original = nandi();
    const QUuid chosen = draft(DocKind::invoice, original.id, 1000);
    const QUuid other = draft(DocKind::invoice, acme().id, 1000);
    // State 33 belongs to neither client, so it survives only if nothing works the draft out
    // again. DocumentActions::update keeps the place given and derives the supply from it: 33
    // against the business's 29 is inter-state.
    const auto byHand = [this](const QUuid& id, const QString& pos) {
        Document edited = document(id);
        edited.placeOfSupply = pos;
        DocumentActions::update(*m_model, edited);
    };
    byHand(other, u"33"_s);

    const struct {
        const char* name;
        std::function<void(AppModel&, const QUuid&)> action;
        std::optional<QString> pos;
        SupplyType supply;
    } cases[] = {
        { "name",
            [](AppModel& m, const QUuid& id) {
                ClientActions::changeClient(m, id, [](Client& c) { c.name = u"Nandi"_s; });
            },
            u"33"_s, SupplyType::interState },
        { "currency",
            [](AppModel& m, const QUuid& id) {
                ClientActions::changeClient(m, id, [](Client& c) { c.currency = u"USD"_s; });
            },
            u"33"_s, SupplyType::interState },
        { "the state it has", [](AppModel& m, const QUuid& id) { ClientActions::setState(m, id, u"29"_s); }, u"33"_s,
            SupplyType::interState },
        { "another state", [](AppModel& m, const QUuid& id) { ClientActions::setState(m, id, u"27"_s); }, u"27"_s,
            SupplyType::interState },
        { "no state", [](AppModel& m, const QUuid& id) { ClientActions::setState(m, id, std::nullopt); }, u"29"_s,
            SupplyType::intraState },
        { "GSTIN", [](AppModel& m, const QUuid& id) { ClientActions::setTaxID(m, id, u"27AAPFU0939F1ZV"_s); }, u"27"_s,
            SupplyType::interState },
        { "abroad", [](AppModel& m, const QUuid& id) { ClientActions::setCountry(m, id, u"SG"_s); }, std::nullopt,
            SupplyType::exportLUT },
        { "SEZ", [](AppModel& m, const QUuid& id) { ClientActions::setSEZ(m, id, true); }, u"29"_s,
            SupplyType::sezLUT },
    };
    for (const auto& c : cases) {
        // The order matters: putting the original client back may itself recalculate the drafts,
        // for instance after the row that moved it to 27, so the choice of 33 has to be made
        // afterwards.
        ClientActions::update(*m_model, original);
        byHand(chosen, u"33"_s);
        c.action(*m_model, original.id);
        EXPECT_EQ(document(chosen).placeOfSupply, c.pos) << c.name;
        EXPECT_EQ(document(chosen).supply, c.supply) << c.name;
        // Acme's draft was set to 33 once, before the loop, and must not move when Nandi changes.
        EXPECT_EQ(document(other).placeOfSupply, u"33"_s) << c.name;
    }

    // A client that has left the books is not written back.
    const quint64 before = m_model->books().revision();
    // An unchanged revision shows that the call did not write at all, not even the same books
    // again.
    ClientActions::setState(*m_model, QUuid::createUuid(), u"27"_s);
    EXPECT_EQ(m_model->books().revision(), before);
    EXPECT_EQ(m_model->books().lib().clients.size(), 2);
}

// Any document, even a draft estimate, is enough to have the client archived in place of deleted.
// Expenses and projects do not hold it back.
TEST_F(DocumentModelTest, AClientWithDocumentsIsArchivedOtherwiseDeleted)
{
    draft(DocKind::estimate, acme().id, 1000);
    const QUuid acmeID = acme().id;
    m_model->selection().setSelectedClient(acmeID);
    ClientActions::deleteClient(*m_model, acmeID);
    EXPECT_TRUE(m_model->books().lib().client(acmeID)->archived);
    EXPECT_EQ(toastText(), u"Acme Traders has invoices, so it’s archived instead"_s);
    EXPECT_EQ(toastSymbol(), u"archivebox"_s);
    // An archived client is still in the books, so the selection may go on pointing at it.
    EXPECT_EQ(m_model->selection().selectedClient(), acmeID);

    // Nandi has a billable expense and a project but no document, so it can really be deleted.
    const QUuid nandiID = nandi().id;
    Expense lunch(Day(2025, 6, 3));
    lunch.clientID = nandiID;
    lunch.billable = true;
    m_model->books().changeLib([&](Library& library) {
        upsert(library, lunch);
        library.projects.append(Project(u"Menu cards"_s, nandiID));
    });
    m_model->selection().setSelectedClient(nandiID);
    ClientActions::deleteClient(*m_model, nandiID);
    EXPECT_FALSE(m_model->books().lib().client(nandiID));
    // The expense loses its link to the client, while the project keeps the id of the deleted one.
    // Code that looks up a project's client must therefore cope with finding none.
    EXPECT_FALSE(m_model->books().lib().expense(lunch.id)->clientID);
    EXPECT_EQ(m_model->books().lib().projects.first().clientID, nandiID);
    EXPECT_FALSE(m_model->selection().selectedClient());
    EXPECT_EQ(toastText(), u"Deleted Nandi Foods"_s);
    EXPECT_EQ(toastSymbol(), u"trash"_s);

    const quint64 before = m_model->books().revision();
    ClientActions::deleteClient(*m_model, QUuid::createUuid());
    EXPECT_EQ(m_model->books().revision(), before);

    // A client whose name was cleared is named as such.
    for (const QString& name : { u""_s, u"  "_s }) {
        Client unnamed = ClientActions::newClient(*m_model);
        unnamed.name = name;
        ClientActions::update(*m_model, unnamed);
        ClientActions::deleteClient(*m_model, unnamed.id);
        EXPECT_FALSE(m_model->books().lib().client(unnamed.id));
        EXPECT_EQ(toastText(), u"Deleted the client"_s);
    }
    Client billed = ClientActions::newClient(*m_model);
    billed.name.clear();
    ClientActions::update(*m_model, billed);
    draft(DocKind::invoice, billed.id, 1000);
    ClientActions::deleteClient(*m_model, billed.id);
    EXPECT_EQ(toastText(), u"The client has invoices, so it’s archived instead"_s);
}

// Rebilling looks for the client's first draft invoice in the order of the books, makes one if
// there is none, and then selects it and shows the invoices.
TEST_F(DocumentModelTest, RebillingAddsExpensesToTheClientsFirstDraftInvoice)
{
    QList<QUuid> expenses;
    for (const char* vendor : { "City Taxi", "Print Hub", "Cafe Aroma" }) {
        Expense expense(Day(2025, 6, 3));
        expense.vendor = QString::fromUtf8(vendor);
        expense.amount = 10000;
        m_model->books().changeLib([&expense](Library& library) { upsert(library, expense); });
        expenses << expense.id;
    }

    // Only an estimate so far: a new draft invoice is made, without its blank line.
    draft(DocKind::estimate, nandi().id, 1000);
    DocumentActions::rebill(*m_model, { expenses[0] }, nandi().id);
    const QUuid first = *m_model->selection().selectedDoc();
    EXPECT_EQ(document(first).kind, DocKind::invoice);
    ASSERT_EQ(document(first).lines.size(), 1);
    EXPECT_EQ(document(first).lines[0].name, u"Reimbursable: City Taxi"_s);
    EXPECT_EQ(toastText(), u"Added 1 expense to the draft"_s);
    EXPECT_EQ(toastSymbol(), u"arrow.uturn.forward"_s);
    EXPECT_EQ(m_model->screenState().screen(), Screen::invoices);

    // The first draft in the books takes them; lines blank in both name and price go, others stay.
    const QUuid second = draft(DocKind::invoice, nandi().id, 1000);
    m_model->books().changeLib([&first](Library& library) {
        // Quantity is 1000 thousandths, that is one, on the three lines. The first has neither
        // name nor price and is dropped by the next rebill; the second has a price of 500 and the
        // third a name, so both stay.
        for (Document& document : library.documents) {
            if (document.id == first)
                document.lines << Line(QString(), 1000, 0, 0) << Line(QString(), 1000, 500, 0)
                               << Line(u"Named"_s, 1000, 0, 0);
        }
    });
    // Set to estimates so that the check below shows rebill switching the list back to invoices.
    m_model->screenState().setDocKind(DocKind::estimate);
    // The first expense is already on the draft and is not added twice, and the unknown id adds no
    // line. The draft ends with five lines: City Taxi, the two kept above, then Print Hub and Cafe
    // Aroma. The toast counts the four ids passed in.
    DocumentActions::rebill(*m_model, { expenses[0], expenses[1], expenses[2], QUuid::createUuid() }, nandi().id);
    EXPECT_EQ(m_model->selection().selectedDoc(), first);
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::invoice);
    QStringList names;
    for (const Line& line : document(first).lines)
        names << line.name;
    EXPECT_EQ(names,
        QStringList({ u"Reimbursable: City Taxi"_s, QString(), u"Named"_s, u"Reimbursable: Print Hub"_s,
            u"Reimbursable: Cafe Aroma"_s }));
    EXPECT_EQ(toastText(), u"Added 4 expenses to the draft"_s);
    EXPECT_EQ(document(second).lines.size(), 1);

    // Acme has no draft yet, so even an empty list makes and selects one, here without any line.
    DocumentActions::rebill(*m_model, {}, acme().id);
    EXPECT_EQ(toastText(), u"Added 0 expenses to the draft"_s);
    EXPECT_TRUE(document(*m_model->selection().selectedDoc()).lines.isEmpty());
}
