/*
 * Covers how a document is created, takes on a client's details, is stored and is finally issued
 * with a number. Most tests start from books(), change the setting under test, make a document
 * with newDocument, store it with upsert and call issue. Storing has to come before issuing,
 * because issue receives an id and looks the draft up in the library. The library is the shared
 * state: issuing changes both the stored document and the counter of its series. Expected values
 * rely on books() having home state 29 and its series in the order invoice, estimate, credit note.
 */
#include "Books/Lifecycle.h"
#include "support/TestValues.h"

#include "DocumentTestSupport.h"

#include <limits>

using namespace DocumentTest;
using Kind = BooksError::Kind;

namespace {

// Falls in the financial year that began in April 2025, so numbers issued on this day print 25-26
// and are counted under that key.
const Day kLifecycleDay { 2025, 6, 10 };

// A stored draft invoice for the first client with one priced line.
QUuid draft(Library& library, const Day& on = kLifecycleDay, DocKind kind = DocKind::invoice)
{
    Document document = newDocument(library, kind, firstClient(library), on);
    // One unit at 10000 minor units with 18 % tax. A draft needs a line with both a quantity and a
    // price, or issue refuses it with noLines.
    document.lines = { unitLine(10000, 1800) };
    upsert(library, document);
    return document.id;
}

// Looks a stored document up by id and returns a reference into the library's own list. The
// reference must not be used after the list grows or is replaced, so a caller that compares before
// and after takes a copy. An unknown id records a test failure and yields an empty document, which
// lets the calling test run on to its end.
const Document& find(const Library& library, const QUuid& id)
{
    for (const Document& document : library.documents) {
        if (document.id == id)
            return document;
    }
    // Static because it is returned by reference; a plain local would be gone by the time the
    // caller reads it.
    static const Document none;
    ADD_FAILURE() << "no such document";
    return none;
}

} // namespace

// The due date is the issue day plus a number of days picked by kind and client. From 10 June an
// estimate gets 30 days (10 July), whatever the client or business says. An invoice or credit note
// takes the client's 7 days (17 June), or else the business default of 15 (25 June).
TEST(Lifecycle, NewDocumentDueDaysAndDefaults)
{
    Library library = books();
    library.business.defaultDueDays = 15;
    library.business.terms = u"Net 15"_s;
    library.business.roundTotals = false;
    Client weekly(u"Weekly"_s);
    weekly.dueDays = 7;
    const Client& plain = firstClient(library);

    EXPECT_EQ(newDocument(library, DocKind::estimate, weekly, kLifecycleDay).dueDate, Day(2025, 7, 10));
    EXPECT_EQ(newDocument(library, DocKind::invoice, weekly, kLifecycleDay).dueDate, Day(2025, 6, 17));
    EXPECT_EQ(newDocument(library, DocKind::creditNote, weekly, kLifecycleDay).dueDate, Day(2025, 6, 17));
    EXPECT_EQ(newDocument(library, DocKind::invoice, plain, kLifecycleDay).dueDate, Day(2025, 6, 25));
    EXPECT_EQ(newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay).dueDate, Day(2025, 6, 25));

    // Terms come from the business, rounding follows its roundTotals setting, and the series is
    // the one stored for the kind, here the second in the list.
    const Document made = newDocument(library, DocKind::estimate, plain, kLifecycleDay);
    EXPECT_EQ(made.kind, DocKind::estimate);
    EXPECT_EQ(made.state, DocState::draft);
    EXPECT_EQ(made.issueDate, kLifecycleDay);
    EXPECT_EQ(made.seriesID, library.series.at(1).id);
    EXPECT_EQ(made.terms, u"Net 15"_s);
    EXPECT_FALSE(made.roundOff);
    EXPECT_TRUE(made.notes.isEmpty());
    EXPECT_TRUE(library.documents.isEmpty()) << "a new draft is not stored";

    // With no series to choose from, the draft is still made and its series id stays empty; the
    // refusal comes later, from issue.
    library.series.clear();
    EXPECT_FALSE(newDocument(library, DocKind::invoice, plain, kLifecycleDay).seriesID);
}

// Without a client there is nothing to derive currency or place from, so the business's home
// currency is used at a rate of 1, written as 1'000'000 millionths.
TEST(Lifecycle, NewDocumentWithoutClientKeepsHomeCurrencyAndIntraState)
{
    Library library = books();
    library.business.regime = TaxRegime::simple;
    library.business.homeCurrency = u"AED"_s;
    const Document made = newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay);
    EXPECT_EQ(made.currency, u"AED"_s);
    EXPECT_EQ(made.rateMicros, 1'000'000);
    EXPECT_FALSE(made.placeOfSupply);
    EXPECT_FALSE(made.clientID);
    EXPECT_EQ(made.supply, SupplyType::intraState);
}

// Each row applies one client to a fresh document and states the currency, rate, place of supply
// and supply type that must come out. The supplier sits in state 29, so place 29 gives intraState
// and any other Indian state in the table gives interState.
TEST(Lifecycle, ApplyClientCurrencyRateAndPlaceOfSupply)
{
    Library library = books();
    // Two USD rates for the same day, so that the test can tell the first match (83) from the last
    // (90).
    library.rates = { FXRate(u"USD"_s, 83'000'000, kLifecycleDay), FXRate(u"USD"_s, 90'000'000, kLifecycleDay) };
    struct Row {
        const char* what;
        Client client;
        QString currency;
        qint64 rateMicros;
        std::optional<QString> pos;
        SupplyType supply;
    };
    Client emptyCurrency(u"A"_s);
    emptyCurrency.currency.clear();
    emptyCurrency.stateCode = u"27"_s;
    Client usd(u"B"_s);
    usd.currency = u"USD"_s;
    usd.country = u"US"_s;
    // A foreign currency with an Indian address: the country decides whether the supply is an
    // export, so this one stays domestic although it bills in EUR.
    Client noRate(u"C"_s);
    noRate.currency = u"EUR"_s;
    noRate.country = u"India"_s;
    // The tax id starts with 33 while the stored state says 27. The tax id must win, and must be
    // read even in lower case.
    Client byGSTIN(u"D"_s);
    byGSTIN.taxID = u"33aaaca1234a1z5"_s;
    byGSTIN.stateCode = u"27"_s;
    Client unknownState(u"E"_s);
    unknownState.stateCode = u"99"_s;
    // The client shares the supplier's state 29, which would otherwise give intraState; the SEZ
    // flag has to take precedence.
    Client sez(u"F"_s);
    sez.sez = true;
    sez.stateCode = u"29"_s;
    // Currency codes are matched letter for letter, so usd does not find the USD rate and the rate
    // becomes 0, the mark for a rate still to be entered.
    Client lowerCaseCode(u"G"_s);
    lowerCaseCode.currency = u"usd"_s;
    const Row rows[] = {
        { "empty currency is the home currency", emptyCurrency, u"INR"_s, 1'000'000, u"27"_s, SupplyType::interState },
        { "first stored rate, foreign: no place of supply", usd, u"USD"_s, 83'000'000, std::nullopt,
            SupplyType::exportLUT },
        { "no stored rate marks it missing", noRate, u"EUR"_s, 0, u"29"_s, SupplyType::intraState },
        { "state of the GSTIN", byGSTIN, u"INR"_s, 1'000'000, u"33"_s, SupplyType::interState },
        { "unknown state falls back to the supplier's", unknownState, u"INR"_s, 1'000'000, u"29"_s,
            SupplyType::intraState },
        { "SEZ", sez, u"INR"_s, 1'000'000, u"29"_s, SupplyType::sezLUT },
        { "rates compared exactly", lowerCaseCode, u"usd"_s, 0, u"29"_s, SupplyType::intraState },
    };
    // The supply type is worked out from the stored client.
    for (const Row& row : rows)
        library.clients.append(row.client);
    // Every row starts from a new document without a client, so nothing set by an earlier row can
    // carry over. The notes and the due date are checked to show that applyClient leaves them as
    // they were.
    for (const Row& row : rows) {
        Document document = newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay);
        document.notes = u"kept"_s;
        applyClient(library, row.client, document);
        EXPECT_EQ(document.clientID, row.client.id) << row.what;
        EXPECT_EQ(document.currency, row.currency) << row.what;
        EXPECT_EQ(document.rateMicros, row.rateMicros) << row.what;
        EXPECT_EQ(document.placeOfSupply, row.pos) << row.what;
        EXPECT_EQ(document.supply, row.supply) << row.what;
        EXPECT_EQ(document.dueDate, Day(2025, 6, 25)) << row.what;
        EXPECT_EQ(document.notes, u"kept"_s) << row.what;
    }

    // The same foreign client with the LUT switched off on the document: the export is then taxed,
    // so the flag must be read from the document at the time the client is applied.
    Document document = newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay);
    document.lut = false;
    applyClient(library, usd, document);
    EXPECT_EQ(document.supply, SupplyType::exportWithIGST);
}

// noTax serves as a marker here: under the regime of these books a client in state 27 gives
// interState, so a value that is still noTax proves refreshSupply did not touch the document.
TEST(Lifecycle, RefreshSupplyOnlyChangesDrafts)
{
    Library library = books();
    Client other(u"Mumbai"_s);
    other.stateCode = u"27"_s;
    library.clients.append(other);
    for (const DocState state : { DocState::issued, DocState::void_, DocState::accepted, DocState::declined }) {
        Document document = newDocument(library, DocKind::invoice, other, kLifecycleDay);
        document.supply = SupplyType::noTax;
        document.state = state;
        refreshSupply(library, document);
        EXPECT_EQ(document.supply, SupplyType::noTax);
    }
    // The same setup left as a draft does get recalculated: place 27 against the supplier's 29
    // gives interState.
    Document document = newDocument(library, DocKind::invoice, other, kLifecycleDay);
    document.supply = SupplyType::noTax;
    refreshSupply(library, document);
    EXPECT_EQ(document.supply, SupplyType::interState);
    EXPECT_EQ(document.placeOfSupply, u"27"_s);

    // A client that is gone counts as an Indian client without SEZ.
    library.clients.removeLast();
    // The document still holds place of supply 27 from before, so the result stays interState
    // although the client can no longer be looked up.
    refreshSupply(library, document);
    EXPECT_EQ(document.supply, SupplyType::interState);
    // A business under the composition scheme charges no tax on its documents, so the regime
    // outranks the comparison of states.
    library.business.regime = TaxRegime::gstComposition;
    refreshSupply(library, document);
    EXPECT_EQ(document.supply, SupplyType::noTax);
}

// Documents are matched by id. A known id is overwritten where it stands, which keeps the order of
// the list, and a new id goes to the end.
TEST(Lifecycle, UpsertReplacesInPlaceOrAppends)
{
    Library library = books();
    const QUuid first = draft(library);
    const QUuid second = draft(library);
    // A copy is needed, since find gives a constant reference and the stored document must not
    // change before upsert is called.
    Document changed = find(library, first);
    changed.notes = u"changed"_s;
    upsert(library, changed);
    ASSERT_EQ(library.documents.size(), 2);
    EXPECT_EQ(library.documents.at(0).notes, u"changed"_s);
    EXPECT_EQ(library.documents.at(1).id, second);
}

// Each case is built to fail at one check and, where it can, to break a later one too, which fixes
// the order: draft state, client, lines, rate, series. A caller that shows the first refusal to
// the user depends on that order.
TEST(Lifecycle, IssueRefusalsInOrderLeaveTheLibraryAlone)
{
    Library library = books();
    // A stored USD rate of 0 counts as no rate, so it cannot rescue the dollar draft further down.
    library.rates = { FXRate(u"USD"_s, 0, kLifecycleDay) };

    // An id that names no document is refused in the same way as a document that is no longer a
    // draft.
    expectRefused(
        library, [&] { issue(library, QUuid::createUuid(), std::nullopt); }, BooksError(Kind::notDraft));

    // Issuing once succeeds; the second call on the same id must fail, or a document could be
    // given two numbers.
    const QUuid issued = draft(library);
    issue(library, issued, std::nullopt);
    expectRefused(
        library, [&] { issue(library, issued, std::nullopt); }, BooksError(Kind::notDraft));

    // This draft has neither client nor lines, and the client is reported first.
    Document bare = newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay);
    upsert(library, bare);
    expectRefused(
        library, [&] { issue(library, bare.id, std::nullopt); }, BooksError(Kind::noClient));

    // Here a client id is set but names nobody in the library. That is treated like having no
    // client, even though the line itself is fine.
    Document gone = newDocument(library, DocKind::invoice, std::nullopt, kLifecycleDay);
    gone.clientID = QUuid::createUuid();
    gone.lines = { unitLine(100) };
    upsert(library, gone);
    expectRefused(
        library, [&] { issue(library, gone.id, std::nullopt); }, BooksError(Kind::noClient));

    Document empty = newDocument(library, DocKind::invoice, firstClient(library), kLifecycleDay);
    // One line has a price but quantity 0, the other has one unit at price 0. Neither counts as
    // something to bill, so the document is as good as empty.
    empty.lines = { Line(u"No quantity"_s, 0, 500, 0), Line(u"No price"_s, 1000, 0, 1800) };
    upsert(library, empty);
    expectRefused(
        library, [&] { issue(library, empty.id, std::nullopt); }, BooksError(Kind::noLines));

    Document dollars = newDocument(library, DocKind::invoice, firstClient(library), kLifecycleDay);
    // A negative price does count as a line, so this draft passes the line check and reaches the
    // one for the rate.
    dollars.lines = { unitLine(-100) };
    dollars.currency = u"USD"_s;
    dollars.rateMicros = 0;
    upsert(library, dollars);
    expectRefused(
        library, [&] { issue(library, dollars.id, std::nullopt); }, BooksError::missingRate(u"USD"_s));

    const QUuid estimate = draft(library, kLifecycleDay, DocKind::estimate);
    // The draft was made while the series existed and still carries its id. With every estimate
    // series removed there is none to fall back on either.
    library.series.removeIf([](const NumberSeries& series) { return series.kind == DocKind::estimate; });
    expectRefused(
        library, [&] { issue(library, estimate, std::nullopt); }, BooksError(Kind::noSeries));
}

// The day passed to issue replaces the draft's issue date and also selects the counter: 2 April
// 2026 belongs to 26-27, although the draft is dated June 2025. The due date is left alone.
TEST(Lifecycle, IssueNumbersFreezesPartiesAndMovesTheCounter)
{
    Library library = books();
    library.business.taxID = u"27AAACA1234A1ZK"_s; // its state wins over the stored 29
    const QUuid id = draft(library);
    // Kept as a copy, because a reference would show the values after issuing and the comparison
    // of due dates would prove nothing.
    const Document before = find(library, id);

    EXPECT_EQ(issue(library, id, Day(2026, 4, 2)), u"INV/26-27/001"_s);
    const Document& after = find(library, id);
    EXPECT_EQ(after.state, DocState::issued);
    EXPECT_EQ(after.number, u"INV/26-27/001"_s);
    EXPECT_EQ(after.issueDate, Day(2026, 4, 2));
    EXPECT_EQ(after.dueDate, before.dueDate);
    EXPECT_EQ(after.seriesID, library.series.at(0).id);
    // The whole map is compared, so this also shows that no counter was started for 25-26, the
    // year of the draft's original date.
    EXPECT_EQ(library.series.at(0).next, (QMap<QString, qint64> { { u"26-27"_s, 2 } }));
    ASSERT_TRUE(after.billTo && after.seller);
    EXPECT_EQ(*after.billTo, PartySnapshot(firstClient(library)));
    EXPECT_EQ(*after.seller,
        PartySnapshot(u"Kaveri Studio"_s, u"12 MG Road, Bengaluru"_s, u"27AAACA1234A1ZK"_s, u"27"_s, u"IN"_s,
            u"hello@kaveri.example"_s));
    // Issued under the business's own state 27 for a client in 29.
    EXPECT_EQ(after.supply, SupplyType::interState);

    // The snapshot stays as it was when the client changes.
    library.clients[0].name = u"Renamed"_s;
    EXPECT_EQ(find(library, id).billTo->name, u"Nandi Foods"_s);

    // The next draft of the period takes 2; an issue with no day keeps the draft's own date.
    const QUuid next = draft(library, Day(2026, 5, 1));
    EXPECT_EQ(issue(library, next, std::nullopt), u"INV/26-27/002"_s);
    EXPECT_EQ(library.series.at(0).next.value(u"26-27"_s), 3);
}

// A number is skipped if a document of the same kind already carries it, whatever its state. With
// 001 on a void invoice and 002 on a draft, the next free one is 003, which an estimate may hold
// at the same time. The counter is then stored as 4, one past the number given out.
TEST(Lifecycle, IssueSkipsNumbersTakenByTheSameKind)
{
    Library library = books();
    stored(library, DocKind::invoice, DocState::void_, { unitLine(100) });
    library.documents.last().number = u"INV/25-26/001"_s;
    stored(library, DocKind::invoice, DocState::draft, { unitLine(100) });
    library.documents.last().number = u"INV/25-26/002"_s; // a draft that carries a number counts
    stored(library, DocKind::estimate, DocState::issued, { unitLine(100) });
    library.documents.last().number = u"INV/25-26/003"_s; // another kind does not
    const QUuid id = draft(library);

    EXPECT_EQ(issue(library, id, std::nullopt), u"INV/25-26/003"_s);
    EXPECT_EQ(library.series.at(0).next.value(u"25-26"_s), 4);

    // A counter left far behind (books restored from an old copy) moves past every number in use.
    for (int counter = 60; counter >= 4; --counter) {
        // Fills 004 to 060 from the top down. Multiples of 7 go to credit notes, which leaves 007,
        // 014, 021 and so on up to 056 free for invoices.
        stored(library, counter % 7 == 0 ? DocKind::creditNote : DocKind::invoice, DocState::issued, {});
        library.documents.last().number = u"INV/25-26/"_s + QString::number(counter).rightJustified(3, u'0');
    }
    // Set back to 1, the counter must pass 001 to 006, all held by invoices, before it reaches
    // 007. Each issue then goes on from where the last one ended.
    library.series[0].next.insert(u"25-26"_s, 1);
    EXPECT_EQ(issue(library, draft(library), std::nullopt), u"INV/25-26/007"_s); // held by a credit note only
    EXPECT_EQ(issue(library, draft(library), std::nullopt), u"INV/25-26/014"_s);
    EXPECT_EQ(issue(library, draft(library), std::nullopt), u"INV/25-26/021"_s);
    // Starting from 50, the numbers 050 to 055 are taken, so 056 is issued and 57 is stored.
    library.series[0].next.insert(u"25-26"_s, 50);
    EXPECT_EQ(issue(library, draft(library), std::nullopt), u"INV/25-26/056"_s);
    EXPECT_EQ(library.series.at(0).next.value(u"25-26"_s), 57);
}

// The series named by the draft comes first, even if its kind differs; the first series of the
// document's kind is just the fallback.
TEST(Lifecycle, IssueChoosesTheSeries)
{
    Library library = books();
    // A series of another kind named by the draft is used as it is.
    Document invoice = newDocument(library, DocKind::invoice, firstClient(library), kLifecycleDay);
    invoice.lines = { unitLine(100) };
    // The third series is the one for credit notes, hence an invoice numbered with CN.
    invoice.seriesID = library.series.at(2).id;
    upsert(library, invoice);
    EXPECT_EQ(issue(library, invoice.id, std::nullopt), u"CN/25-26/001"_s);

    // A series id that names nothing falls back to the first of the kind, and is replaced by it.
    Document lost = newDocument(library, DocKind::invoice, firstClient(library), kLifecycleDay);
    lost.lines = { unitLine(100) };
    lost.seriesID = QUuid::createUuid();
    upsert(library, lost);
    EXPECT_EQ(issue(library, lost.id, std::nullopt), u"INV/25-26/001"_s);
    EXPECT_EQ(find(library, lost.id).seriesID, library.series.at(0).id);
}

// Under the GST regimes a number may have 16 characters as a reader sees them, not as they are
// stored. The limit is checked before anything is saved, so a refused issue uses up no number and
// the same draft can be issued once the pattern is shorter.
TEST(Lifecycle, IndianNumbersHaveAtMostSixteenPerceivedCharacters)
{
    Library library = books();
    library.series[0].pattern = u"INVOICE-{FY}-{####}"_s; // INVOICE-25-26-0001: 18 characters
    const QUuid id = draft(library);
    expectRefused(
        library, [&] { issue(library, id, std::nullopt); }, BooksError::numberTooLong(u"INVOICE-25-26-0001"_s));
    library.series[0].pattern = u"INVOIC-{FY}-{###}"_s; // 16
    EXPECT_EQ(issue(library, id, std::nullopt), u"INVOIC-25-26-001"_s);

    // Accented letters written with combining marks count once each.
    library.series[0].pattern = u"E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301/{#####}"_s;
    const QUuid accented = draft(library);
    // Ten letters of two code units each, a slash and five digits make 26 code units, but 16
    // visible characters, which is just within the limit.
    EXPECT_EQ(issue(library, accented, std::nullopt).size(), 26);

    library.business.regime = TaxRegime::gstComposition;
    library.series[0].pattern = u"INVOICE-{FY}-{####}"_s;
    // The counter for 25-26 stands at 2, since 001 was issued above and the accented pattern,
    // having no year in it, counted under another key.
    const QUuid composition = draft(library);
    expectRefused(
        library, [&] { issue(library, composition, std::nullopt); },
        BooksError::numberTooLong(u"INVOICE-25-26-0002"_s));

    // The simple regime has no such limit, so the very draft just refused goes through with the
    // same number.
    library.business.regime = TaxRegime::simple;
    EXPECT_EQ(issue(library, composition, std::nullopt), u"INVOICE-25-26-0002"_s);
}

// A credit note has to be taxed like the invoice it corrects. The client is in state 29 and would
// give intraState, so interState and 27 can come from nowhere but the linked invoice.
TEST(Lifecycle, IssueCreditNoteTakesTheInvoiceSupply)
{
    Library library = books();
    Document invoice = stored(library, DocKind::invoice, DocState::issued, { unitLine(10000, 1800) });
    library.documents.last().supply = SupplyType::interState;
    library.documents.last().placeOfSupply = u"27"_s;

    Document note = newDocument(library, DocKind::creditNote, firstClient(library), kLifecycleDay);
    note.lines = { unitLine(100, 1800) };
    note.linkedID = invoice.id;
    upsert(library, note);
    // The copy gets its own id, or upsert would overwrite the first note instead of adding a
    // second. Its link names no document, so its supply is worked out from the client.
    Document stray = note;
    stray.id = QUuid::createUuid();
    stray.linkedID = QUuid::createUuid();
    upsert(library, stray);

    issue(library, note.id, std::nullopt);
    EXPECT_EQ(find(library, note.id).supply, SupplyType::interState);
    EXPECT_EQ(find(library, note.id).placeOfSupply, u"27"_s);
    issue(library, stray.id, std::nullopt);
    EXPECT_EQ(find(library, stray.id).supply, SupplyType::intraState);
    EXPECT_EQ(find(library, stray.id).placeOfSupply, u"29"_s);
    EXPECT_EQ(find(library, stray.id).number, u"CN/25-26/002"_s);
}

// The last counter value can still be issued, and the stored counter then stays there, since
// adding one would overflow. The next draft finds that number taken and has nowhere to go, so it
// is refused with the number named in the error.
TEST(Lifecycle, CounterAtTheEndOfItsRangeIsRefusedNotWrapped)
{
    Library library = books();
    // Under the simple regime the limit of 16 characters does not apply, which lets so long a
    // number be issued at all.
    library.business.regime = TaxRegime::simple;
    library.series[0].next.insert(u"25-26"_s, kMax);
    const QUuid first = draft(library);
    const QString number = issue(library, first, std::nullopt);
    EXPECT_EQ(number, u"INV/25-26/"_s + QString::number(kMax));
    EXPECT_EQ(library.series.at(0).next.value(u"25-26"_s), kMax);

    const QUuid second = draft(library);
    expectRefused(
        library, [&] { issue(library, second, std::nullopt); }, BooksError::numberTooLong(number));
}
