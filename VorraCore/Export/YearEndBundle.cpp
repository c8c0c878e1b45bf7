#include "YearEndBundle.h"

#include "Exporter.h"
#include "ZipArchive.h"

#include "InvoicePDF/InvoicePDF.h"
#include "LibraryStore/FolderOps.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Reports/Reports.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"
#include "Support/UnseenText.h"
#include "Tax/TaxRegime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace FolderOps;
namespace fs = std::filesystem;

namespace Exporter {
namespace {

constexpr qsizetype kLongestFileName = 255; // bytes, as most file systems allow

// A name to create a file under: made one line, without the characters no one sees (a NUL would cut
// the path short, an override of direction would show the name in another order), and the stem
// shortened until stem and tail fit the file system's limit. Names made from ordinary books pass
// unchanged.
QString fileName(const QString& text, const QString& tail)
{
    QString stem = UnseenText::asOneLine(text, UnseenText::Kind::code);
    const qsizetype room = kLongestFileName - tail.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + tail;
}

// Names given out in one folder during this call. Compared regardless of letter case, so that the
// folder unpacks without clashes on file systems that ignore case too.
class NameBook {
public:
    explicit NameBook(QString folder)
        : m_folder(std::move(folder))
    {
    }

    // `stem` + `tail`, else `stem` + " 2" + `tail`, " 3" and so on: the first name that neither
    // exists in the folder nor was given out before.
    QString claim(const QString& stem, const QString& tail)
    {
        QString name = fileName(stem, tail);
        for (qint64 n = 2; m_taken.contains(name.toCaseFolded()) || entryExists(m_folder + u'/' + name); ++n)
            name = fileName(stem, u' ' + QString::number(n) + tail);
        m_taken.insert(name.toCaseFolded());
        return name;
    }

private:
    QString m_folder;
    QSet<QString> m_taken;
};

void makeFolderOrThrow(const QString& path)
{
    if (const QString failure = makeFolder(path); !failure.isEmpty())
        throw FileError(failure);
}

QString bundleFolder(const Library& library, const FinancialYear& fy, const QString& into)
{
    const QString& business = library.business.name;
    const QString name
        = u"Vorra "_s + fy.label() + u' ' + LibraryStore::slug(business.isEmpty() ? u"books"_s : business);
    const QString base = into + u'/' + name;
    QString candidate = base;
    for (qint64 n = 2; entryExists(candidate); ++n)
        candidate = base + u' ' + QString::number(n);
    makeFolderOrThrow(candidate);
    return candidate;
}

// The extension of a file name with its letter case kept, or "dat" when it has none.
QString extensionOf(const QString& path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 || dot == name.size() - 1 ? u"dat"_s : name.mid(dot + 1);
}

// The file an attachment names, when it is a regular file in the library's receipts folder once
// links are followed; the stored path comes from the library file and is not trusted.
std::optional<QString> receiptSource(const LibraryStore& store, const Attachment& file)
{
    const std::optional<QString> source = store.url(file);
    std::error_code error;
    if (!source || !fs::is_regular_file(fs::status(fsPath(*source), error)))
        return std::nullopt;
    return source;
}

void copyFile(const QString& source, const QString& target)
{
    std::error_code error;
    fs::copy_file(fsPath(source), fsPath(target), fs::copy_options::none, error);
    if (error)
        throw FileError(describe(target, error));
}

void writePlainly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(describe(path, file.errorString()));
}

QString readme(const Library& library, const FinancialYear& fy, const Period& period, IncomeBasis basis,
    const BundleResult& result)
{
    const Day today = Day::today();
    const Reports reports(library, today);
    const Currency home = library.home();
    const auto amount = [&home](qint64 value) { return MoneyFormat::string(value, home); };
    const qint64 income = reports.income(period, basis);
    const qint64 spending = reports.spending(period);

    QStringList lines;
    lines << library.business.name + u" \u2014 books for "_s + fy.label() + u" ("_s + period.label() + u')';
    lines << u"Prepared by Vorra on "_s + today.formatted(u"d MMM yyyy") + u". Amounts in "_s + home.code
            + u" unless a column says otherwise."_s;
    lines << QString();
    lines << u"Income ("_s + title(basis).toLower() + u"): "_s + amount(income);
    lines << u"Expenses: "_s + amount(spending);
    lines << u"Profit: "_s + amount(MoneyMath::saturatingSub(income, spending));
    lines << u"Outstanding from clients today: "_s + amount(reports.outstanding());
    lines << QString();
    // In the singular for one.
    lines << u"Invoices and credit notes: "_s + QString::number(result.invoicePDFs)
            + (result.invoicePDFs == 1 ? u" PDF"_s : u" PDFs"_s) + u" in Invoices/"_s;
    lines << u"Receipts: "_s + QString::number(result.receipts) + (result.receipts == 1 ? u" file"_s : u" files"_s)
            + u" in Receipts/ (named date, vendor, amount)"_s;
    if (!result.missingReceipts.isEmpty())
        lines << u"Missing receipt files: "_s + result.missingReceipts.join(u", "_s);
    lines << QString();
    lines << u"Files"_s;
    for (const QString& name : result.files)
        lines << u"  \u00B7 "_s + name;
    lines << QString();
    lines << u"Tax figures are a summary to help your accountant. Check them before filing."_s;
    // The business's name and the receipts' names come from the books and from outside: none of
    // what no one would see in them reaches the file.
    return UnseenText::printable(lines.join(u'\n'));
}

// The steps of one bundle, told to the caller's progress callback as they are done.
class Steps {
public:
    Steps(const BundleProgress& report, qint64 total)
        : m_report(report)
        , m_total(total)
    {
        tell();
    }
    void advance()
    {
        ++m_done;
        tell();
    }
    void setDone(qint64 done)
    {
        if (done == m_done)
            return;
        m_done = done;
        tell();
    }
    qint64 total() const { return m_total; }

private:
    void tell() const
    {
        if (m_report)
            m_report(std::min(m_done, m_total), m_total);
    }

    const BundleProgress& m_report;
    qint64 m_total;
    qint64 m_done = 0;
};

bool bundled(const Document& document, const Period& period)
{
    return (document.kind == DocKind::invoice || document.kind == DocKind::creditNote)
        && document.state != DocState::draft && period.contains(document.issueDate);
}

} // namespace

BundleResult yearEndBundle(const Library& library, const LibraryStore& store, const FinancialYear& fy,
    IncomeBasis basis, const QString& into, bool makeZip, const std::optional<QImage>& logo,
    const BundleProgress& progress)
{
    const Period period = Period::fy(fy);
    qint64 attachments = 0;
    for (const Expense& expense : library.expenses) {
        if (period.contains(expense.date))
            attachments += expense.attachments.size();
    }
    qint64 documents = 0;
    for (const Document& document : library.documents)
        documents += bundled(document, period) ? 1 : 0;
    const qint64 writingSteps = attachments + 7 + documents + 1;
    const qint64 zipSteps = makeZip ? writingSteps : 0;
    Steps steps(progress, writingSteps + zipSteps);

    BundleResult result;
    const QString parent = QDir::cleanPath(QFileInfo(into).absoluteFilePath());
    makeFolderOrThrow(parent);
    result.folder = bundleFolder(library, fy, parent);

    // Receipt copies, named by date, vendor and amount.
    const QString receiptsFolder = result.folder + u"/Receipts"_s;
    makeFolderOrThrow(receiptsFolder);
    NameBook receiptNames(receiptsFolder);
    ReceiptNames copied;
    for (const Expense& expense : library.expenses) {
        if (!period.contains(expense.date))
            continue;
        for (qsizetype i = 0; i < expense.attachments.size(); ++i, steps.advance()) {
            const Attachment& attachment = expense.attachments[i];
            const std::optional<QString> source = receiptSource(store, attachment);
            if (!source) {
                result.missingReceipts.append(attachment.originalName);
                continue;
            }
            QString base = expense.date.iso() + u' ' + LibraryStore::slug(expense.vendor) + u' '
                + MoneyFormat::plain(expense.amount, Currency::of(expense.currency));
            if (i >= 1)
                base += u" ("_s + QString::number(i + 1) + u')';
            const QString name = receiptNames.claim(base, u'.' + extensionOf(*source));
            copyFile(*source, receiptsFolder + u'/' + name);
            copied[expense.id].append(name);
            ++result.receipts;
        }
    }

    // The tables.
    const QList<std::pair<QString, CSV>> tables = {
        { u"Invoices.csv"_s, invoicesCSV(library, period) },
        { u"Invoice lines.csv"_s, linesCSV(library, period) },
        { u"Payments received.csv"_s, paymentsCSV(library, period) },
        { u"Expenses.csv"_s, expensesCSV(library, period, copied) },
        { u"Clients.csv"_s, clientsCSV(library) },
        { u"Profit and loss.csv"_s, pnlCSV(library, fy, basis) },
        { isIndia(library.business.regime) ? u"GST summary.csv"_s : u"Tax summary.csv"_s, taxCSV(library, period) },
    };
    for (const auto& [name, table] : tables) {
        table.write(result.folder + u'/' + name);
        result.files.append(name);
        steps.advance();
    }

    // The documents' PDFs. Two documents whose names come out the same (INV/1 and INV-1 of one
    // client) each keep their own file: the later one gets " 2" before ".pdf".
    const QString invoicesFolder = result.folder + u"/Invoices"_s;
    makeFolderOrThrow(invoicesFolder);
    NameBook pdfNames(invoicesFolder);
    const Day today = Day::today();
    for (const Document& document : library.documents) {
        if (!bundled(document, period))
            continue;
        const QByteArray pdf = InvoicePDF::render(document, library, logo, today);
        QString name = InvoicePDF::fileName(document, document.billTo ? document.billTo->name : QString());
        const bool pdfSuffix = name.endsWith(u".pdf"_s);
        if (pdfSuffix)
            name.chop(4);
        name = pdfNames.claim(name, pdfSuffix ? u".pdf"_s : QString());
        writePlainly(invoicesFolder + u'/' + name, pdf);
        ++result.invoicePDFs;
        steps.advance();
    }

    writeFileAtomically(result.folder + u"/README.txt"_s, readme(library, fy, period, basis, result).toUtf8());
    result.files.append(u"README.txt"_s);
    steps.setDone(writingSteps);

    if (makeZip) {
        const QString archive = result.folder + u".zip"_s;
        std::error_code ignored;
        fs::remove(fsPath(archive), ignored); // a file or link only: never a folder's content
        const auto zipProgress = [&steps, writingSteps, zipSteps](double fraction) {
            steps.setDone(writingSteps + qint64(fraction * double(zipSteps)));
        };
        if (zipFolder(result.folder, archive, zipProgress))
            result.zip = archive;
    }
    steps.setDone(steps.total());
    return result;
}

} // namespace Exporter
