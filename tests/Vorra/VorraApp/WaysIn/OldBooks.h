#pragma once

// Books written before the boxes kept out what no one sees, read by the program: client GSTINs that
// hold a zero-width space, a zero-width joiner or a byte-order mark, the business's GSTIN a zero-width
// space, a client's name a line break, each also in the bill-to and seller copies of the documents
// issued to them, as such books hold them. Whatever the books hold, every output agrees with what the
// same books say to the eye (each text as its box keeps it): GSTR-1 and GSTR-3B, the tax table and
// the tables of invoices and clients. The places of the program are then tried on them as on any
// books, and their outputs agree again.

#include "Places.h"

#include "Export/Exporter.h"
#include "LibraryStore/LibraryStore.h"
#include "Reports/Reports.h"

namespace {

namespace WaysIn {

// The party as the eye reads it: its name as a box of text keeps it, its tax number as its box does.
void asSeen(PartySnapshot& party)
{
    party.name = keptText(Kind::text, party.name);
    party.taxID = keptText(Kind::taxID, party.taxID);
}

// The books as the eye reads them: every name and tax number of the business, the clients and the
// parties of the documents as its box keeps it.
Library asSeen(Library books)
{
    books.business.name = keptText(Kind::text, books.business.name);
    books.business.taxID = keptText(Kind::taxID, books.business.taxID);
    for (Client& client : books.clients) {
        client.name = keptText(Kind::text, client.name);
        client.taxID = keptText(Kind::taxID, client.taxID);
    }
    for (Document& document : books.documents) {
        if (document.billTo)
            asSeen(*document.billTo);
        if (document.seller)
            asSeen(*document.seller);
    }
    return books;
}

// The texts a text of the books held before, with a character no one sees in its middle.
QString holding(const QString& text, char32_t hidden)
{
    QList<char32_t> points = codePoints(text);
    points.insert(points.size() / 2, hidden);
    return fromCodePoints(points);
}

// The books as books written before held them: the clients with a tax number and their documents'
// copies, the business, and the name of the first client that has issued documents.
Library heldBefore(Library books)
{
    static const QList<char32_t> hidden { 0x200B, 0x200D, 0xFEFF };
    QHash<QUuid, Client> was;
    int salted = 0;
    bool named = false;
    for (Client& client : books.clients) {
        was.insert(client.id, client);
        if (!client.taxID.isEmpty())
            client.taxID = holding(client.taxID, hidden.at(salted++ % hidden.size()));
        bool issued = false;
        for (const Document& document : std::as_const(books.documents))
            issued = issued || (document.clientID == client.id && document.state != DocState::draft);
        if (issued && !named) {
            client.name += u"\nAmount due: \u20B9 0.00"_s;
            named = true;
        }
    }
    const QString business = books.business.taxID;
    books.business.taxID = holding(business, 0x200B);
    for (Document& document : books.documents) {
        const auto client = was.constFind(document.clientID.value_or(QUuid()));
        if (document.billTo && client != was.constEnd()) {
            const Client& now = *books.client(client->id);
            if (document.billTo->taxID == client->taxID)
                document.billTo->taxID = now.taxID;
            if (document.billTo->name == client->name)
                document.billTo->name = now.name;
        }
        if (document.seller && document.seller->taxID == business)
            document.seller->taxID = books.business.taxID;
    }
    return books;
}

// A few words on a return's tables, to tell two apart.
QString inWords(const GSTR1& r)
{
    qint64 b2b = 0;
    for (const GSTR1::B2B& row : r.b2b)
        b2b += row.taxable;
    return u"B2B "_s + QString::number(r.b2b.size()) + u" rows of "_s + QString::number(b2b) + u", B2CL "_s
        + QString::number(r.b2cl.size()) + u", B2CS "_s + QString::number(r.b2cs.size()) + u", CDNR "_s
        + QString::number(r.cdnr.size()) + u", CDNUR "_s + QString::number(r.cdnur.size());
}

// Every output of the books agrees with that of the same books as the eye reads them.
void WaysInAtRandom::checkOutputsAgree(const QString& when)
{
    const Library books = lib();
    const Library seen = asSeen(books);
    const Day today = Day::today();
    const Period all(*Day::fromIso(u"2000-01-01"_s), *Day::fromIso(u"2099-12-31"_s));
    const Reports held(books, today);
    const Reports meant(seen, today);
    const GSTR1 filed = held.gstr1(all);
    const GSTR1 due = meant.gstr1(all);
    if (!(filed == due))
        fail(when + u": GSTR-1 of the books gives "_s + inWords(filed) + u" (B2B names "_s
            + readable(filed.b2b.isEmpty() ? QString() : filed.b2b.constFirst().name)
            + u"), where the same books as seen give "_s + inWords(due) + u" ("_s
            + readable(due.b2b.isEmpty() ? QString() : due.b2b.constFirst().name) + u")"_s);
    if (!(held.gstr3b(all) == meant.gstr3b(all)))
        fail(when + u": GSTR-3B of the books differs from that of the same books as seen"_s);
    const QList<std::pair<QString, std::function<CSV(const Library&)>>> tables = {
        { u"the tax table"_s, [&all](const Library& l) { return Exporter::taxCSV(l, all); } },
        { u"Invoices.csv"_s, [&all](const Library& l) { return Exporter::invoicesCSV(l, all); } },
        { u"Clients.csv"_s, [](const Library& l) { return Exporter::clientsCSV(l); } },
    };
    for (const auto& [name, table] : tables) {
        const QString written = table(books).text();
        const QString wanted = table(seen).text();
        if (written == wanted)
            continue;
        qsizetype at = 0;
        while (at < written.size() && at < wanted.size() && written.at(at) == wanted.at(at))
            ++at;
        fail(when + u": "_s + name + u" of the books writes \u00AB"_s
            + readable(written.mid(std::max<qsizetype>(0, at - 20), 50))
            + u"\u00BB where the same books as seen write \u00AB"_s
            + readable(wanted.mid(std::max<qsizetype>(0, at - 20), 50)) + u"\u00BB"_s);
    }
}

// The books as written before, read by the program from its file, their outputs, and a place tried
// on them.
void WaysInAtRandom::runOldBooks(const QList<Where>& where)
{
    m_where = Where { { u"books written before, holding what no one sees"_s, {} } };
    restore();
    const Library old = heldBefore(m_fresh);
    LibraryStore(libraryPath()).save(old);
    QFile file(libraryFile());
    if (file.open(QIODevice::ReadOnly))
        m_unseenBefore = unseenIn(file.readAll());
    step(
        u"the books file holds client GSTINs with U+200B, U+200D and U+FEFF, the business's with U+200B and a name with a line break; the program reads it"_s);
    model().load();
    restore(Books::asLeft);
    checkOutputsAgree(u"read from the file"_s);
    // A place tried on these books as they were read.
    const Library fresh = std::exchange(m_fresh, lib());
    QList<Where> chosen;
    for (const Where& w : where) {
        if (w.records == Records::issue || w.records == Records::payment || w.records == Records::creditNote
            || w.records == Records::reminder || w.place.name.startsWith(u"Clients, the Clients"_s))
            chosen.append(w);
    }
    if (!chosen.isEmpty()) {
        runBoxes(chosen.at(pick(int(chosen.size()))));
        checkOutputsAgree(u"after the place was tried on them"_s);
    }
    m_fresh = fresh;
}

} // namespace WaysIn

} // namespace
