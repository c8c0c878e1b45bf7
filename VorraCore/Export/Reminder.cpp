/*
 * Writes the e-mail for a document and turns it into a mailto link. draft() gathers the figures,
 * names and dates, picks one wording by document kind, tone and payment state, and returns plain
 * text. mailto() takes such a Draft, passes the recipient through linkRecipient() and
 * percent-encodes each part. draft() uses the tone it is handed; suggestedTone() is a separate
 * step for the caller.
 */
#include "Reminder.h"

#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "InvoicePDF/InvoicePDF.h"
#include "Money/MoneyFormat.h"
#include "Support/UnseenText.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

template <>
const QList<Reminder::Tone>& allCases<Reminder::Tone>()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order runs from mildest to sternest.
    static const QList<Reminder::Tone> cases
        = { Reminder::Tone::friendly, Reminder::Tone::firm, Reminder::Tone::final };
    return cases;
}

namespace Reminder {

namespace {

QString amountText(qint64 amount, const Currency& currency)
{
    return MoneyFormat::string(amount, currency);
}

// The greeting's name: the contact's first name, else the buyer on the document, else the client.
QString greetingName(const Document& document, const std::optional<Client>& client)
{
    if (client && !client->contact.isEmpty()) {
        // The first name is the text before the first blank; a contact without one is used whole.
        const qsizetype space = client->contact.indexOf(u' ');
        return space < 0 ? client->contact : client->contact.left(space);
    }
    if (document.billTo)
        return document.billTo->name;
    if (client)
        return client->name;
    return u"there"_s;
}

QString paymentBlock(const Document& document, const Business& business)
{
    QStringList lines;
    // UPI is offered only on rupee documents and only for an ID that passes the check; the bank
    // details below go out in any currency.
    if (Currency::of(document.currency).code == u"INR"_s && UPI::isValidVPA(business.upiID))
        lines.append(u"UPI: "_s + business.upiID);
    const BankDetails& bank = business.bank;
    if (!bank.accountNumber.isEmpty()) {
        QStringList items;
        // A missing IFSC becomes an empty item, so the loop drops it, label included, just like an
        // empty account or bank name.
        for (const QString& item : { bank.accountName, bank.bankName, u"A/c "_s + bank.accountNumber,
                 bank.ifsc.isEmpty() ? QString() : u"IFSC "_s + bank.ifsc }) {
            if (!item.isEmpty())
                items.append(item);
        }
        lines.append(u"Bank: "_s + items.join(u", "_s));
    }
    // The text brings its own blank line in front, so draft() can append it directly and an empty
    // block leaves no gap.
    return lines.isEmpty() ? QString() : u"\n\nYou can pay by:\n"_s + lines.join(u'\n');
}

// Line breaks and other control characters cannot stand in a subject line.
QString oneLine(const QString& text)
{
    QString line = text;
    // Each character is replaced in place, one for one: a CR LF pair becomes two blanks.
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

bool isAddressSpecial(QChar c)
{
    // Holds ASCII characters only; linkRecipient() asks just for code points below 0x80, which fit
    // a single QChar.
    return QStringView(u"\"(),:;<>[]\\?&%").contains(c);
}

} // namespace

QString rawValue(Tone tone)
{
    switch (tone) {
    case Tone::friendly:
        return u"friendly"_s;
    case Tone::firm:
        return u"firm"_s;
    case Tone::final:
        return u"final"_s;
    }
    return {};
}

QString title(Tone tone)
{
    switch (tone) {
    case Tone::friendly:
        return u"Friendly"_s;
    case Tone::firm:
        return u"Firm"_s;
    case Tone::final:
        return u"Final notice"_s;
    }
    return {};
}

Tone suggestedTone(qint64 daysOverdue, qint64 sent)
{
    // The sterner test comes first because whatever meets it also meets the next one. Either count
    // is enough: 31 days with none sent gives final, 8 days gives firm, 7 days stays friendly.
    if (sent >= 2 || daysOverdue >= 31)
        return Tone::final;
    if (sent >= 1 || daysOverdue >= 8)
        return Tone::firm;
    return Tone::friendly;
}

Draft draft(const Document& document, const Library& library, Tone tone, const Day& today)
{
    const Currency currency = Currency::of(document.currency);
    const qint64 total = DocMath::total(document);
    // An issued document asks for what is still owed, any other for its full total.
    const qint64 amount = document.state == DocState::issued ? balance(library, document) : total;
    const QString amountShown = amountText(amount, currency);
    const QString number = document.displayNumber();
    // Positive once the due date has passed, zero on the day itself, negative before it. The sign
    // picks the wording, while the printed count stops at 0.
    const qint64 rawDays = document.dueDate.daysUntil(today);
    const QString days = QString::number(std::max<qint64>(rawDays, 0));
    const QString dueText = document.dueDate.formatted(u"d MMM yyyy");
    const std::optional<Client> client = library.client(document.clientID);
    const QString name = greetingName(document, client);
    // A client on record decides the address even when its e-mail is empty; the buyer on the
    // document is used only when no client is found.
    const QString to = client ? client->email : document.billTo ? document.billTo->email : QString();
    const QString sender = library.business.name.isEmpty() ? u"Me"_s : library.business.name;

    QString subject;
    QString core;
    const bool estimate = document.kind == DocKind::estimate;
    if (estimate) {
        subject = u"Estimate "_s + number + u" from "_s + sender;
        core = u"Please find estimate "_s + number + u" attached, for "_s + amountText(total, currency)
            + u". It's valid until "_s + dueText + u". Reply to this email to go ahead."_s;
    } else if (rawDays <= 0 && document.remindersSent == 0 && paid(library, document) == 0 && tone == Tone::friendly
        && !document.sentOn) {
        // The first mail with an invoice: not yet overdue, nothing paid, no reminder or sending
        // recorded, friendly tone. If one of these fails, a reminder is written instead.
        subject = u"Invoice "_s + number + u" from "_s + sender;
        core = u"Please find invoice "_s + number + u" attached for "_s + amountShown + u", due on "_s + dueText
            + u"."_s;
    } else {
        switch (tone) {
        case Tone::friendly:
            subject = u"Reminder: invoice "_s + number + u" ("_s + amountShown + u")"_s;
            if (rawDays > 0)
                core = u"Just a gentle reminder that invoice "_s + number + u" for "_s + amountShown + u" was due on "_s
                    + dueText + u". It may have slipped through, so I've attached it again."_s;
            else
                core = u"A quick reminder that invoice "_s + number + u" for "_s + amountShown + u" is due on "_s
                    + dueText + u". I've attached it again for convenience."_s;
            break;
        case Tone::firm:
            subject = u"Overdue: invoice "_s + number + u", "_s + amountShown;
            // Only a count of exactly 1 reads "day"; 0 reads "0 days".
            core = u"Invoice "_s + number + u" for "_s + amountShown + u" is now "_s + days + u" day"_s
                + (days == u"1"_s ? QString() : u"s"_s) + u" overdue (due "_s + dueText
                + u"). Could you let me know when payment will be made?"_s;
            break;
        case Tone::final:
            subject = u"Final reminder: invoice "_s + number + u" is "_s + days + u" days overdue"_s;
            core = u"This is a final reminder that invoice "_s + number + u" for "_s + amountShown
                + u" remains unpaid, "_s + days + u" days after its due date of "_s + dueText
                + u". Please arrange payment this week, or reply if there's a problem with the invoice."_s;
            break;
        }
    }

    const QString block = estimate ? QString() : paymentBlock(document, library.business);
    const QString body = u"Hi "_s + name + u",\n\n"_s + core + block + u"\n\nThank you,\n"_s + sender;
    // Names and numbers come from the books: what no one would see in them stays out of the mail.
    return { to, UnseenText::printable(subject), UnseenText::printable(body) };
}

std::optional<QString> linkRecipient(const QString& to)
{
    const QString address = to.trimmed();
    const qsizetype at = address.indexOf(u'@');
    // The first test covers a missing "@" (-1) as well as a leading one; the last refuses a second
    // "@".
    if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0)
        return std::nullopt;
    for (qsizetype i = 0; i < address.size(); ++i) {
        char32_t point = address.at(i).unicode();
        // A surrogate pair is judged as one character and its second half skipped. A lone half
        // keeps its own value, falls under Other_Surrogate and is refused below.
        if (QChar::isHighSurrogate(point) && i + 1 < address.size() && address.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(address.at(i), address.at(i + 1));
            ++i;
        }
        const QChar::Category category = QChar::category(point);
        if (QChar::isSpace(point) || (point < 0x80 && isAddressSpecial(QChar(point)))
            || category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate
            || category == QChar::Other_NotAssigned)
            return std::nullopt;
    }
    return address;
}

std::optional<QUrl> mailto(const Draft& draft)
{
    QByteArray link = QByteArrayLiteral("mailto:");
    if (const std::optional<QString> recipient = linkRecipient(draft.to))
        link += QUrl::toPercentEncoding(*recipient, QByteArrayLiteral("@"));
    // Everything but the unreserved characters is encoded, so "+", "&", "=", "#" and "%" inside a
    // value stay part of it.
    link += QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(oneLine(draft.subject));
    // The body skips oneLine(): its line feeds are wanted and travel encoded as "%0A".
    link += QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(draft.body);
    // The link is already encoded, so it is parsed as such; strict mode makes a malformed link
    // invalid instead of repairing it.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace Reminder
