#pragma once

// Files that arrive while the person types, as "Open With" hands them over: a second start of the
// program with a receipt or a bank statement, which finds this one holding the books and hands its
// files to it; the same receipt again, or a copy of one the books hold, byte for byte. What arrives
// is filed without taking the keyboard, the screen, the open record or the sheet, so the keys typed
// after it go on into the box they went into; a receipt already filed makes no second expense and no
// second copy of its file; a new one makes one expense, a statement its line.

#include "Keys.h"

#include "AppModel/IncomingFiles.h"
#include "LibraryStore/LibraryStore.h"
#include "VorraApp/SingleInstance.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

namespace {

namespace WaysIn {

// How long a second start may take to hand its files over and have them filed, on a busy machine:
// only a hang takes longer.
constexpr int kArrivalMs = 60000;

// This program takes the files of later launches on its books, and files them as it files the
// files it is opened with.
void WaysInAtRandom::takeLaterLaunches()
{
    m_instance = std::make_unique<SingleInstance>();
    QObject::connect(
        m_instance.get(), &SingleInstance::filesReceived, m_instance.get(), [this](const QStringList& files) {
            ++m_arrivals;
            (void)IncomingFiles::open(model(), files);
        });
    m_instance->followBooksOf(model());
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

// The files the books' receipts folder holds.
int receiptFiles(const QString& library)
{
    int count = 0;
    for (QDirIterator it(LibraryStore(library).receiptsFolder(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    return count;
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

// A receipt mailed by the vendor, for the total in rupees.
QByteArray mailedReceipt(const QString& vendor, int rupees)
{
    return "From: \"" + vendor.toUtf8()
        + "\" <orders@shop.example>\r\nSubject: Your receipt\r\nDate: Tue, 5 Mar 2024 10:00:00 +0000\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n\r\n"
        + vendor.toUtf8() + "\r\nTotal: Rs. " + QByteArray::number(rupees) + ".00\r\n";
}

// The file a second start hands over: a new receipt, or a statement of one line that matches
// nothing; now and then a copy, byte for byte, of a receipt the books hold (saved elsewhere before).
QString WaysInAtRandom::fileToHand(bool& statement)
{
    const QString folder = scratch(u"handed"_s);
    QDir().mkpath(folder);
    const int made = ++m_filesMade;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    };
    statement = chance(15);
    if (statement)
        return write(u"statement "_s + QString::number(made) + u".qif"_s,
            "!Type:Bank\nD07/0" + QByteArray::number(1 + made % 9) + "/2024\nT-" + QByteArray::number(1000 + made)
                + ".37\nPHanded over " + QByteArray::number(made) + "\n^\n");
    if (chance(15)) {
        const LibraryStore store(libraryPath());
        for (const Expense& expense : lib().expenses) {
            for (const Attachment& receipt : expense.attachments) {
                QFile filed(store.url(receipt).value_or(QString()));
                if (filed.open(QIODevice::ReadOnly))
                    return write(u"saved "_s + QString::number(made) + u"."_s + QFileInfo(receipt.path).suffix(),
                        filed.readAll());
            }
        }
    }
    const QString vendor = u"Kettlewick Stores "_s + QString::number(made);
    return write(vendor + u".eml"_s, mailedReceipt(vendor, 100 + made));
}

// A second start of the program with a file while the person types into the box at `index` (none:
// -1): it hands the file over and ends; the file is filed here, and the keyboard, the place and the
// record stay as they were. Now and then the same file, or a copy of it, comes again at once.
void WaysInAtRandom::filesArrive(int index)
{
    if (!m_instance || !m_instance->isListening())
        return;
    bool statement = false;
    const QString file = fileToHand(statement);
    handOver(file, statement, index);
    if (statement || !chance(35))
        return;
    QString again = file;
    if (chance(50)) {
        again = QFileInfo(file).absolutePath() + u"/copy of "_s + QFileInfo(file).fileName();
        QFile::copy(file, again);
    }
    handOver(again, false, index);
}

// Where the person is in the program: the screen, the sheet, the record open.
struct PersonsPlace {
    Screen screen;
    std::optional<Sheet> sheet;
    std::optional<QUuid> expense;
    std::optional<QUuid> document;

    static PersonsPlace of(AppModel& model)
    {
        return { model.screenState().screen(), model.screenState().sheet(), model.selection().selectedExpense(),
            model.selection().selectedDoc() };
    }

    // What of it is no longer as it was, in words.
    QStringList takenBy(const PersonsPlace& now) const
    {
        QStringList taken;
        if (now.screen != screen)
            taken.append(u"the window went to "_s + Screens::title(now.screen));
        if (!(now.sheet == sheet))
            taken.append(u"the sheet changed"_s);
        if (now.expense != expense || now.document != document)
            taken.append(u"another record was opened"_s);
        return taken;
    }
};

// A second start of the program with the file, as Open With starts it: true once it has handed the
// file over and ended, and the file is filed here; false, with why, when it handed nothing over.
bool WaysInAtRandom::secondStart(const QString& file, QString& why)
{
    const int arrivals = m_arrivals;
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"VORRA_LIBRARY_DIR"_s, libraryPath());
    second.setProcessEnvironment(environment);
    second.setProgram(QStringLiteral(VORRA_PROGRAM));
    second.setArguments({ file });
    second.start();
    if (!QTest::qWaitFor([&] { return m_arrivals > arrivals && second.state() == QProcess::NotRunning; }, kArrivalMs)) {
        why = QString::fromUtf8(second.readAllStandardError()).trimmed();
        second.kill();
        second.waitForFinished(5000);
        return false;
    }
    (void)QTest::qWaitFor(
        [this] {
            finish();
            return model().screenState().scanning() == 0;
        },
        kArrivalMs);
    finish();
    return true;
}

void WaysInAtRandom::handOver(const QString& file, bool statement, int index)
{
    const bool already = !statement && filedAlready(lib(), libraryPath(), digestOf(file));
    const QString named = u"\u00AB"_s + QFileInfo(file).fileName() + u"\u00BB handed over"_s;
    step(u"a second start of the program with \u00AB"_s + QFileInfo(file).fileName()
        + u"\u00BB, as Open With starts it"_s + (already ? u" (a receipt the books hold already)"_s : QString()));
    const Library before = lib();
    const int filesBefore = receiptFiles(libraryPath());
    const PersonsPlace was = PersonsPlace::of(model());
    QString why;
    if (!secondStart(file, why)) {
        fail(u"a second start of the program with "_s + named + u" nothing ("_s + why + u")"_s);
        return;
    }
    // What it filed, and only that: one expense for a new receipt, none for one the books hold, one
    // line for a statement.
    const Census::Change change = Census::changeOf(before, lib());
    const QString said = change.any() ? change.said() : u"nothing"_s;
    const int copies = receiptFiles(libraryPath()) - filesBefore;
    const QStringList due = statement ? QStringList { u"bank line"_s }
        : already                     ? QStringList()
                                      : QStringList { u"expense"_s };
    if (change.made != due || (already && copies > 0))
        fail(named + (already ? u", a receipt the books hold already,"_s : QString()) + u" made \u201C"_s + said
            + u"\u201D and "_s + QString::number(copies) + u" copies of a receipt, where "_s
            + (due.isEmpty() ? u"nothing"_s : u"one "_s + due.constFirst()) + u" was due"_s);
    if (!change.rewritten.isEmpty() || !change.acted.isEmpty())
        fail(named + u" changed the books beyond what it filed: "_s + said);
    for (const Expense& e : lib().expenses) {
        if (!before.expense(e.id))
            m_arrived.insert(e.id);
    }
    for (const BankTransaction& line : lib().transactions) {
        if (std::none_of(before.transactions.begin(), before.transactions.end(),
                [&line](const BankTransaction& b) { return b.id == line.id; }))
            m_arrived.insert(line.id);
    }
    // Nothing the person did not start takes their keys, their screen, their record or their sheet.
    QStringList taken = was.takenBy(PersonsPlace::of(model()));
    if (index >= 0 && focusedBox() != index)
        taken.append(m_boxes.at(index).name + u" lost the keyboard"_s);
    if (!taken.isEmpty()) {
        fail(named + u" while the person typed: "_s + taken.join(u"; "_s));
        m_over = true; // what the keys do next is no longer what the person meant
        m_lost = true;
    }
}

} // namespace WaysIn

} // namespace
