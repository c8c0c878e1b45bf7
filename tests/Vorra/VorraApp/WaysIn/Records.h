/*
 * Works in two halves around a press. First the texts in the boxes are gathered into a hash by box
 * key, and dueOf weighs them against the books to say whether a record, a refusal or nothing is
 * due, trying the books' own rules on a copy where they decide. After the press, checkRecorded
 * compares the books as they were with the books as they are; when a record was due, it hands both
 * to a RecordCheck, which looks at the one kind of record the place makes. Differences are
 * gathered as failure texts, so one check can report several.
 */
#pragma once

// What a press on each place's record button is due to record, worked out from what the person
// meant in its boxes and the books' own rules, and the record it made compared with it: a payment of
// the amount, TDS, day and reference meant; a credit note of the amount and reason meant; a mail of
// the subject and message meant; the expenses listed, re-billed; a bundle written in the folder
// chosen; the business named as meant; a draft issued with the quantities, prices and names meant.

#include "WaysInAtRandom.h"

#include "Books/BooksError.h"
#include "Books/Expenses.h"
#include "Books/Lifecycle.h"
#include "Books/Payments.h"

#include <QDirIterator>

namespace {

namespace WaysIn {

// What each box stands for now, by its key; a box that refuses its text stands for nothing.
QHash<QString, QString> WaysInAtRandom::meantNow()
{
    // A box that refuses its text leaves its key out altogether, so readers below can tell "no
    // value" from an empty one, by contains() or by a default of their own.
    QHash<QString, QString> meant;
    for (const Box& box : std::as_const(m_boxes)) {
        if (const std::optional<QString> value = standsFor(box))
            meant.insert(box.key, *value);
    }
    return meant;
}

namespace {

// A missing key gives 0, and so does text that is not a plain whole number: "1250" gives 1250,
// "12.50" gives 0.
qint64 number(const QHash<QString, QString>& meant, const QString& key)
{
    return meant.value(key, u"0"_s).toLongLong();
}

// The draft as the person meant it: the day, and each line's name, quantity and price its boxes
// stand for.
Document draftAsMeant(Document draft, const QHash<QString, QString>& meant)
{
    // Works on its own copy of the draft; when no day can be read from the box, the draft keeps
    // the day it had.
    if (const std::optional<Day> issued = Day::fromIso(meant.value(u"DayPicker issueDate #0"_s)))
        draft.issueDate = *issued;
    // Box keys count lines from 0 in the draft's order, so the second line's name is under
    // "lineName #1".
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const QString n = QString::number(i);
        Line& line = draft.lines[i];
        line.name = meant.value(u"ThemedLineEdit lineName #"_s + n, line.name);
        // Asked first because number() gives 0 for a missing key, which would turn a quantity
        // nobody meant to change into zero; the price below is guarded alike.
        if (meant.contains(u"QuantityField lineQuantity #"_s + n))
            line.qtyMilli = number(meant, u"QuantityField lineQuantity #"_s + n);
        if (meant.contains(u"MoneyField linePrice #"_s + n))
            line.priceMinor = number(meant, u"MoneyField linePrice #"_s + n);
    }
    return draft;
}

// The document a press added, of the kind; none when it added none, or more than one.
std::optional<Document> added(const Library& before, const Library& after, DocKind kind)
{
    std::optional<Document> found;
    int count = 0;
    for (const Document& d : after.documents) {
        // New means that the id was not in the books before, so a document merely changed by the
        // press does not count.
        if (d.kind == kind && !before.document(d.id)) {
            found = d;
            ++count;
        }
    }
    return count == 1 ? found : std::nullopt;
}

// Whether the lines say the same, whatever their ids.
bool sameLines(QList<Line> a, QList<Line> b)
{
    // Order counts: the first line is held against the first, the second against the second.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The lists are copies, so the id can be overwritten here to keep it from deciding the
        // comparison; a freshly made line has an id of its own.
        a[i].id = b[i].id;
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

} // namespace

// Has to be asked while the sheet is still open, since the sheet names the record the place is
// about. The books passed in are left as they are.
WaysInAtRandom::Due WaysInAtRandom::dueOf(const QHash<QString, QString>& meant, const Library& books)
{
    using W = Due::What;
    const std::optional<Sheet> sheet = model().screenState().sheet();
    const QUuid record = sheet ? sheet->record : QUuid();
    switch (m_where.records) {
    case Records::inPlace:
    case Records::closes:
        return { W::nothing, {} };
    case Records::payment: {
        const std::optional<Document> invoice = books.document(record);
        // Tax withheld settles the invoice as money received does: 900 received and 100 TDS settle
        // 1000.
        const qint64 settles = number(meant, u"MoneyField received #0"_s) + number(meant, u"MoneyField tds #0"_s);
        if (!invoice || settles <= 0)
            return { W::nothing, u"nothing received"_s };
        // Settling the balance exactly is allowed: with 1000 settled, a balance of 1000 is due a
        // payment and one of 950 a refusal.
        if (settles > balance(books, *invoice))
            return { W::refused, u"more than the balance"_s };
        return { W::record, u"a payment"_s };
    }
    case Records::creditNote: {
        const qint64 amount = number(meant, u"MoneyField amount #0"_s);
        if (amount <= 0)
            return { W::nothing, u"no amount"_s };
        // Tried on a copy, so the books' own rules decide whether the note is refused without the
        // trial adding one to the real books.
        Library copy = books;
        try {
            newCreditNote(copy, record, amount, meant.value(u"KField reason #0"_s), Day::today());
        } catch (const BooksError& error) {
            return { W::refused, UserError::textOf(error) };
        }
        return { W::record, u"a credit note"_s };
    }
    case Records::reminder:
        return { W::record, u"a mail"_s };
    case Records::rebill:
        return unbilledExpenses(books, record).isEmpty() ? Due { W::nothing, u"nothing to re-bill"_s }
                                                         : Due { W::record, u"the expenses re-billed"_s };
    case Records::exportYear:
        return { W::record, u"a bundle"_s };
    case Records::onboarding:
        // Trimmed first, so a name of spaces alone counts as no name.
        return meant.value(u"KField businessName #0"_s).trimmed().isEmpty() ? Due { W::nothing, u"no name"_s }
                                                                            : Due { W::record, u"the business"_s };
    case Records::issue: {
        const std::optional<Document> draft = books.document(m_record);
        if (!draft)
            return { W::nothing, u"no draft"_s };
        Library copy = books;
        // The meant values go into the copy before issuing, so the rules judge what the boxes say
        // and not the draft as last stored.
        upsert(copy, draftAsMeant(*draft, meant));
        try {
            ::issue(copy, m_record, draftAsMeant(*draft, meant).issueDate);
        } catch (const BooksError& error) {
            return { W::refused, UserError::textOf(error) };
        }
        return { W::record, u"the draft issued"_s };
    }
    }
    return { W::nothing, {} };
}

// The record a press made, beside what was meant: each kind's record read from the books, or from
// what the desktop was handed, and told where it differs.
struct RecordCheck {
    // These are references to what checkRecorded holds, so a check must not outlive that call.
    const QHash<QString, QString>& meant;
    const Library& before;
    const Library& after;
    const Census::Change& change;
    QString how;
    // Has a default so that a check can be built from the five values before it.
    QStringList failures = {};

    void fail(const QString& what) { failures.append(how + what); }

    // Compares as text, so numbers must be written the same way on both sides, as plain digits:
    // "1000" matches "1000" but not "1,000".
    void differs(const QString& what, const QString& stored, const QString& wanted)
    {
        if (stored != wanted)
            fail(u" recorded "_s + what + u" \u00AB"_s + readable(stored) + u"\u00BB where \u00AB"_s + readable(wanted)
                + u"\u00BB was meant"_s);
    }

    void payment(const QUuid& invoice)
    {
        const std::optional<Document> was = before.document(invoice);
        const std::optional<Document> is = after.document(invoice);
        // One payment more on the invoice is not enough: the change as a whole must be that
        // payment and nothing else, with no other record made or rewritten.
        if (!was || !is || is->payments.size() != was->payments.size() + 1
            || change.made != QStringList { u"payment"_s } || !change.rewritten.isEmpty()) {
            fail(u" made \u201C"_s + change.said() + u"\u201D where one payment was due"_s);
            return;
        }
        // The check above found one payment more than before, and the newest is taken to be the
        // last in the list.
        const Payment& p = is->payments.last();
        differs(u"an amount"_s, QString::number(p.amount), meant.value(u"MoneyField received #0"_s));
        // An absent TDS box means no tax, stored as 0; the amount has no such default, so a
        // missing one shows up as a difference.
        differs(u"TDS"_s, QString::number(p.tds), meant.value(u"MoneyField tds #0"_s, u"0"_s));
        differs(u"the day"_s, p.date.iso(), meant.value(u"DayPicker date #0"_s));
        differs(u"the reference"_s, p.reference, meant.value(u"KField reference #0"_s));
    }

    void creditNote(const QUuid& invoice)
    {
        const std::optional<Document> note = added(before, after, DocKind::creditNote);
        if (!note) {
            fail(u" made \u201C"_s + change.said() + u"\u201D where one credit note was due"_s);
            return;
        }
        Library copy = before;
        // Makes the wanted note from the books before the press, by the same call dueOf tried; a
        // refusal there gives W::refused, which checkRecorded deals with before coming here.
        const Document wanted = newCreditNote(
            copy, invoice, number(meant, u"MoneyField amount #0"_s), meant.value(u"KField reason #0"_s), Day::today());
        differs(u"the reason"_s, note->reason, wanted.reason);
        if (!sameLines(note->lines, wanted.lines))
            fail(u" recorded a credit note of "_s + QString::number(DocMath::total(*note)) + u" where "_s
                + meant.value(u"MoneyField amount #0"_s) + u" was meant"_s);
    }

    void mail(const QList<Reminder::Draft>& mails, qsizetype handedBefore)
    {
        // The list keeps earlier mails too, so the count is what tells: with 2 before, 3 passes,
        // and 2 is reported as 0 handed. Returning here also keeps last() off an empty list.
        if (mails.size() != handedBefore + 1) {
            fail(u" handed "_s + QString::number(mails.size() - handedBefore) + u" mails where one was due"_s);
            return;
        }
        differs(u"the subject"_s, mails.last().subject, meant.value(u"KField subject #0"_s));
        differs(u"the message"_s, mails.last().body, meant.value(u"QPlainTextEdit body box #0"_s));
    }

    // Every expense the sheet listed (each starts ticked) is billed, to one document.
    void rebill(const QUuid& client)
    {
        // A set, so three expenses billed to one document count as one.
        QSet<QUuid> billedTo;
        // Listed from the books before the press, because an expense that has been billed would no
        // longer be among the unbilled ones afterwards.
        for (const Expense& listed : unbilledExpenses(before, client)) {
            const std::optional<Expense> now = after.expense(listed.id);
            if (!now || !now->rebilledInvoiceID)
                fail(u" left \u00AB"_s + listed.vendor + u"\u00BB unbilled, which the sheet listed"_s);
            else
                billedTo.insert(*now->rebilledInvoiceID);
        }
        if (billedTo.size() > 1)
            fail(u" billed the expenses listed to "_s + QString::number(billedTo.size()) + u" documents"_s);
    }

    void bundle(const QStringList& folders, qsizetype chosenBefore)
    {
        if (folders.size() != chosenBefore + 1) {
            fail(u" asked for "_s + QString::number(folders.size() - chosenBefore) + u" folders where one was due"_s);
            return;
        }
        // Looks through subfolders too, but for files only: a bundle of empty folders counts as
        // nothing written.
        QDirIterator files(folders.last(), QDir::Files, QDirIterator::Subdirectories);
        if (!files.hasNext())
            fail(u" wrote nothing in the folder chosen"_s);
    }

    void business()
    {
        differs(u"the business's name"_s, after.business.name, meant.value(u"KField businessName #0"_s).trimmed());
        // Compared only when the box stands for something, and in its cleaned form, not as typed.
        if (meant.contains(u"KField gstin box #0"_s))
            differs(u"the GSTIN"_s, after.business.taxID, cleaned(meant.value(u"KField gstin box #0"_s)));
    }

    void issued(const QUuid& draft)
    {
        const std::optional<Document> is = after.document(draft);
        // Issuing keeps the draft's id, so the same id must be found on both sides, now in the
        // issued state.
        if (!is || is->state != DocState::issued || !before.document(draft)) {
            fail(u" made \u201C"_s + change.said() + u"\u201D where the draft's issue was due"_s);
            return;
        }
        const Document wanted = draftAsMeant(*before.document(draft), meant);
        differs(u"the day"_s, is->issueDate.iso(), wanted.issueDate.iso());
        // Stops at the shorter list so that at() stays in range.
        for (qsizetype i = 0; i < wanted.lines.size() && i < is->lines.size(); ++i) {
            // Told from 1 for the reader, though box keys count from 0.
            const QString line = u"line "_s + QString::number(i + 1) + u"'s "_s;
            differs(line + u"name"_s, is->lines.at(i).name, wanted.lines.at(i).name);
            differs(line + u"quantity"_s, QString::number(is->lines.at(i).qtyMilli),
                QString::number(wanted.lines.at(i).qtyMilli));
            differs(line + u"price"_s, QString::number(is->lines.at(i).priceMinor),
                QString::number(wanted.lines.at(i).priceMinor));
        }
    }
};

void WaysInAtRandom::checkRecorded(
    const QHash<QString, QString>& meant, const Due& due, const Library& before, const QString& how)
{
    const Library& after = lib();
    const Census::Change change = Census::changeOf(before, after);
    // Mails and folders are handed to the desktop; this only adds a word to the failure text and
    // does not decide whether there is one.
    const bool handed = m_mails.size() > m_mailsBefore || m_folders.size() > m_foldersBefore;
    const bool recorded = recordedSince(before);
    // Covers both a refusal and nothing due: either way the books and the desktop must be left
    // alone, and a place that only closes must have closed its sheet.
    if (due.what != Due::What::record) {
        if (recorded)
            fail(how + u" recorded "_s + change.said() + (handed ? u" (handed to the desktop)"_s : QString())
                + u" where nothing was due ("_s + due.why + u")"_s);
        if (m_where.records == Records::closes && m_scope && m_scope->isVisible())
            fail(how + u" left the sheet open"_s);
        return;
    }
    if (!recorded) {
        fail(how + u", with every box holding a text it accepts, recorded nothing where "_s + due.why + u" was due"_s);
        return;
    }
    // Taken from m_sheet and not from the model as in dueOf, since the press may have closed the
    // sheet by now.
    const QUuid record = m_sheet ? m_sheet->record : QUuid();
    RecordCheck check { meant, before, after, change, how };
    switch (m_where.records) {
    // dueOf calls for nothing at these two places, so its answer has already led to the return
    // above.
    case Records::inPlace:
    case Records::closes:
        break;
    case Records::payment:
        check.payment(record);
        break;
    case Records::creditNote:
        check.creditNote(record);
        break;
    case Records::reminder:
        check.mail(m_mails, m_mailsBefore);
        break;
    case Records::rebill:
        check.rebill(record);
        break;
    case Records::exportYear:
        check.bundle(m_folders, m_foldersBefore);
        break;
    case Records::onboarding:
        check.business();
        break;
    case Records::issue:
        check.issued(m_record);
        break;
    }
    m_failures += check.failures;
}

} // namespace WaysIn

} // namespace
