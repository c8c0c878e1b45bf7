#pragma once

// What came into the books judged against what the files brought were due to make: the records
// filed, each receipt file kept once, the texts as the boxes keep them the moment they came, and what
// a screen reader heard of every file.

#include "FilesToHand.h"
#include "Hearing.h"
#include "Keys.h"

#include "AppModel/Toast.h"
#include "LibraryStore/LibraryStore.h"
#include "support/Patience.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>

namespace {

namespace WaysIn {

// The files the books' receipts folder holds.
int receiptFiles(const QString& library)
{
    int count = 0;
    for (QDirIterator it(LibraryStore(library).receiptsFolder(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    return count;
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Whether an expense of the books holds a receipt with these bytes.
bool filedAlready(const Library& books, const QString& library, const QByteArray& digest)
{
    const LibraryStore store(library);
    for (const Expense& expense : books.expenses) {
        for (const Attachment& receipt : expense.attachments) {
            if (const std::optional<QString> path = store.url(receipt); path && digestOf(*path) == digest)
                return true;
        }
    }
    return false;
}

// A copy, saved elsewhere, of a receipt the books hold, byte for byte; none when they hold none.
std::optional<Handed> copyOfFiled(const Library& books, const QString& library, const QString& folder, int made)
{
    const LibraryStore store(library);
    for (const Expense& expense : books.expenses) {
        for (const Attachment& receipt : expense.attachments) {
            QFile filed(store.url(receipt).value_or(QString()));
            if (!filed.open(QIODevice::ReadOnly))
                continue;
            Handed copy;
            copy.is = Handed::Is::filedReceipt;
            copy.path = written(
                QDir(folder).filePath(u"saved "_s + QString::number(made) + u"."_s + QFileInfo(receipt.path).suffix()),
                filed.readAll());
            return copy;
        }
    }
    return std::nullopt;
}

// What the files are due to make, by the way they came: a drop holding a statement imports only
// its statements; a chooser of receipts takes only receipts; files opened with the program go each
// where it belongs.
QList<Handed> takenBy(const QList<Handed>& files, Bring way)
{
    const bool anyStatement = std::any_of(files.begin(), files.end(), [](const Handed& f) { return f.isStatement(); });
    QList<Handed> taken;
    for (const Handed& file : files) {
        if ((way == Bring::dropped && anyStatement && !file.isStatement())
            || (way == Bring::receipts && file.isStatement()) || (way == Bring::statements && !file.isStatement()))
            continue;
        taken.append(file);
    }
    return taken;
}

// What a screen reader heard of files come in: the receipts told as filed (one read, or filed to be
// filled in), those told as filed already, in numbers or one by one.
struct Told {
    int filed = 0;
    int already = 0;

    static Told of(const QStringList& said)
    {
        static const QRegularExpression alreadyCounted(
            u"(\\d+) (?:receipts? |files? )?(?:was |were )?already filed"_s, QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression alreadyOne(u"already filed\\s*:"_s, QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression filedCounted(
            u"\\bfiled (\\d+) receipts?|(\\d+) receipts? filed"_s, QRegularExpression::CaseInsensitiveOption);
        // One receipt filed, read («Read …») or not («Filed … — fill in the details»).
        static const QRegularExpression filedOne(
            u"(?<!already )\\bfiled (?!\\d)|^read "_s, QRegularExpression::CaseInsensitiveOption);
        Told told;
        for (QString words : said) {
            for (auto it = alreadyCounted.globalMatch(words); it.hasNext();)
                told.already += it.next().captured(1).toInt();
            words.remove(alreadyCounted);
            for (auto it = alreadyOne.globalMatch(words); it.hasNext(); it.next())
                ++told.already;
            words.remove(alreadyOne);
            bool counted = false;
            for (auto it = filedCounted.globalMatch(words); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                told.filed += (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
                counted = true;
            }
            if (!counted && filedOne.match(words).hasMatch())
                ++told.filed;
        }
        return told;
    }
};

// The words heard since `from`, once what was said until now has come over the bus.
QStringList WaysInAtRandom::saidSince(qint64 from)
{
    m_reader.sync();
    QStringList said;
    for (const WaysInEar::Said& s : m_reader.ear().said()) {
        if (s.at >= from)
            said.append(s.words);
    }
    return said;
}

// What came in, judged against what the files were due to make (`taken`, as their way takes them)
// and what a screen reader heard of them since `heardFrom`. `handOvers` are the paths each start
// handed over, where several came at once: a file refused in one of its own may be told without its
// name, as the program may tell each start apart.
void WaysInAtRandom::judgeArrival(const QList<Handed>& taken, const Library& before, int filesBefore,
    const QString& how, qint64 heardFrom, const QList<QStringList>& handOvers)
{
    int receipts = 0;
    int already = 0;
    int lines = 0;
    QStringList refused;
    for (const Handed& file : taken) {
        if (file.is == Handed::Is::receipt)
            ++receipts;
        else if (file.is == Handed::Is::filedReceipt)
            ++already;
        else if (file.is == Handed::Is::statement)
            lines += int(file.remarks.size());
        else if (std::none_of(handOvers.begin(), handOvers.end(),
                     [&file](const QStringList& paths) { return paths == QStringList { file.path }; }))
            refused.append(file.name());
    }
    const Census::Change change = Census::changeOf(before, lib());
    const QString said = change.any() ? change.said() : u"nothing"_s;
    const int copies = receiptFiles(libraryPath()) - filesBefore;
    if (change.made.count(u"expense"_s) != receipts || change.made.count(u"bank line"_s) != lines
        || change.made.size() != receipts + lines || copies != receipts)
        fail(how + u" made \u201C"_s + said + u"\u201D and "_s + QString::number(copies)
            + u" copies of a receipt, where "_s + QString::number(receipts)
            + u" expenses (each with its receipt) and "_s + QString::number(lines) + u" bank lines were due"_s);
    if (!change.rewritten.isEmpty() || !change.acted.isEmpty())
        fail(how + u" changed the books beyond what it filed: "_s + said);
    judgeFilesOfTheirOwn(taken, before, how);
    judgeTextsFiled(taken, before, how);
    for (const Expense& e : lib().expenses) {
        if (!before.expense(e.id))
            m_arrived.insert(e.id);
    }
    for (const BankTransaction& line : lib().transactions) {
        if (std::none_of(before.transactions.begin(), before.transactions.end(),
                [&line](const BankTransaction& b) { return b.id == line.id; }))
            m_arrived.insert(line.id);
    }
    judgeArrivalHeard(receipts, already, refused, taken.size(), how, heardFrom);
}

// Each receipt filed has a file of its own, holding the bytes brought, at a name no expense named
// before it came: a file removed or renamed by hand leaves its name to the expense that names it.
void WaysInAtRandom::judgeFilesOfTheirOwn(const QList<Handed>& taken, const Library& before, const QString& how)
{
    QHash<QString, QString> named;
    for (const Expense& e : before.expenses) {
        for (const Attachment& receipt : e.attachments)
            named.insert(receipt.path, e.vendor);
    }
    QSet<QByteArray> brought;
    for (const Handed& file : taken)
        brought.insert(digestOf(file.path));
    const LibraryStore store(libraryPath());
    for (const Expense& e : lib().expenses) {
        if (before.expense(e.id))
            continue;
        for (const Attachment& receipt : e.attachments) {
            if (const auto holder = named.constFind(receipt.path); holder != named.constEnd())
                fail(how + u" filed the receipt of \u00AB"_s + readable(e.vendor) + u"\u00BB as \u00AB"_s + receipt.path
                    + u"\u00BB, which \u00AB"_s + readable(*holder) + u"\u00BB names already"_s);
            else if (!brought.contains(digestOf(store.url(receipt).value_or(QString()))))
                fail(how + u" filed \u00AB"_s + receipt.path + u"\u00BB for \u00AB"_s + readable(e.vendor)
                    + u"\u00BB, which holds none of the receipts brought"_s);
            named.insert(receipt.path, e.vendor);
        }
    }
}

// The texts the files brought are in the books as the boxes keep them, the moment they came: a
// vendor and a bank line's remarks one line, the notes with their line breaks, nothing no one sees.
void WaysInAtRandom::judgeTextsFiled(const QList<Handed>& taken, const Library& before, const QString& how)
{
    QStringList senders;
    QStringList remarks;
    for (const Handed& file : taken) {
        if (file.is == Handed::Is::receipt)
            senders.append(keptText(Kind::text, file.sender));
        remarks += file.remarks;
    }
    const auto kept = [&](const QString& what, const QString& text, Kind kind) {
        if (keptText(kind, text) != text)
            fail(how + u" put \u00AB"_s + readable(text) + u"\u00BB in the books as "_s + what
                + u", which a box keeps as \u00AB"_s + readable(keptText(kind, text)) + u"\u00BB"_s);
    };
    for (const Expense& e : lib().expenses) {
        if (before.expense(e.id))
            continue;
        kept(u"a vendor"_s, e.vendor, Kind::text);
        kept(u"an expense's notes"_s, e.notes, Kind::lines);
        if (keptText(Kind::text, e.vendor) == e.vendor && !senders.contains(e.vendor))
            fail(how + u" made an expense of \u00AB"_s + readable(e.vendor) + u"\u00BB, where the mails name \u00AB"_s
                + readable(senders.join(u"\u00BB, \u00AB"_s)) + u"\u00BB"_s);
    }
    for (const BankTransaction& line : lib().transactions) {
        if (std::any_of(before.transactions.begin(), before.transactions.end(),
                [&line](const BankTransaction& b) { return b.id == line.id; }))
            continue;
        kept(u"a bank line's remarks"_s, line.text, Kind::text);
        kept(u"a bank line's reference"_s, line.reference, Kind::text);
        kept(u"a bank line's counterparty"_s, line.counterparty.value_or(QString()), Kind::text);
        bool found = false;
        for (const QString& remark : std::as_const(remarks))
            found = found || line.text == keptText(Kind::text, remark);
        if (keptText(Kind::text, line.text) == line.text && !found)
            fail(how + u" made a bank line of \u00AB"_s + readable(line.text)
                + u"\u00BB, which none of the statement's remarks stands for"_s);
    }
}

// A screen reader hears of every file that came: the receipts filed and those filed already,
// counted or one by one, and a file refused by its name where others came with it. A message the
// person did not cause waits its turn behind the one on the screen (a removal's, with its Undo), so
// what is not heard at once is owed once the messages before it have had their time, which the
// person waits for as the sequence ends (hearArrivalsOwed).
void WaysInAtRandom::judgeArrivalHeard(
    int receipts, int already, const QStringList& refused, qsizetype files, const QString& how, qint64 from)
{
    if (!m_noReader.isEmpty() || files == 0)
        return;
    m_arrivalsOwed.append({ receipts, already, refused, files, how, from });
    // Words still on their way over the bus come within a moment.
    if (QTest::qWaitFor([this] { return arrivalsHeard(); }, kListenMs))
        m_arrivalsOwed.clear();
}

// Whether what was said since the first arrival owed tells every file of the arrivals owed.
bool WaysInAtRandom::arrivalsHeard()
{
    if (m_arrivalsOwed.isEmpty())
        return true;
    const QStringList said = saidSince(m_arrivalsOwed.first().from);
    int receipts = 0;
    int already = 0;
    bool named = true;
    for (const ArrivalOwed& owed : std::as_const(m_arrivalsOwed)) {
        receipts += owed.receipts;
        already += owed.already;
        for (const QString& name : owed.refused)
            named = named && (owed.files == 1 || said.join(u'\n').contains(name));
    }
    // A message put out of its place by the person's own comes back in the same words, which tell
    // nothing new; the same words heard twice can also be two arrivals (a receipt filed, removed by
    // hand and brought again), so either count may be the true one.
    QStringList once = said;
    once.removeDuplicates();
    const auto tells = [&](const Told& told) { return told.filed == receipts && told.already == already; };
    return (tells(Told::of(said)) || tells(Told::of(once))) && named && !said.isEmpty();
}

// The person stays until each message has had its time on the screen, and hears what is owed; only a
// program that never tells an arrival, or a bus that hangs, leaves it unheard.
void WaysInAtRandom::hearArrivalsOwed()
{
    for (qsizetype round = 0; !arrivalsHeard() && round <= m_arrivalsOwed.size() + 1; ++round) {
        // The message on the screen is heard before its time runs out: the words follow once the keys
        // pause, by the program's own clock, which the person's waiting here does not hurry.
        const std::optional<Toast::Message>& shown = Toast::of(model()).current();
        const QString words = shown ? shown->said : QString();
        (void)QTest::qWaitFor(
            [&] { return words.isEmpty() || saidSince(m_sequenceAt).join(u'\n').contains(words); }, kPatientMs);
        advance(Toast::kHideAfterWithActionMs);
        (void)QTest::qWaitFor([this] { return arrivalsHeard(); }, kListenMs);
    }
    if (!m_arrivalsOwed.isEmpty() && !QTest::qWaitFor([this] { return arrivalsHeard(); }, kPatientMs)) {
        const QStringList said = saidSince(m_arrivalsOwed.first().from);
        const Told told = Told::of(said);
        int receipts = 0;
        int already = 0;
        QStringList refused;
        QStringList how;
        for (const ArrivalOwed& owed : std::as_const(m_arrivalsOwed)) {
            receipts += owed.receipts;
            already += owed.already;
            refused += owed.refused;
            how.append(owed.how);
        }
        fail(how.join(u", then "_s) + u": a screen reader heard \u201C"_s + said.join(u"\u201D, \u201C"_s)
            + u"\u201D, which tells "_s + QString::number(told.filed) + u" receipts filed and "_s
            + QString::number(told.already) + u" filed already, where "_s + QString::number(receipts) + u" and "_s
            + QString::number(already) + u" came"_s
            + (refused.isEmpty() ? QString()
                                 : u", and \u00AB"_s + refused.join(u"\u00BB, \u00AB"_s) + u"\u00BB was refused"_s));
    }
    m_arrivalsOwed.clear();
}

} // namespace WaysIn

} // namespace
