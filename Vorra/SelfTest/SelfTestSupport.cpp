/*
 * Supplies what the scenario groups share: waits that keep the event loop turning, the expected
 * names, and readers for the files a run writes. The waits block their caller in a local event
 * loop, so queued work on the thread still runs meanwhile. The readers answer with empty text on
 * failure instead of reporting an error, so a check on their result fails by comparison.
 */
#include "SelfTestRun.h"

#include "Fixtures/SampleReceipts.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPdfDocument>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace SelfTestWait {

void until(const QFuture<void>& future)
{
    // A finished future needs no loop.
    if (future.isFinished())
        return;
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    // Connected before the future is set, so that a finish arriving straight after setFuture is
    // not missed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    // Asked again because the work may have ended during the set-up. If it ends just after this
    // test, the watcher's signal is still delivered inside the loop and quits it.
    if (!future.isFinished())
        loop.exec();
}

void forMilliseconds(int ms)
{
    QEventLoop loop;
    // A precise timer keeps to the millisecond, where Qt's default coarse timer may be off by
    // about 5 percent.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace SelfTestWait

namespace SelfTestNames {

QString cafeVendor()
{
    // Taken from the fixtures' own constant, so the expected name has no second spelling to keep
    // in step.
    return Fixtures::cafeVendor.toString();
}

QString hardwareVendor()
{
    return Fixtures::hardwareVendor.toString();
}

QString softwareVendor()
{
    return u"Sketchwell"_s;
}

QString mailSenderName()
{
    return u"Cirrovale Cloud Billing"_s;
}

QString mailSender()
{
    // The display name followed by the address in angle brackets, the form of an e-mail From
    // header.
    return mailSenderName() + u" <billing@cirrovale.example>"_s;
}

QString secondClientName()
{
    // The name ends in an emoji outside the 16-bit range: a surrogate pair and a variation
    // selector, three UTF-16 units for one visible sign. Code that cuts or counts text by unit
    // would split it.
    return u"Saffron Labs \U0001F336\uFE0F"_s;
}

QString secondClientEmail()
{
    return u"finance@saffronlabs.example"_s;
}

} // namespace SelfTestNames

namespace SelfTestFiles {

QString pdfText(const QString& path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    QString text;
    // Pages are joined with nothing between them, so the last word of one page can run into the
    // first of the next.
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text();
    return text;
}

QString text(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Bytes that are not valid UTF-8 become replacement characters; they do not make the result
    // empty.
    return QString::fromUtf8(file.readAll());
}

bool exists(const std::optional<QString>& path)
{
    // No path counts as not existing; a folder at the path counts as existing.
    return path && QFileInfo::exists(*path);
}

QString describe(const std::optional<Expense>& expense)
{
    if (!expense)
        return u"none"_s;
    const Expense& e = *expense;
    QStringList attachments;
    for (const Attachment& attachment : e.attachments)
        attachments << u"(path: \""_s + attachment.path + u"\", originalName: \""_s + attachment.originalName
                + u"\")"_s;
    // Optional ids are written without braces, or as "none" when unset.
    const auto id
        = [](const std::optional<QUuid>& value) { return value ? value->toString(QUuid::WithoutBraces) : u"none"_s; };
    // Numbers appear as the stored integers, with no currency formatting, so two expenses that
    // differ by one unit read differently. A field added to Expense has to be added here by hand
    // to show up.
    return u"Expense(id: "_s + e.id.toString(QUuid::WithoutBraces) + u", kind: "_s
        + (e.kind == ExpenseKind::mileage ? u"mileage"_s : u"regular"_s) + u", date: "_s + e.date.iso()
        + u", vendor: \""_s + e.vendor + u"\", vendorTaxID: \""_s + e.vendorTaxID + u"\", amount: "_s
        + QString::number(e.amount) + u", currency: \""_s + e.currency + u"\", rateMicros: "_s
        + QString::number(e.rateMicros) + u", tax: "_s + QString::number(e.tax) + u", taxSplit: (cgst: "_s
        + QString::number(e.taxSplit.cgst) + u", sgst: "_s + QString::number(e.taxSplit.sgst) + u", igst: "_s
        + QString::number(e.taxSplit.igst) + u", other: "_s + QString::number(e.taxSplit.other) + u"), claimTax: "_s
        + (e.claimTax ? u"true"_s : u"false"_s) + u", categoryID: "_s + id(e.categoryID) + u", clientID: "_s
        + id(e.clientID) + u", billable: "_s + (e.billable ? u"true"_s : u"false"_s) + u", distanceMilli: "_s
        + QString::number(e.distanceMilli) + u", recurringID: "_s + id(e.recurringID) + u", attachments: ["_s
        + attachments.join(u", "_s) + u"])"_s;
}

} // namespace SelfTestFiles
