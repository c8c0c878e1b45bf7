/*
 * Checks the mail texts for invoices and estimates and the mailto link made from them. A small set
 * of books feeds the composer, which picks a text by tone, day, kind of document and earlier
 * contact, then joins greeting, core text, payment block and closing. The resulting draft has a
 * recipient, a subject and a body. The link is decoded again to see what arrives of these three,
 * including the case of an unfit address. Tests change the members of their own books before they
 * ask for a draft.
 */
#include "Export/Reminder.h"
#include "Books/DocMath.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using Reminder::Tone;

namespace {

// An issued invoice of ₹1,180.00 due on 5 March 2025, from a business with UPI and bank details,
// to a client with a contact person.
struct Books {
    Library library;
    Client client;
    Document invoice;

    // The library holds copies of the client and the invoice. A change to the client must
    // therefore be made in library.clients, where the draft finds it, while a change to the
    // invoice is made on the member, which is what gets passed in.
    Books()
    {
        library.business.name = u"Acme Studio"_s;
        // The spaces around the ID do not make it invalid, and the mail shows them as they stand,
        // which is why the expected payment text has them too.
        library.business.upiID = u" acme.studio@okbank "_s;
        library.business.bank
            = { u"Acme Studio LLP"_s, u"001234567890"_s, u"State Bank"_s, u"SBIN0001234"_s, QString(), QString() };
        client.name = u"Bluebird Media"_s;
        client.contact = u"Asha Rao"_s;
        client.email = u"asha@bluebird.example"_s;
        library.clients = { client };
        invoice = Document(DocKind::invoice, Day(2025, 2, 18), Day(2025, 3, 5));
        invoice.state = DocState::issued;
        invoice.number = u"INV/24-25/007"_s;
        invoice.clientID = client.id;
        invoice.billTo = PartySnapshot(client);
        // 1,000.00 plus 18% tax gives the 1,180.00 seen in the texts.
        invoice.lines = { Line(u"Design"_s, 1000, 100000, 1800) };
        library.documents = { invoice };
    }

    Reminder::Draft draft(Tone tone, const Day& today) const { return Reminder::draft(invoice, library, tone, today); }
};

// Begins with its own blank line, as the closing does, so the parts can be joined directly and a
// missing payment block leaves no gap.
const QString kPayment = u"\n\nYou can pay by:\nUPI:  acme.studio@okbank \n"
                         "Bank: Acme Studio LLP, State Bank, A/c 001234567890, IFSC SBIN0001234"_s;
const QString kClosing = u"\n\nThank you,\nAcme Studio"_s;

struct Decoded {
    QString to;
    QList<std::pair<QString, QString>> items;
};

// The address is the path of a mailto link. The query is split into pairs before the values are
// decoded, so an encoded & inside the body does not split it.
Decoded decode(const QUrl& url)
{
    return { url.path(QUrl::FullyDecoded), QUrlQuery(url).queryItems(QUrl::FullyDecoded) };
}

} // namespace

// The stronger of two signals decides. Up to 7 days late is friendly, 8 to 30 is firm, 31 or more
// is final; one reminder sent means at least firm, two mean final. So 3 days before the due date
// with one reminder sent is already firm.
TEST(Reminder, SuggestedTone)
{
    const std::tuple<qint64, qint64, Tone> rows[] = {
        { 7, 0, Tone::friendly },
        { 8, 0, Tone::firm },
        { -3, 1, Tone::firm },
        { 30, 1, Tone::firm },
        { 31, 0, Tone::final },
        { 0, 2, Tone::final },
        { -10, 0, Tone::friendly },
    };
    for (const auto& [days, sent, tone] : rows)
        EXPECT_EQ(Reminder::suggestedTone(days, sent), tone) << days << " " << sent;
}

TEST(Reminder, ToneTexts)
{
    EXPECT_EQ(allCases<Tone>(), (QList<Tone> { Tone::friendly, Tone::firm, Tone::final }));
    EXPECT_EQ(Reminder::title(Tone::final), u"Final notice"_s);
    EXPECT_EQ(Reminder::title(Tone::friendly), u"Friendly"_s);
    EXPECT_EQ(Reminder::title(Tone::firm), u"Firm"_s);
    for (Tone tone : allCases<Tone>())
        EXPECT_EQ(fromRawValue<Tone>(Reminder::rawValue(tone)), tone);
    EXPECT_EQ(Reminder::rawValue(Tone::final), u"final"_s);
    // Reading a stored tone is exact: neither a capital letter nor a trailing space is accepted.
    EXPECT_FALSE(fromRawValue<Tone>(u"Friendly"));
    EXPECT_FALSE(fromRawValue<Tone>(u"final "));
}

TEST(Reminder, InvoiceMailAndReminderTexts)
{
    const Books books;
    struct Row {
        Tone tone;
        Day today;
        QString subject;
        QString core;
    };
    // Friendly on the due day itself still gives the first mail, as the invoice is not late and
    // nothing was sent before; a week later it gives a reminder. Days overdue stop at zero: firm
    // on 1 March, four days early, says 0 days and not -4. The firm text has 1 day but 0 days and
    // 2 days.
    const Row rows[] = {
        { Tone::friendly, Day(2025, 3, 5), u"Invoice INV/24-25/007 from Acme Studio"_s,
            u"Please find invoice INV/24-25/007 attached for \u20B91,180.00, due on 5 Mar 2025."_s },
        { Tone::friendly, Day(2025, 3, 12), u"Reminder: invoice INV/24-25/007 (\u20B91,180.00)"_s,
            u"Just a gentle reminder that invoice INV/24-25/007 for \u20B91,180.00 was due on 5 Mar 2025. It may "
            "have slipped through, so I've attached it again."_s },
        { Tone::firm, Day(2025, 3, 1), u"Overdue: invoice INV/24-25/007, \u20B91,180.00"_s,
            u"Invoice INV/24-25/007 for \u20B91,180.00 is now 0 days overdue (due 5 Mar 2025). Could you let me know "
            "when payment will be made?"_s },
        { Tone::firm, Day(2025, 3, 6), u"Overdue: invoice INV/24-25/007, \u20B91,180.00"_s,
            u"Invoice INV/24-25/007 for \u20B91,180.00 is now 1 day overdue (due 5 Mar 2025). Could you let me know "
            "when payment will be made?"_s },
        { Tone::firm, Day(2025, 3, 7), u"Overdue: invoice INV/24-25/007, \u20B91,180.00"_s,
            u"Invoice INV/24-25/007 for \u20B91,180.00 is now 2 days overdue (due 5 Mar 2025). Could you let me know "
            "when payment will be made?"_s },
        { Tone::final, Day(2025, 3, 6), u"Final reminder: invoice INV/24-25/007 is 1 days overdue"_s,
            u"This is a final reminder that invoice INV/24-25/007 for \u20B91,180.00 remains unpaid, 1 days after its "
            "due date of 5 Mar 2025. Please arrange payment this week, or reply if there's a problem with the "
            "invoice."_s },
        { Tone::final, Day(2025, 2, 1), u"Final reminder: invoice INV/24-25/007 is 0 days overdue"_s,
            u"This is a final reminder that invoice INV/24-25/007 for \u20B91,180.00 remains unpaid, 0 days after its "
            "due date of 5 Mar 2025. Please arrange payment this week, or reply if there's a problem with the "
            "invoice."_s },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.subject.toStdString());
        const Reminder::Draft draft = books.draft(row.tone, row.today);
        EXPECT_EQ(draft.to, u"asha@bluebird.example"_s);
        EXPECT_EQ(draft.subject, row.subject);
        // The body is compared whole, so a change in the order of the parts or in the blank lines
        // between them fails too.
        EXPECT_EQ(draft.body, u"Hi Asha,\n\n"_s + row.core + kPayment + kClosing);
        EXPECT_FALSE(draft.body.contains(u'\u2019'));
    }
}

// A payment, a sent date or a reminder count, each on its own, counts as earlier contact. The day
// used is the due day, on which books without any of the three would give the first mail instead.
TEST(Reminder, AnyEarlierContactGivesTheFriendlyReminderBeforeTheDueDay)
{
    const QString notYetDue = u"A quick reminder that invoice INV/24-25/007 for %1 is due on 5 Mar 2025. I've "
                              "attached it again for convenience."_s;
    Books paidPart;
    // 300.00 off 1,180.00 leaves the 880.00 expected below.
    paidPart.invoice.payments = { Payment(Day(2025, 2, 20), 30000, 0, PaymentMethod::upi) };
    Books sent;
    sent.invoice.sentOn = Day(2025, 2, 18);
    Books reminded;
    reminded.invoice.remindersSent = 1;
    // Pointers, so the books are not copied; they live until the end of the test.
    const std::pair<const Books*, QString> rows[] = {
        { &paidPart, u"\u20B9880.00"_s }, // the balance, not the total
        { &sent, u"\u20B91,180.00"_s },
        { &reminded, u"\u20B91,180.00"_s },
    };
    for (const auto& [books, amount] : rows) {
        const Reminder::Draft draft = books->draft(Tone::friendly, Day(2025, 3, 5));
        EXPECT_EQ(draft.subject, u"Reminder: invoice INV/24-25/007 ("_s + amount + u")"_s);
        EXPECT_EQ(draft.body, u"Hi Asha,\n\n"_s + notYetDue.arg(amount) + kPayment + kClosing);
    }
}

TEST(Reminder, AmountShownByStateAndKind)
{
    Books books;
    books.invoice.state = DocState::draft;
    // Without a number the texts say "Draft" in its place, while the amount is still the full
    // total.
    books.invoice.number.reset();
    Reminder::Draft draft = books.draft(Tone::friendly, Day(2025, 3, 1));
    EXPECT_EQ(draft.subject, u"Invoice Draft from Acme Studio"_s);
    EXPECT_TRUE(draft.body.contains(u"invoice Draft attached for \u20B91,180.00,"_s));

    books.invoice.state = DocState::void_;
    books.invoice.payments = { Payment(Day(2025, 2, 20), 30000, 0, PaymentMethod::upi) };
    // A void invoice shows its total: the 300.00 paid is not taken off. The number is still unset
    // from above, so the subject keeps the word "Draft".
    EXPECT_EQ(books.draft(Tone::firm, Day(2025, 3, 1)).subject, u"Overdue: invoice Draft, \u20B91,180.00"_s);

    // An issued credit note takes the invoice texts with its balance of zero.
    Books credit;
    credit.invoice.kind = DocKind::creditNote;
    credit.invoice.number = u"CN/24-25/001"_s;
    draft = credit.draft(Tone::friendly, Day(2025, 3, 1));
    EXPECT_EQ(draft.subject, u"Invoice CN/24-25/001 from Acme Studio"_s);
    EXPECT_EQ(draft.body,
        u"Hi Asha,\n\nPlease find invoice CN/24-25/001 attached for \u20B90.00, due on 5 Mar 2025."_s + kPayment
            + kClosing);
}

// Tone and day change nothing for an estimate, not even a day after its validity ends. The payment
// of 300.00 shows that the total is used and not a balance, and the due date serves as the last
// valid day.
TEST(Reminder, EstimateMailShowsTheTotalAndNoPaymentBlock)
{
    Books books;
    books.invoice.kind = DocKind::estimate;
    books.invoice.number = u"EST/24-25/003"_s;
    books.invoice.dueDate = Day(2025, 3, 31);
    books.invoice.payments = { Payment(Day(2025, 2, 20), 30000, 0, PaymentMethod::upi) };
    for (Tone tone : allCases<Tone>()) {
        for (const Day& today : { Day(2025, 3, 1), Day(2025, 6, 1) }) {
            const Reminder::Draft draft = books.draft(tone, today);
            EXPECT_EQ(draft.subject, u"Estimate EST/24-25/003 from Acme Studio"_s);
            EXPECT_EQ(draft.body,
                u"Hi Asha,\n\nPlease find estimate EST/24-25/003 attached, for \u20B91,180.00. It's valid until "
                "31 Mar 2025. Reply to this email to go ahead."_s
                    + kClosing);
        }
    }
}

TEST(Reminder, GreetingAndRecipient)
{
    struct Row {
        bool hasClient;
        QString contact;
        std::optional<PartySnapshot> billTo;
        QString greeting;
        QString to;
    };
    const PartySnapshot buyer(
        u"Bluebird Media Pvt Ltd"_s, QString(), QString(), u"IN"_s, u"accounts@bluebird.example"_s);
    // The greeting takes the first word of the client's contact, else the buyer's name saved on
    // the invoice, else the client's name, else "there". The address has another order: a client
    // that exists comes first, and the saved buyer is asked only when there is none.
    const Row rows[] = {
        { true, u"Asha Rao"_s, buyer, u"Hi Asha,"_s, u"asha@bluebird.example"_s },
        { true, u"Asha"_s, buyer, u"Hi Asha,"_s, u"asha@bluebird.example"_s },
        { true, u" Asha"_s, buyer, u"Hi ,"_s, u"asha@bluebird.example"_s },
        { true, QString(), buyer, u"Hi Bluebird Media Pvt Ltd,"_s, u"asha@bluebird.example"_s },
        { true, QString(), std::nullopt, u"Hi Bluebird Media,"_s, u"asha@bluebird.example"_s },
        { false, QString(), buyer, u"Hi Bluebird Media Pvt Ltd,"_s, u"accounts@bluebird.example"_s },
        { false, QString(), std::nullopt, u"Hi there,"_s, QString() },
    };
    for (const Row& row : rows) {
        Books books;
        books.library.clients[0].contact = row.contact;
        if (!row.hasClient)
            books.invoice.clientID = QUuid::createUuid(); // no such client
        // Replaces the buyer details the constructor saved, or removes them for a row without any.
        books.invoice.billTo = row.billTo;
        const Reminder::Draft draft = books.draft(Tone::firm, Day(2025, 3, 10));
        // The firm text starts with "Invoice", so this also pins the single blank line after the
        // greeting.
        EXPECT_TRUE(draft.body.startsWith(row.greeting + u"\n\nInvoice"_s)) << draft.body.toStdString();
        EXPECT_EQ(draft.to, row.to);
    }

    Books noEmail;
    noEmail.library.clients[0].email.clear(); // the client's empty address wins over the buyer's
    EXPECT_EQ(noEmail.draft(Tone::firm, Day(2025, 3, 10)).to, QString());

    Books unnamed;
    // Without a business name both the subject and the closing fall back to "Me".
    unnamed.library.business.name.clear();
    const Reminder::Draft draft = unnamed.draft(Tone::friendly, Day(2025, 3, 1));
    EXPECT_EQ(draft.subject, u"Invoice INV/24-25/007 from Me"_s);
    EXPECT_TRUE(draft.body.endsWith(u"\n\nThank you,\nMe"_s));
}

TEST(Reminder, PaymentLines)
{
    struct Row {
        // Plain UTF-16 literals, turned into QString in the loop by a call that reads up to the
        // terminating zero.
        const char16_t* currency;
        const char16_t* upiID;
        BankDetails bank;
        QString block;
    };
    const BankDetails full
        = { u"Acme Studio LLP"_s, u"001234567890"_s, u"State Bank"_s, u"SBIN0001234"_s, u"SBININBB"_s, QString() };
    const BankDetails numberOnly = { QString(), u"001234567890"_s, QString(), QString(), QString(), QString() };
    const BankDetails noNumber = { u"Acme"_s, QString(), u"State Bank"_s, u"SBIN0001234"_s, QString(), u"GB00X"_s };
    const QString bankLine = u"Bank: Acme Studio LLP, State Bank, A/c 001234567890, IFSC SBIN0001234"_s;
    // The UPI line needs a valid ID and rupees, with the currency code read in either case; the
    // bank line needs an account number and appears for dollars too. Empty bank details drop out
    // along with their commas. When neither line is left the heading goes as well, and the closing
    // follows the core text.
    const Row rows[] = {
        { u"INR", u"acme@okbank", full, u"\n\nYou can pay by:\nUPI: acme@okbank\n"_s + bankLine },
        { u"inr", u"acme@okbank", {}, u"\n\nYou can pay by:\nUPI: acme@okbank"_s },
        { u"USD", u"acme@okbank", full, u"\n\nYou can pay by:\n"_s + bankLine },
        { u"INR", u"acme@1bank", full, u"\n\nYou can pay by:\n"_s + bankLine }, // handle starts with a digit
        { u"INR", u"a@okbank", {}, QString() }, // one character before "@"
        { u"INR", u"acme@okbank\n", {}, QString() },
        { u"INR", u"", numberOnly, u"\n\nYou can pay by:\nBank: A/c 001234567890"_s },
        { u"INR", u"", noNumber, QString() },
    };
    for (const Row& row : rows) {
        Books books;
        books.invoice.currency = QString::fromUtf16(row.currency);
        books.library.business.upiID = QString::fromUtf16(row.upiID);
        books.library.business.bank = row.bank;
        const Reminder::Draft draft = books.draft(Tone::firm, Day(2025, 3, 10));
        // The firm text ends in "made?", which is five characters long, so the body from here on
        // is just the payment block and the closing.
        const qsizetype coreEnd = draft.body.indexOf(u"made?"_s) + 5;
        EXPECT_EQ(draft.body.mid(coreEnd), row.block + kClosing) << QString::fromUtf16(row.upiID).toStdString();
    }
}

// A plus sign is sent as %2B because many readers of a query take a bare + for a space, which
// would turn 1+1 into 1 1. Line breaks become %0A and the percent sign itself becomes %25, so
// decoding gives back the exact text.
TEST(Reminder, MailtoEncodesEveryPart)
{
    const Reminder::Draft draft { u"asha+books@bluebird.example"_s, u"Invoice 1+1 from A&B = \u20B9 #1?"_s,
        u"Hi Asha,\n\n50% off & more: a=b+c\nThank you,\nMe"_s };
    const std::optional<QUrl> url = Reminder::mailto(draft);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
        QByteArrayLiteral("mailto:asha%2Bbooks@bluebird.example"
                          "?subject=Invoice%201%2B1%20from%20A%26B%20%3D%20%E2%82%B9%20%231%3F"
                          "&body=Hi%20Asha%2C%0A%0A50%25%20off%20%26%20more%3A%20a%3Db%2Bc%0AThank%20you%2C%0AMe"));
    EXPECT_FALSE(url->toEncoded().contains('+'));
    const Decoded decoded = decode(*url);
    EXPECT_EQ(decoded.to, draft.to);
    EXPECT_EQ(decoded.items,
        (QList<std::pair<QString, QString>> { { u"subject"_s, draft.subject }, { u"body"_s, draft.body } }));

    // A composed reminder goes through unchanged.
    const Reminder::Draft reminder = Books().draft(Tone::final, Day(2025, 4, 30));
    const Decoded composed = decode(*Reminder::mailto(reminder));
    EXPECT_EQ(composed.to, reminder.to);
    EXPECT_EQ(composed.items,
        (QList<std::pair<QString, QString>> { { u"subject"_s, reminder.subject }, { u"body"_s, reminder.body } }));

    // A non-Latin domain is one address too.
    EXPECT_EQ(
        decode(*Reminder::mailto({ u"asha@b\u00FCcher.example"_s, u"S"_s, u"B"_s })).to, u"asha@b\u00FCcher.example"_s);
    // Spaces around an address are trimmed and are no reason to drop it.
    EXPECT_EQ(
        decode(*Reminder::mailto({ u"  asha@bluebird.example "_s, u"S"_s, u"B"_s })).to, u"asha@bluebird.example"_s);
}

// A recipient that is not one plain address is dropped whole and not repaired. The link is still
// made, with an empty recipient and with the subject and body in their places.
TEST(Reminder, MailtoCannotAddHeadersOrRecipients)
{
    // Among them are query and header parts, lists, line breaks written plainly or as %0A, display
    // names, characters that do not show, and addresses with one side missing.
    const QString hostile[] = {
        u"asha@bluebird.example?bcc=evil@attacker.example"_s,
        u"asha@bluebird.example&bcc=evil@attacker.example"_s,
        u"asha@bluebird.example%0ABcc:evil@attacker.example"_s,
        u"asha@bluebird.example%0A"_s,
        u"asha@bluebird.example,evil@attacker.example"_s,
        u"asha@bluebird.example;evil@attacker.example"_s,
        u"asha@bluebird.example\r\nBcc: evil@attacker.example"_s,
        u"asha@bluebird.example\nevil@attacker.example"_s,
        u"Asha <asha@bluebird.example>"_s,
        u"\"evil@attacker.example\" asha@bluebird.example"_s,
        u"asha@bluebird.example#bcc=evil@attacker.example"_s,
        u"asha@bluebird.example\u202E"_s,
        u"asha@bluebird.example\u2028evil@attacker.example"_s,
        u"@bluebird.example"_s,
        u"asha@"_s,
        u"asha"_s,
    };
    for (const QString& to : hostile) {
        SCOPED_TRACE(to.toStdString());
        // The subject must stay one line, so CR and LF each become a space, which is why two stand
        // before "Bcc" below. The body may have line breaks and comes back unchanged.
        const Reminder::Draft draft { to, u"Overdue\r\nBcc: evil@attacker.example"_s,
            u"Hi,\r\n&cc=evil@attacker.example\n?to=evil@attacker.example"_s };
        const std::optional<QUrl> url = Reminder::mailto(draft);
        ASSERT_TRUE(url);
        const QByteArray encoded = url->toEncoded();
        EXPECT_TRUE(encoded.startsWith("mailto:?subject=")) << encoded.constData();
        // One ? starts the query and one & parts the subject from the body. Those inside the texts
        // are percent-encoded, so a second one would mean that a text had run out of its field.
        EXPECT_EQ(encoded.count('?'), 1);
        EXPECT_EQ(encoded.count('&'), 1);
        EXPECT_FALSE(encoded.contains('\r') || encoded.contains('\n') || encoded.contains(','));
        const Decoded decoded = decode(*url);
        EXPECT_TRUE(decoded.to.isEmpty());
        EXPECT_EQ(decoded.items,
            (QList<std::pair<QString, QString>> {
                { u"subject"_s, u"Overdue  Bcc: evil@attacker.example"_s }, { u"body"_s, draft.body } }));
    }
}
