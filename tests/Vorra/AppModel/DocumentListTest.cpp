/*
 * Checks which documents the model lists, in what order, and how new or edited drafts get their
 * values. The list is the books' documents of the kind on show, narrowed by filter and search,
 * with drafts first, then by newest date, then by greater number text. It has to follow the books,
 * the screen state and the current day, so the tests change one of these and read docs() again.
 * Most list tests write documents straight into the library to control state, number and date,
 * while those on drafts go through DocumentActions. One test compares the list with a separate,
 * plain sort.
 */
#include "AppModel/DocumentActions.h"
#include "DocumentModelTest.h"

#include "Support/CodePointOrder.h"

#include <algorithm>

namespace {

// A document put straight into the books, in the state and with the number given.
Document put(AppModel& model, DocState state, Day issued, const std::optional<QString>& number,
    const std::optional<QUuid>& client = std::nullopt, DocKind kind = DocKind::invoice)
{
    // Due 30 days after issue, which the filter test relies on to tell late invoices from those
    // still running.
    Document document(kind, issued, issued.addingDays(30));
    document.state = state;
    document.number = number;
    document.clientID = client;
    // One unit at 100000 without tax, and no rounding, so the total is exactly 100000 and payments
    // can be matched to it by hand.
    document.lines = { Line(u"Work"_s, 1000, 100000, 0) };
    document.roundOff = false;
    // Added at the end, so right after a call the document is the last one in the library. The
    // caller gets a copy, and changing that does not change the books.
    model.books().changeLib([&document](Library& library) { library.documents.append(document); });
    return document;
}

// The date is joined to the number because drafts have none and would otherwise all read "Draft".
QStringList numbers(const DocumentRows& documents)
{
    QStringList list;
    for (const Document& document : documents)
        list << document.displayNumber() + u' ' + document.issueDate.iso();
    return list;
}

} // namespace

// Numbers are compared as text, from greater to smaller. Among those of 9 March, "INV/" comes
// before "INV-" as the slash has the higher code, 010 comes before 009, and INV-9 before INV-10
// since 9 is greater than 1. INV-99 is last because its date is older, and the estimate is absent
// as the list shows invoices.
TEST_F(DocumentModelTest, ListPutsDraftsFirstThenNewestThenGreaterNumberText)
{
    put(*m_model, DocState::issued, { 2025, 3, 9 }, u"INV-10"_s);
    put(*m_model, DocState::draft, { 2025, 3, 3 }, std::nullopt);
    put(*m_model, DocState::issued, { 2025, 3, 9 }, u"INV-9"_s);
    put(*m_model, DocState::issued, { 2025, 3, 9 }, u"INV/24-25/009"_s);
    put(*m_model, DocState::draft, { 2025, 3, 5 }, std::nullopt);
    put(*m_model, DocState::issued, { 2025, 3, 9 }, u"INV/24-25/010"_s);
    put(*m_model, DocState::issued, { 2025, 2, 1 }, u"INV-99"_s);
    put(*m_model, DocState::issued, { 2025, 3, 9 }, u"EST-1"_s, std::nullopt, DocKind::estimate);

    EXPECT_EQ(numbers(m_model->docs()),
        QStringList({ u"Draft 2025-03-05"_s, u"Draft 2025-03-03"_s, u"INV/24-25/010 2025-03-09"_s,
            u"INV/24-25/009 2025-03-09"_s, u"INV-9 2025-03-09"_s, u"INV-10 2025-03-09"_s, u"INV-99 2025-02-01"_s }));
}

// Status is worked out from payments and due date as of 15 June, not stored. LATE is issued just
// like SENT, and differs in having fallen due.
TEST_F(DocumentModelTest, FiltersKeepDocumentsByTheirStatusToday)
{
    put(*m_model, DocState::draft, { 2025, 6, 1 }, std::nullopt);
    put(*m_model, DocState::issued, { 2025, 6, 2 }, u"SENT"_s);
    Document partial = put(*m_model, DocState::issued, { 2025, 6, 3 }, u"PARTIAL"_s);
    Document paid = put(*m_model, DocState::issued, { 2025, 6, 4 }, u"PAID"_s);
    put(*m_model, DocState::issued, { 2025, 4, 1 }, u"LATE"_s); // due 1 May
    put(*m_model, DocState::void_, { 2025, 6, 5 }, u"VOID"_s);
    // The payments go in by id through the library, as put() handed back copies. 40000 of 100000
    // leaves PARTIAL open; 90000 with 10000 TDS settles PAID.
    m_model->books().changeLib([&](Library& library) {
        for (Document& document : library.documents) {
            if (document.id == partial.id)
                document.payments = { Payment({ 2025, 6, 10 }, 40000, 0, PaymentMethod::bank) };
            if (document.id == paid.id)
                document.payments = { Payment({ 2025, 6, 10 }, 90000, 10000, PaymentMethod::bank) };
        }
    });

    // An overdue invoice also counts as unpaid, and so does a partly paid one. A void document
    // appears under no filter but all.
    const struct {
        DocFilter filter;
        QStringList listed;
    } cases[] = {
        { DocFilter::all, { u"Draft"_s, u"VOID"_s, u"PAID"_s, u"PARTIAL"_s, u"SENT"_s, u"LATE"_s } },
        { DocFilter::unpaid, { u"PARTIAL"_s, u"SENT"_s, u"LATE"_s } },
        { DocFilter::overdue, { u"LATE"_s } },
        { DocFilter::paid, { u"PAID"_s } },
        { DocFilter::drafts, { u"Draft"_s } },
    };
    for (const auto& c : cases) {
        m_model->screenState().setDocFilter(c.filter);
        QStringList listed;
        for (const Document& document : m_model->docs())
            listed << document.displayNumber();
        EXPECT_EQ(listed, c.listed) << DocFilters::rawValue(c.filter).toStdString();
    }
}

// Search text and document text are both brought to a common form before comparing: case is
// ignored, outer blanks are trimmed, accents are composed and invisible characters dropped.
TEST_F(DocumentModelTest, SearchLooksAtThePartyTheNumberAndTheReference)
{
    // An issued invoice keeps the name it was made out to; a draft shows its client's name now.
    Document issued = put(*m_model, DocState::issued, { 2025, 6, 2 }, u"INV-7"_s, acme().id);
    // The snapshot is taken before the rename, so the issued invoice holds the old Acme name while
    // the client in the books is now Renamed Co. That lets the rows tell the two sources of a name
    // apart.
    m_model->books().changeLib([&](Library& library) {
        library.documents.last().billTo = PartySnapshot(library.clients.at(1));
        library.clients[1].name = u"Renamed Co"_s;
    });
    Document draftOfAcme = put(*m_model, DocState::draft, { 2025, 6, 3 }, std::nullopt, acme().id);
    Document loose = put(*m_model, DocState::draft, { 2025, 6, 4 }, std::nullopt);
    m_model->books().changeLib(
        [&](Library& library) { library.documents.last().reference = u"PO 4411 · CAFE\u0301"_s; });

    // Blank searches list everything in the usual order. "ACME" finds just the issued invoice and
    // "renamed" just the draft. "dra" matches the word Draft shown in place of a number, and
    // "cafe" finds nothing because an accent is part of the letter.
    const struct {
        QString search;
        QList<QUuid> found;
    } cases[] = {
        { u""_s, { loose.id, draftOfAcme.id, issued.id } },
        { u" \t "_s, { loose.id, draftOfAcme.id, issued.id } },
        { u"ACME"_s, { issued.id } },
        { u"renamed"_s, { draftOfAcme.id } },
        { u"dra"_s, { loose.id, draftOfAcme.id } },
        { u"\tinv-7 "_s, { issued.id } },
        { u"po 44"_s, { loose.id } },
        // Stored with a combining accent, found whether typed composed or combining.
        { u"Caf\u00E9"_s, { loose.id } },
        { u"cafe\u0301"_s, { loose.id } },
        { u"cafe"_s, {} },
        // What no one sees, typed or stored, a line break among it, is left out on both sides.
        { u"\nac\u200Bme"_s, { issued.id } },
        { u"\u2066po\u2069 \u202E44"_s, { loose.id } },
    };
    for (const auto& c : cases) {
        m_model->screenState().setDocSearch(c.search);
        QList<QUuid> found;
        for (const Document& document : m_model->docs())
            found << document.id;
        EXPECT_EQ(found, c.found) << c.search.toStdString();
    }
}

// The list may be kept between calls, but it must be renewed after a write to the books, after a
// change of filter, and when the day turns with no write at all.
TEST_F(DocumentModelTest, ListFollowsEveryWriteOfTheBooksAndTheDay)
{
    const QUuid id = draft(DocKind::invoice, nandi().id, 1000);
    ASSERT_EQ(m_model->docs().size(), 1);
    m_model->screenState().setDocFilter(DocFilter::overdue);
    EXPECT_TRUE(m_model->docs().isEmpty());
    m_model->screenState().setDocFilter(DocFilter::all);
    // The edit leaves the draft in the same place in the list, so a check of order alone would
    // miss an outdated row.
    Document edited = document(id);
    edited.reference = u"changed"_s;
    DocumentActions::update(*m_model, edited);
    EXPECT_EQ(m_model->docs().first().reference, u"changed"_s);

    // Due on 16 June, so late from the 17th on without any write.
    DocumentActions::issue(*m_model, id);
    m_model->screenState().setDocFilter(DocFilter::overdue);
    EXPECT_TRUE(m_model->docs().isEmpty());
    // The model takes its day from this variable. Due on the 16th, the invoice is not yet late
    // that day, so the 17th is the first on which it shows.
    qputenv("VORRA_TODAY", "2025-06-17");
    const qsizetype late = m_model->docs().size();
    // The day is put back before the check, since the environment belongs to the whole process and
    // not to this test.
    qputenv("VORRA_TODAY", "2025-06-15");
    EXPECT_EQ(late, 1);
}

namespace {

// The list of a kind as a stable sort of all the books' documents orders it.
QList<QUuid> sortedAfresh(const Library& library, DocKind kind)
{
    // Gathered in the order of the books, which the stable sort then keeps for documents that tie.
    QList<Document> listed;
    for (const Document& document : library.documents) {
        if (document.kind == kind)
            listed.append(document);
    }
    // Numbers are composed first, so that an Å written as one character or as A with a ring
    // compares as equal. A missing number counts as empty text.
    const auto number
        = [](const Document& d) { return d.number.value_or(QString()).normalized(QString::NormalizationForm_C); };
    std::stable_sort(listed.begin(), listed.end(), [&](const Document& a, const Document& b) {
        const bool draftA = a.state == DocState::draft;
        const bool draftB = b.state == DocState::draft;
        if (draftA != draftB)
            return draftA;
        // The two sides are swapped here and for the number below, which turns an ascending
        // comparison into newest first and greatest first.
        if (a.issueDate != b.issueDate)
            return b.issueDate < a.issueDate;
        return codePointLess(number(b), number(a));
    });
    QList<QUuid> ids;
    for (const Document& document : listed)
        ids.append(document.id);
    return ids;
}

} // namespace

// Guards the list that is updated in place: after each change it must equal a full sort. The ties
// are the hard part, because there the position in the books decides, and inserting or removing a
// document shifts those positions.
TEST_F(DocumentModelTest, ListKeptInOrderAcrossChangesIsTheListSortedAfresh)
{
    // Enough documents that a change of a few places only those again among the others; many share a
    // day and a number, which the books' order then decides.
    Library books = m_model->books().lib();
    // This gives 120 estimates and 480 invoices, 67 of the 600 being drafts. Days repeat every 7
    // and numbers every 11, so issued documents of one kind that lie a multiple of 77 apart tie on
    // both.
    for (int i = 0; i < 600; ++i) {
        Document document(i % 5 == 0 ? DocKind::estimate : DocKind::invoice, Day(2025, 3, 1 + i % 7), Day(2025, 4, 1));
        document.state = i % 9 == 0 ? DocState::draft : DocState::issued;
        if (document.state != DocState::draft)
            document.number = u"INV-"_s + QString::number(i % 11);
        books.documents.append(document);
    }
    m_model->books().setLib(books);
    // The twin differs in nothing but its id, so its place in the books alone decides which of the
    // two is listed first.
    const auto twinOf = [](const Document& document) {
        Document twin = document;
        twin.id = QUuid::createUuid();
        return twin;
    };
    // The changes pile up, and each index counts in the library the earlier ones left. Removing at
    // 3 and then inserting at 30 cancel out from 31 on, so there an index matches the loop's i
    // again.
    const QList<std::function<void(Library&)>> changes = {
        [](Library& lib) { lib.documents[10].issueDate = Day(2026, 1, 1); }, // to the top
        [](Library& lib) { lib.documents[20].reference = u"listed where it was"_s; },
        [](Library& lib) { lib.documents.removeAt(3); },
        [&](Library& lib) { lib.documents.insert(30, twinOf(lib.documents.at(31))); }, // ties with its twin
        [&](Library& lib) { lib.documents.append(twinOf(lib.documents.at(0))); },
        [](Library& lib) {
            // The number goes with the state, as a draft has none.
            lib.documents[40].state = DocState::draft;
            lib.documents[40].number.reset();
        },
        [](Library& lib) { lib.documents[5].number = u"INV-A\u030A"_s; }, // compared composed
        [](Library& lib) { lib.documents[6].number = u"INV-\u00C5"_s; },
        [](Library& lib) {
            // Two places far apart in one write. Index 50 is an estimate and 351 an invoice, so
            // both lists have to move a document.
            lib.documents[50].issueDate = Day(2024, 1, 1);
            lib.documents[351].issueDate = Day(2024, 1, 1);
        },
        [](Library& lib) { lib.documents.removeAt(0); },
        [](Library& lib) { lib.documents.removeAt(lib.documents.size() - 1); },
    };
    // The lists are read after every single change, so each step starts from a list already
    // brought up to date. Applying the changes together would not exercise that.
    for (qsizetype i = 0; i < changes.size(); ++i) {
        m_model->books().changeLib(changes[i]);
        for (const DocKind kind : { DocKind::invoice, DocKind::estimate }) {
            m_model->screenState().setDocKind(kind);
            QList<QUuid> listed;
            for (const Document& document : m_model->docs())
                listed.append(document.id);
            EXPECT_EQ(listed, sortedAfresh(m_model->books().lib(), kind)) << "change " << i;
        }
    }
}

// With no client named, a new document takes the sole client not archived; with two in use, or
// none, it is left open. Naming a client overrides this, even an archived one.
TEST_F(DocumentModelTest, NewDocumentTakesTheOnlyActiveClientAndShowsTheDraft)
{
    // Kind and filter are set to values that would hide a new invoice, so that the checks below
    // see them being switched.
    m_model->screenState().setDocKind(DocKind::estimate);
    m_model->screenState().setDocFilter(DocFilter::paid);
    Document first = DocumentActions::newDocument(*m_model, DocKind::invoice);
    EXPECT_FALSE(first.clientID); // two clients in use
    EXPECT_EQ(m_model->screenState().docKind(), DocKind::invoice);
    EXPECT_EQ(m_model->screenState().docFilter(), DocFilter::all);
    EXPECT_EQ(m_model->selection().selectedDoc(), first.id);
    EXPECT_EQ(m_model->screenState().screen(), Screen::invoices);
    EXPECT_EQ(document(first.id).issueDate, Day(2025, 6, 15));
    ASSERT_EQ(first.lines.size(), 1);
    // The blank line to start from: quantity one, in thousandths, and 18 % tax, in hundredths of a
    // percent.
    EXPECT_EQ(first.lines.first().qtyMilli, 1000);
    EXPECT_EQ(first.lines.first().unit, u"nos"_s);
    EXPECT_EQ(first.lines.first().taxBP, 1800);
    EXPECT_TRUE(m_model->savePending());

    m_model->books().changeLib([](Library& library) { library.clients[1].archived = true; });
    EXPECT_EQ(DocumentActions::newDocument(*m_model, DocKind::invoice).clientID, nandi().id);
    EXPECT_EQ(
        DocumentActions::newDocument(*m_model, DocKind::invoice, acme().id).clientID, acme().id); // archived, but named
    m_model->books().changeLib([](Library& library) { library.clients[0].archived = true; });
    EXPECT_FALSE(DocumentActions::newDocument(*m_model, DocKind::estimate).clientID);
}

// The default rate is set to 12 %, unlike the 18 % the fixture gives, to show that it is read from
// the business. Under composition or no regime the line gets 0 whatever that default says.
TEST_F(DocumentModelTest, NewDocumentsBlankLineIsTaxedOnlyWhereTheRegimeChargesTax)
{
    const struct {
        TaxRegime regime;
        qint64 taxBP;
    } cases[] = {
        { TaxRegime::gstIndia, 1200 },
        { TaxRegime::simple, 1200 },
        { TaxRegime::gstComposition, 0 },
        { TaxRegime::none, 0 },
    };
    for (const auto& c : cases) {
        m_model->books().changeLib([&c](Library& library) {
            library.business.regime = c.regime;
            library.business.defaultTaxBP = 1200;
        });
        EXPECT_EQ(DocumentActions::newDocument(*m_model, DocKind::invoice).lines.first().taxBP, c.taxBP);
    }
}

// Updating a draft corrects the fields that follow from others, so callers need not keep them
// consistent themselves.
TEST_F(DocumentModelTest, UpdateBringsADraftsRateAndSupplyInStep)
{
    const QUuid id = draft(DocKind::invoice, acme().id, 1000); // Maharashtra: inter-state
    Document edited = document(id);
    EXPECT_EQ(edited.supply, SupplyType::interState);
    // In the home currency the exchange rate can only be one, 1'000'000 millionths, so the
    // 2'000'000 given is put back. With the draft in USD further down, the 83'000'000 is kept.
    edited.rateMicros = 2'000'000;
    edited.placeOfSupply = u"29"_s;
    DocumentActions::update(*m_model, edited);
    EXPECT_EQ(document(id).rateMicros, 1'000'000);
    EXPECT_EQ(document(id).supply, SupplyType::intraState);

    edited = document(id);
    edited.currency = u"USD"_s;
    edited.rateMicros = 83'000'000;
    DocumentActions::update(*m_model, edited);
    EXPECT_EQ(document(id).rateMicros, 83'000'000);

    // A credit note is taxed as its invoice, whatever its own place of supply says.
    const QUuid invoice = issuedInvoice(1000); // Nandi: intra-state
    ASSERT_FALSE(DocumentActions::creditNote(*m_model, invoice, std::nullopt, u"Returned"_s));
    Document note = document(*m_model->selection().selectedDoc());
    // State 27 alone would make the note inter-state, but the invoice it is linked to is
    // intra-state and decides. Once the link leads to no document, the note's own place counts.
    note.placeOfSupply = u"27"_s;
    DocumentActions::update(*m_model, note);
    EXPECT_EQ(document(note.id).supply, SupplyType::intraState);
    note.linkedID = QUuid::createUuid();
    DocumentActions::update(*m_model, note);
    EXPECT_EQ(document(note.id).supply, SupplyType::interState);

    // An issued document is stored as given.
    Document issued = document(invoice);
    // Neither the odd rate nor the supply type that no longer fits the place is corrected, because
    // the figures of an issued document are settled.
    issued.rateMicros = 5;
    issued.placeOfSupply = u"27"_s;
    DocumentActions::update(*m_model, issued);
    EXPECT_EQ(document(invoice), issued);
}

// Choosing a client for a draft also brings over its currency, place of supply and payment term: 1
// April plus 15 days makes the invoice due on 16 April.
TEST_F(DocumentModelTest, SetClientChangesOnlyDraftsAndTakesTheClientsTerms)
{
    m_model->books().changeLib([](Library& library) {
        library.clients[1].dueDays = 15;
        library.clients[1].currency = u"USD"_s;
        library.rates = { FXRate(u"USD"_s, 83'000'000, Day(2025, 6, 1)) };
    });
    const QUuid id = draft(DocKind::invoice, nandi().id, 1000, { 2025, 4, 1 });
    DocumentActions::setClient(*m_model, acme().id, id);
    Document changed = document(id);
    EXPECT_EQ(changed.clientID, acme().id);
    EXPECT_EQ(changed.currency, u"USD"_s);
    EXPECT_EQ(changed.placeOfSupply, u"27"_s);
    EXPECT_EQ(changed.dueDate, Day(2025, 4, 16));

    // Taking the client away clears just the client. Currency and place of supply stay as the last
    // one left them.
    DocumentActions::setClient(*m_model, std::nullopt, id);
    EXPECT_FALSE(document(id).clientID);
    EXPECT_EQ(document(id).currency, u"USD"_s);
    EXPECT_EQ(document(id).placeOfSupply, u"27"_s);

    // An estimate keeps its validity; an issued invoice is left alone.
    const QUuid estimate = draft(DocKind::estimate, nandi().id, 1000, { 2025, 4, 1 });
    DocumentActions::setClient(*m_model, acme().id, estimate);
    EXPECT_EQ(document(estimate).dueDate, Day(2025, 4, 16)); // as the draft helper set it
    const QUuid issued = issuedInvoice(1000);
    // The revision shows that the call on an issued invoice does not write to the books, beyond
    // leaving the client as it was.
    const quint64 before = m_model->books().revision();
    DocumentActions::setClient(*m_model, acme().id, issued);
    EXPECT_EQ(document(issued).clientID, nandi().id);
    EXPECT_EQ(m_model->books().revision(), before);
}
