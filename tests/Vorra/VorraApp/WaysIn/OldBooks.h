#pragma once

// Books written before the boxes kept out what no one sees, read by the program: client GSTINs that
// hold a zero-width space, a zero-width joiner or a byte-order mark, the business's GSTIN a zero-width
// space, a client's name a line break, the clients' addresses and e-mails a zero-width space and a
// bell, each also in the bill-to and seller copies of the documents issued to them, as such books
// hold them. The books as read hold each text as its box keeps it, field by field, by the test's own
// rule of what no one sees (Unseen.h); and whatever the books hold, every output agrees with what
// the same books say to the eye: GSTR-1 and GSTR-3B, the tax table and the tables of invoices and
// clients. The places of the program are then tried on them as on any books, and their outputs
// agree again.

#include "Places.h"

#include "Export/Exporter.h"
#include "LibraryStore/LibraryStore.h"
#include "Reports/Reports.h"

#include <tuple>

namespace {

namespace WaysIn {

// The party as the eye reads it: its name and e-mail as a box of text keeps them, its address as a
// box of lines does, its tax number as its box does.
void asSeen(PartySnapshot& party)
{
    party.name = keptText(Kind::text, party.name);
    party.address = keptText(Kind::lines, party.address);
    party.email = keptText(Kind::text, party.email);
    party.taxID = keptText(Kind::code, party.taxID);
}

// The books as the eye reads them, and as the program is to read them: every name, address, e-mail
// and tax number of the business, the clients and the parties of the documents as its box keeps it.
Library asSeen(Library books)
{
    books.business.name = keptText(Kind::text, books.business.name);
    books.business.taxID = keptText(Kind::code, books.business.taxID);
    for (Client& client : books.clients) {
        client.name = keptText(Kind::text, client.name);
        client.address = keptText(Kind::lines, client.address);
        client.email = keptText(Kind::text, client.email);
        client.taxID = keptText(Kind::code, client.taxID);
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
// copies, the business, the name of the first client that has issued documents, and the clients'
// addresses and e-mails.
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
        if (!client.address.isEmpty())
            client.address = holding(holding(client.address, 0x200B), 0x07);
        if (!client.email.isEmpty())
            client.email = holding(client.email, 0x200B);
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
            if (document.billTo->address == client->address)
                document.billTo->address = now.address;
            if (document.billTo->email == client->email)
                document.billTo->email = now.email;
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

// A text of the books as read, beside what its box keeps of the text written (a tax number in its
// clean form too): in words where they differ.
std::optional<QString> readUnlike(const QString& what, const QString& read, const QString& written, Kind kind)
{
    const QString kept = keptText(kind, written);
    if (read == kept || (kind == Kind::code && read == cleaned(kept)))
        return std::nullopt;
    return u"\u00AB"_s + readable(read) + u"\u00BB as "_s + what + u", written as \u00AB"_s + readable(written)
        + u"\u00BB, which its box keeps as \u00AB"_s + readable(kept) + u"\u00BB"_s;
}

// The books as read, field by field: each text of the business, the clients and the documents'
// parties as its box keeps the text written; and nothing else of them other than written.
void WaysInAtRandom::checkReadAsKept(const Library& written)
{
    const Library& read = lib();
    QStringList unlike;
    const auto compare = [&unlike](const QString& what, const QString& is, const QString& was, Kind kind) {
        if (const std::optional<QString> differs = readUnlike(what, is, was, kind))
            unlike.append(*differs);
    };
    compare(u"the business's name"_s, read.business.name, written.business.name, Kind::text);
    compare(u"the business's GSTIN"_s, read.business.taxID, written.business.taxID, Kind::code);
    for (const Client& was : written.clients) {
        const std::optional<Client> is = read.client(was.id);
        if (!is) {
            unlike.append(u"no client \u00AB"_s + readable(was.name) + u"\u00BB"_s);
            continue;
        }
        const QString whose = u" of the client \u00AB"_s + readable(keptText(Kind::text, was.name)) + u"\u00BB"_s;
        compare(u"the name"_s + whose, is->name, was.name, Kind::text);
        compare(u"the address"_s + whose, is->address, was.address, Kind::lines);
        compare(u"the e-mail"_s + whose, is->email, was.email, Kind::text);
        compare(u"the GSTIN"_s + whose, is->taxID, was.taxID, Kind::code);
    }
    for (const Document& was : written.documents) {
        const std::optional<Document> is = read.document(was.id);
        const QString which = u" of "_s + was.number.value_or(u"a draft"_s);
        for (const auto& [party, wasParty, isParty] :
            { std::tuple(u"bill-to"_s, was.billTo, is ? is->billTo : std::nullopt),
                std::tuple(u"seller"_s, was.seller, is ? is->seller : std::nullopt) }) {
            if (!wasParty || !isParty)
                continue;
            compare(u"the "_s + party + u" name"_s + which, isParty->name, wasParty->name, Kind::text);
            compare(u"the "_s + party + u" address"_s + which, isParty->address, wasParty->address, Kind::lines);
            compare(u"the "_s + party + u" GSTIN"_s + which, isParty->taxID, wasParty->taxID, Kind::code);
        }
    }
    if (!unlike.isEmpty()) {
        fail(u"the books as read hold "_s + unlike.mid(0, 3).join(u"; "_s)
            + (unlike.size() > 3 ? u"; and "_s + QString::number(unlike.size() - 3) + u" texts more so"_s : QString()));
        return;
    }
    if (!(read == asSeen(written)))
        fail(u"the books as read differ from those written beyond what the boxes keep: "_s
            + Census::changeOf(asSeen(written), read).said());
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
        u"the books file holds client GSTINs with U+200B, U+200D and U+FEFF, the business's with U+200B, a name with a line break, addresses with U+200B and U+0007 and e-mails with U+200B; the program reads it"_s);
    model().load();
    restore(Books::asLeft);
    checkReadAsKept(old);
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
