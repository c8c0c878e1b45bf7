#include "PDFReading/BoundedPDF.h"
#include "HonestPDFs.h"
#include "PDFBombs.h"
#include "PDFReading/PDFChecks.h"
#include "Receipts/ReceiptReader.h"
#include "Receipts/ReceiptScanner.h"
#include "VorraCore/Receipts/ReceiptPictures.h"
#include "VorraCore/Receipts/ReceiptTestFiles.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using ReceiptReader::ReadError;

namespace {

// The most memory this process has held at once, in kilobytes.
qint64 peakMemoryKB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A figure of this process's memory from /proc, in kilobytes ("VmRSS" what it holds now, "VmHWM" the
// most it has held since that was last reset).
qint64 memoryFigureKB(QByteArrayView name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name) && line.size() > name.size() && line[name.size()] == ':')
            return line.sliced(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How much more memory this process has held at its most since it was made than it held then.
class MemoryRise {
public:
    MemoryRise()
        : m_before(memoryFigureKB("VmRSS"))
    {
        // The most held is counted afresh from now where the system allows; else what is held at the
        // end is all that can be seen.
        QFile peak(u"/proc/self/clear_refs"_s);
        m_peakCounted = peak.open(QIODevice::WriteOnly) && peak.write("5") == 1;
    }
    qint64 kilobytes() const { return memoryFigureKB(m_peakCounted ? "VmHWM" : "VmRSS") - m_before; }

private:
    qint64 m_before = 0;
    bool m_peakCounted = false;
};

std::optional<ReadError::Kind> readError(const QString& path)
{
    try {
        ReceiptReader::lines(path);
    } catch (const ReadError& error) {
        return error.kind();
    }
    return std::nullopt;
}

QByteArray mailWithAttachment(const QByteArray& pdf)
{
    return "From: Plans <plans@drawing.example>\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
           "Content-Type: text/plain\n\nTotal Rs. 450.00\n--b\nContent-Type: application/pdf; name=plan.pdf\n"
           "Content-Transfer-Encoding: base64\n\n"
        + pdf.toBase64() + "\n--b--\n";
}

// The ASCII85 text form of bytes, as a PDF writes it, end mark included.
QByteArray ascii85(const QByteArray& bytes)
{
    QByteArray text;
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const qsizetype count = std::min<qsizetype>(4, bytes.size() - at);
        quint32 value = 0;
        for (qsizetype i = 0; i < 4; ++i)
            value = value << 8 | (i < count ? quint8(bytes[at + i]) : 0u);
        if (value == 0 && count == 4) {
            text += 'z';
            continue;
        }
        char group[5];
        for (int i = 4; i >= 0; --i, value /= 85)
            group[i] = char('!' + value % 85);
        text.append(group, count + 1);
    }
    return text + "~>";
}

// A stand-in for the reading helper, made in the folder, that notes each run in `runs` and then
// never answers.
QString stallingHelper(ReceiptFolder& folder, const QString& runs)
{
    const QString helper
        = folder.write(u"vorra-pdf-reader"_s, "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\nexec sleep 600\n");
    EXPECT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return helper;
}

} // namespace

// Twenty megabytes of drawing instructions compressed into a few kilobytes: refused before the
// PDF library sees them, in little memory, as a receipt, as an e-mail attachment and as a
// thumbnail's picture. (How soon is measured in PDFChecksBench, as the time of each refusal.)
TEST(BoundedPDF, ABombOfDrawingInstructionsIsRefusedUnread)
{
    const QByteArray bomb = PDFBombs::contentBomb(1'500'000);
    ASSERT_LT(bomb.size(), 100'000);
    ReceiptFolder folder;
    const QString path = folder.write(u"plan.pdf"_s, bomb);
    const qint64 memoryBefore = peakMemoryKB();

    EXPECT_EQ(readError(path), ReadError::Kind::tooComplex);
    EXPECT_EQ(
        ReadError(ReadError::Kind::tooComplex).errorDescription(), u"That PDF is too complex for Vorra to read."_s);
    const QString runs = folder.path(u"runs"_s);
    BoundedPDF::Limits limits;
    limits.helper = stallingHelper(folder, runs);
    EXPECT_EQ(BoundedPDF::readFile(path, 0, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex);
    EXPECT_FALSE(QFile::exists(runs)) << "the helper was started";

    // Attached to an e-mail: still filed, not read; the body gives the total.
    const ReceiptScanner::Result mail
        = ReceiptScanner::scan(folder.write(u"bill.eml"_s, mailWithAttachment(bomb)), DateOrder::dmy, kToday);
    ASSERT_EQ(mail.files.size(), 1);
    EXPECT_EQ(mail.files[0].data, bomb);
    EXPECT_EQ(mail.guess.total, 45000);

    EXPECT_LT(peakMemoryKB() - memoryBefore, 200 * 1024);
}

// Drawings nested seven deep, ten to a level: two kilobytes that draw ten million lines, which no
// measure of the file's size can see. The helper process reading it is stopped at its limits.
TEST(BoundedPDF, NestedDrawingsAreStoppedAtTheHelpersLimits)
{
    ASSERT_FALSE(BoundedPDF::helperProgram().isEmpty());
    const QByteArray nested = PDFBombs::nestedDrawings(7, 10);
    ASSERT_LT(nested.size(), 4'000);
    EXPECT_FALSE(BoundedPDF::contentTooLarge(nested));
    BoundedPDF::Limits limits;
    limits.processorSeconds = 1;
    limits.waitSeconds = 4;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(BoundedPDF::read(nested, 1, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex);
    // A guard against a hang, not a measure: the reading ends at its wait of 4 s, or sooner at the
    // helper's second of processor time, and only a reading that outlived both could take the
    // tests' patience.
    EXPECT_LT(timer.elapsed(), kPatientMs);

    // An ordinary receipt reads within the same processor time, text and picture (the wait, which a
    // busy machine stretches, is given room).
    BoundedPDF::Limits busy = limits;
    busy.waitSeconds = kPatientMs / 1000;
    const BoundedPDF::Reading receipt = BoundedPDF::read(
        ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520), 3, { { 0, 600.0 } }, busy);
    ASSERT_EQ(receipt.outcome, BoundedPDF::Outcome::read);
    EXPECT_EQ(receipt.pageCount, 1);
    ASSERT_EQ(receipt.pages.size(), 1);
    EXPECT_EQ(receipt.pages[0].size, QSizeF(300, 520));
    EXPECT_TRUE(receipt.pages[0].text.contains(u"LOTUS PAPER MART"_s));
    ASSERT_EQ(receipt.pictures.size(), 1);
    ASSERT_TRUE(receipt.pictures[0]);
    EXPECT_EQ(receipt.pictures[0]->size(), QSize(600, 1040));
    EXPECT_EQ(receipt.pictures[0]->pixelColor(2, 2), QColor(Qt::white));

    // Bytes that are no PDF are unreadable, in the helper as in the first check.
    EXPECT_EQ(BoundedPDF::read("%PDF-1.4 nothing more", 1, {}, limits).outcome, BoundedPDF::Outcome::unreadable);
    EXPECT_EQ(BoundedPDF::read("GIF89a", 1, {}, limits).outcome, BoundedPDF::Outcome::unreadable);
}

// A page tree whose kids lead back up to a node on the way down, or whose levels list the next twice
// over, is refused before the helper sees it: the PDF library would walk it until the helper's
// processor time ran out.
TEST(BoundedPDF, APageTreeThatLoopsIsRefusedBeforeTheHelperRuns)
{
    ASSERT_LT(PDFBombs::pageTreeHoldingItself().size(), 400);
    ASSERT_LT(PDFBombs::pageTreeDoubling(60).size(), 8'000);
    for (const QByteArray& looping : { PDFBombs::pageTreeHoldingItself(), PDFBombs::pageTreeDoubling(60) }) {
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        const QString helper = stallingHelper(folder, runs);
        BoundedPDF::Limits limits;
        limits.helper = helper;
        limits.waitSeconds = 2;
        EXPECT_EQ(BoundedPDF::read(looping, 3, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::unreadable);
        EXPECT_FALSE(QFile::exists(runs)) << "the helper was started";
        // As a receipt, through the installed helper.
        EXPECT_EQ(readError(folder.write(u"loop.pdf"_s, looping)), ReadError::Kind::unreadable);
    }
}

TEST(BoundedPDF, APageTreeIsRefusedWhenItLeadsToANodeOfPagesTwice)
{
    const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
    const QByteArray loopingStream = PDFBombs::objectStream({ { 3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>" },
        { 4, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] >>" } });
    const struct {
        const char* name;
        QByteArray pdf;
        bool loops;
    } cases[] = {
        { "the root among its own kids", PDFBombs::pageTreeHoldingItself(), true },
        { "a node below listing the root",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 2 0 R] /Count 1 >>", page }),
            true },
        { "three down and back to the second",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [4 0 R 3 0 R] >>", "<< /Type /Pages /Kids [5 0 R] >>",
                page, "<< /Type /Pages /Kids [6 0 R] >>", "<< /Kids [%% (a comment)\n 3 0 R] >>" }),
            true },
        { "kids in a list of their own", PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids 3 0 R >>", "[2 0 R]" }),
            true },
        { "a name spelled with an escape", PDFBombs::pdf({ catalogue, "<</Type/Pages/K#69ds[2 0 R]>>" }), true },
        { "through a node written in place",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [<< /Type /Pages /Kids [2 0 R] >>] >>" }), true },
        { "packed in an object stream", PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>", loopingStream }), true },
        { "packed in a stream whose filter has its short name",
            PDFBombs::pdf(
                { "<< /Type /Catalog /Pages 3 0 R >>", QByteArray(loopingStream).replace("/FlateDecode", "/Fl") }),
            true },
        { "packed in a stream whose filters are a list of the short name",
            PDFBombs::pdf(
                { "<< /Type /Catalog /Pages 3 0 R >>", QByteArray(loopingStream).replace("/FlateDecode", "[ /Fl ]") }),
            true },
        { "packed in a stream compressed twice",
            PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
                PDFBombs::objectStream({ { 3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>" },
                                           { 4, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] >>" } },
                    2) }),
            true },
        { "packed in a stream whose rows are written with a predictor",
            PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
                PDFBombs::objectStream({ { 3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>" },
                                           { 4, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] >>" } },
                    PDFBombs::Rows { "<< /Predictor 12 /Columns 5 >>",
                        [](const QByteArray& data) { return PDFBombs::pngRows(data, 5); } }) }),
            true },
        { "packed in a stream whose parameters the PDF library refuses",
            PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
                PDFBombs::objectStream({ { 3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>" },
                                           { 4, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] >>" } },
                    PDFBombs::Rows { "<< /Colors -1 >>" }) }),
            false },
        { "packed in a stream with another filter",
            PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
                QByteArray(loopingStream).replace("/FlateDecode", "[/Fl /Fl]") }),
            false },
        { "an ordinary tree of three pages",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>", page,
                "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 2 >>", page }),
            false },
        { "one page listed twice", PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [3 0 R 3 0 R] >>", page }),
            false },
        { "a node of pages under two parents",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>", "<< /Type /Pages /Kids [4 0 R] >>",
                "<< /Type /Pages /Kids [5 0 R] >>", page }),
            true },
        { "each level listing the next twice", PDFBombs::pageTreeDoubling(60), true },
        { "the kids' words inside a text",
            PDFBombs::pdf({ catalogue, "<< /Type /Pages /Kids [3 0 R] >>",
                "<< /Type /Page /Parent 2 0 R /T (/Kids [2 0 R] \\) \\( ) >>" }),
            false },
        // The PDF library reads the body its cross-reference names; one after it that no row names is
        // none of the file's.
        { "a later body no row names, which mends nothing",
            PDFBombs::pageTreeHoldingItself() + "2 0 obj\n<< /Type /Pages /Kids [3 0 R] >>\nendobj\n3 0 obj\n" + page
                + "\nendobj\n",
            true },
        // A tree of no pages sends the library to read the file through, where a packed object stands
        // over one written out.
        { "a packed object written out again",
            PDFBombs::pdf({ "<< /Type /Catalog /Pages 3 0 R >>",
                PDFBombs::objectStream({ { 3, "<< /Type /Pages /Kids [3 0 R] >>" } }), "<< /Type /Pages /Kids [] >>" }),
            true },
        { "no catalogue", PDFBombs::pdf({ "<< /Type /Pages /Kids [1 0 R] >>" }).replace("/Root", "/Info"), false },
        { "cut off inside the root",
            PDFBombs::pageTreeHoldingItself().left(PDFBombs::pageTreeHoldingItself().indexOf("/Kids") + 8)
                + "\ntrailer << /Root 1 0 R >>",
            false },
        { "a receipt of the program's own", ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520),
            false },
    };
    for (const auto& test : cases)
        EXPECT_EQ(
            BoundedPDF::pageTree(test.pdf), test.loops ? BoundedPDF::PageTree::loops : BoundedPDF::PageTree::sound)
            << test.name;
}

// Files written so that the program's own checks would read them over and over, inflate them without
// end or walk them without end: each is refused as too complex before the helper is started, within
// a few units of work for each byte of the file and of what its object streams and drawings may
// inflate to (counted, not timed: PDFChecksBench times a unit), and in little more memory than the
// file's own.
TEST(BoundedPDF, FilesThatWouldCostTheChecksFarMoreThanTheirSizeAreRefusedCheaply)
{
    constexpr qsizetype kMegabyte = 1024 * 1024;
    const BoundedPDF::TreeBounds bounds;
    // Objects written inside one another's strings are found by the PDF library only as the text
    // of the one outside: such a file holds no catalogue, or no tree, that the library can find, and
    // passes the checks, read once.
    const struct {
        const char* name;
        QByteArray pdf;
        bool refused = true;
    } cases[] = {
        { "strings left open, the catalogue missing", PDFBombs::unclosedStrings(30'000), false },
        { "comments that end only with the line", PDFBombs::unendedComments(30'000), false },
        { "nodes of pages written inside each other's strings", PDFBombs::nodesInsideStrings(5'000), false },
        { "object streams that inflate past the largest", PDFBombs::inflatingObjectStreams(30, 8 * kMegabyte + 1) },
        { "object streams cut short after 7 MB each",
            PDFBombs::inflatingObjectStreams(30, 7 * kMegabyte, PDFBombs::Ending::cutShort) },
        { "one page listed 20,000 times", PDFBombs::onePageListed(20'000) },
        { "one list of kids read again for each of a thousand nodes", PDFBombs::sharedKids(1'000, 5'000) },
        { "a tree 1,000 nodes deep", PDFBombs::deepPageTree(1'000) },
        { "a tree 3,000 nodes deep", PDFBombs::deepPageTree(3'000) },
    };
    for (const auto& test : cases) {
        ASSERT_LT(test.pdf.size(), 400'000) << test.name;
        if (!test.refused) {
            BoundedPDF::CheckWork work(QDeadlineTimer(QDeadlineTimer::Forever), 16 * test.pdf.size());
            EXPECT_FALSE(BoundedPDF::contentTooLarge(test.pdf, work)) << test.name;
            EXPECT_EQ(BoundedPDF::pageTree(test.pdf, work), BoundedPDF::PageTree::sound) << test.name;
            EXPECT_FALSE(work.reachedMost()) << test.name;
            continue;
        }
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        BoundedPDF::Limits limits;
        limits.helper = stallingHelper(folder, runs);
        const QString path = folder.write(u"receipt.pdf"_s, test.pdf);
        const MemoryRise memory;

        EXPECT_EQ(BoundedPDF::readFile(path, 3, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex)
            << test.name;
        // Refused by what the file holds, within its work, with no deadline to end the checks.
        BoundedPDF::CheckWork work(QDeadlineTimer(QDeadlineTimer::Forever),
            16 * test.pdf.size() + 2 * (bounds.objectStreamBytes + BoundedPDF::kLargestContent));
        const bool refused = BoundedPDF::contentTooLarge(test.pdf, work)
            || BoundedPDF::pageTree(test.pdf, work) == BoundedPDF::PageTree::tooComplex;
        EXPECT_TRUE(refused) << test.name;
        EXPECT_FALSE(work.reachedMost()) << test.name;
#if !defined(__SANITIZE_ADDRESS__)
        // The address checker keeps what is freed for a while, so its memory is no measure.
        EXPECT_LT(memory.kilobytes(), test.pdf.size() / 1024 + 4096) << test.name;
#endif
        EXPECT_FALSE(QFile::exists(runs)) << test.name << ": the helper was started";
        // As a receipt, through the installed helper: the reader's words for a file too complex.
        EXPECT_EQ(readError(path), ReadError::Kind::tooComplex) << test.name;
    }
}

// Each bound of the walk refuses what passes it and nothing short of it.
TEST(BoundedPDF, ThePageTreeWalkIsTooComplexPastItsBoundsAndOnlyThere)
{
    using BoundedPDF::PageTree;
    const BoundedPDF::TreeBounds bounds;
    const struct {
        const char* name;
        QByteArray pdf;
        PageTree answer;
    } cases[] = {
        { "a page listed as often as one node may list kids", PDFBombs::onePageListed(bounds.mostKids),
            PageTree::sound },
        { "once more", PDFBombs::onePageListed(bounds.mostKids + 1), PageTree::tooComplex },
        { "a tree as deep as it may be", PDFBombs::deepPageTree(bounds.deepest), PageTree::sound },
        { "a level deeper", PDFBombs::deepPageTree(bounds.deepest + 1), PageTree::tooComplex },
        { "object streams that inflate to all they may", PDFBombs::inflatingObjectStreams(4, 8 * 1024 * 1024),
            PageTree::sound },
        { "one more", PDFBombs::inflatingObjectStreams(5, 8 * 1024 * 1024), PageTree::tooComplex },
        { "an object stream compressed twice that inflates to all it may",
            PDFBombs::inflatingObjectStreams(1, 8 * 1024 * 1024, PDFBombs::Ending::whole, 2), PageTree::sound },
        { "one that inflates a byte more",
            PDFBombs::inflatingObjectStreams(1, 8 * 1024 * 1024 + 1, PDFBombs::Ending::whole, 2),
            PageTree::tooComplex },
        { "one list of kids read again for each of three nodes", PDFBombs::sharedKids(3, 5'000), PageTree::sound },
    };
    for (const auto& test : cases)
        EXPECT_EQ(BoundedPDF::pageTree(test.pdf), test.answer) << test.name;

    // The deadline ends the walk, whatever the file.
    const QByteArray receipt = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520);
    EXPECT_EQ(BoundedPDF::pageTree(receipt, QDeadlineTimer(10'000)), PageTree::sound);
    EXPECT_EQ(BoundedPDF::pageTree(receipt, QDeadlineTimer(0)), PageTree::tooComplex);
}

// What an object stream holds is measured with the rest whatever its parameters say of its rows:
// as written, with Predictor 1, with PNG or TIFF predictors, its parameters in a list of one. A page
// packed in one that lists a drawing of 7.9 MiB ten thousand times, and forms nested nine deep whose
// resources are packed in one, are refused before any helper starts, as they are when the stream is
// plain. Parameters the PDF library refuses hide its objects from the library too.
TEST(BoundedPDF, WhatAnObjectStreamHoldsIsMeasuredWhateverItsRowsPredict)
{
    using PDFBombs::Rows;
    const auto png = [](qsizetype columns, qsizetype pixelBytes) {
        return [columns, pixelBytes](const QByteArray& data) { return PDFBombs::pngRows(data, columns, pixelBytes); };
    };
    const struct {
        const char* name;
        Rows rows;
        QByteArray replaced; // in the file, by what follows
        QByteArray by;
        bool measured;
    } cases[] = {
        { "a plain object stream", Rows {}, {}, {}, true },
        { "Predictor 1", Rows { "<< /Predictor 1 >>" }, {}, {}, true },
        { "PNG rows", Rows { "<< /Predictor 15 /Columns 23 >>", png(23, 1) }, {}, {}, true },
        { "PNG rows of three-byte pixels", Rows { "<< /Predictor 12 /Colors 3 /Columns 7 >>", png(21, 3) }, {}, {},
            true },
        { "TIFF rows",
            Rows {
                "<< /Predictor 2 /Columns 9 >>", [](const QByteArray& data) { return PDFBombs::tiffRows(data, 9); } },
            {}, {}, true },
        { "PNG rows, the filter and its parameters each in a list",
            Rows { "<< /Predictor 12 /Columns 5 >>", png(5, 1) },
            "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >>",
            "/Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 5 >>]", true },
        { "parameters the PDF library refuses", Rows { "<< /Predictor 12 /Columns -5 >>" }, {}, {}, false },
    };
    const qsizetype lines = qsizetype(7.9 * 1024 * 1024) / 14;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QByteArray listed = PDFBombs::drawingListedInAPackedPage(test.rows, lines, 10'000);
        QByteArray nested = PDFBombs::nestedDrawingsWithPackedResources(9, 10, test.rows);
        if (!test.replaced.isEmpty()) {
            listed.replace(test.replaced, test.by);
            nested.replace(test.replaced, test.by);
        }
        ASSERT_LT(listed.size(), 20'000);
        ASSERT_LT(nested.size(), 20'000);
        EXPECT_EQ(BoundedPDF::contentTooLarge(listed), test.measured);
        EXPECT_EQ(BoundedPDF::contentTooLarge(nested), test.measured);
        if (!test.measured)
            continue;
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        BoundedPDF::Limits limits;
        limits.helper = stallingHelper(folder, runs);
        limits.waitSeconds = 5;
        for (const QByteArray& pdf : { listed, nested }) {
            EXPECT_EQ(BoundedPDF::readFile(folder.write(u"receipt.pdf"_s, pdf), 3, { { 0, 520.0 } }, limits).outcome,
                BoundedPDF::Outcome::tooComplex);
        }
        EXPECT_FALSE(QFile::exists(runs)) << "the helper was started";
    }
}

// Every object stream is unpacked as the PDF library reads it, however its filters are written: LZW
// whose codes widen a code late (/EarlyChange 0), filters or their parameters that refer to an
// object packed in another object stream, written after it (whose own filter may be packed in a
// third), none at all, and a last
// filter the library passes over (/Crypt, a picture's); and an object packed twice, read as the
// object stream unpacked last gives it. A page packed so that lists a drawing of 7.9 MiB ten thousand
// times is too large, and so refused before any helper starts; one that lists a small drawing once
// passes.
TEST(BoundedPDF, EveryObjectStreamIsUnpackedHoweverItsFiltersAreWritten)
{
    const auto flate = [](const QByteArray& text) { return PDFBombs::deflated(text); };
    const auto lateLZW = [](const QByteArray& text) { return PDFBombs::lzw(text, false); };
    const auto pngRows = [](const QByteArray& text) { return PDFBombs::deflated(PDFBombs::pngRows(text, 5)); };
    const auto asWritten = [](const QByteArray& text) { return text; };
    const struct {
        const char* name;
        PDFBombs::Written written;
        QList<std::pair<int, QByteArray>> beside; // packed in the other object stream
        QList<QByteArray> after; // written after it
    } cases[] = {
        { "LZW with /EarlyChange 0", { "/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", lateLZW }, {} },
        { "/EarlyChange packed in another object stream",
            { "/Filter /LZWDecode /DecodeParms << /EarlyChange 9 0 R >>", lateLZW }, { { 9, "0" } } },
        { "/Filter packed in another object stream", { "/Filter 9 0 R", flate }, { { 9, "/FlateDecode" } } },
        { "/Filter packed in an object stream whose own is packed in a third", { "/Filter 9 0 R", flate }, {},
            { PDFBombs::objectStream({ { 9, "/FlateDecode" } }, PDFBombs::Written { "/Filter 10 0 R", flate }),
                PDFBombs::objectStream({ { 10, "/FlateDecode" } }) } },
        { "a filter of a list packed in another object stream", { "/Filter [9 0 R]", flate },
            { { 9, "/FlateDecode" } } },
        { "/DecodeParms packed in another object stream", { "/Filter /FlateDecode /DecodeParms 9 0 R", pngRows },
            { { 9, "<< /Predictor 12 /Columns 5 >>" } } },
        { "/Predictor packed in another object stream",
            { "/Filter /FlateDecode /DecodeParms << /Predictor 9 0 R /Columns 5 >>", pngRows }, { { 9, "12" } } },
        // Read first as it is packed in the first, when another stream leads to it, and then as the
        // later packs it again, where it leads to an object packed in one unpacked only after.
        { "/DecodeParms packed twice, the later leading to an object still to come",
            { "/Filter /FlateDecode /DecodeParms 9 0 R", pngRows }, { { 9, "<< >>" } },
            { PDFBombs::flateStream("q Q", "/Note 9 0 R "),
                PDFBombs::objectStream({ { 9, "<< /Predictor 10 0 R /Columns 5 >>" } }),
                PDFBombs::objectStream({ { 10, "12" } }, PDFBombs::Written { "/Filter 11 0 R", flate }),
                PDFBombs::objectStream({ { 11, "/FlateDecode" } }) } },
        { "/Columns packed in another object stream",
            { "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 9 0 R >>", pngRows }, { { 9, "5" } } },
        { "no filter", { {}, asWritten }, {} },
        { "/Crypt alone", { "/Filter /Crypt", asWritten }, {} },
        { "/Crypt after Flate", { "/Filter [/FlateDecode /Crypt]", flate }, {} },
        { "a picture's filter after Flate", { "/Filter [/FlateDecode /DCTDecode]", flate }, {} },
    };
    const qsizetype lines = qsizetype(7.9 * 1024 * 1024) / 14;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray bomb
            = PDFBombs::drawingListedInAPackedPage(test.written, lines, 10'000, test.beside, test.after);
        ASSERT_LT(bomb.size(), 80'000);
        EXPECT_TRUE(BoundedPDF::contentTooLarge(bomb));
        EXPECT_FALSE(BoundedPDF::contentTooLarge(
            PDFBombs::drawingListedInAPackedPage(test.written, 10, 1, test.beside, test.after)));
    }
}

// The checks unpack object streams within the bounds they are given, the measure of the drawings as
// the walk of the page tree: an object stream of 34 million «z»s (four zero bytes each, its ASCII85
// undone) costs them a few units of work for each byte those bounds let it inflate to, however much
// more it would inflate to beyond them.
TEST(BoundedPDF, AnObjectStreamCostsTheChecksNoMoreWorkThanTheirBoundsAllow)
{
    const QByteArray zeds = PDFBombs::zedsInAnObjectStream(34'000'000);
    ASSERT_LT(zeds.size(), 40'000);
    constexpr qint64 kLargestStream = 64 * 1024;
    constexpr qint64 kLargestContent = 256 * 1024;
    const BoundedPDF::TreeBounds small { 64, 16, 64 * 1024, 256 * 1024 };
    BoundedPDF::CheckWork work;
    EXPECT_TRUE(BoundedPDF::contentTooLarge(zeds, work, kLargestStream, kLargestContent, small));
    EXPECT_EQ(BoundedPDF::pageTree(zeds, work, small), BoundedPDF::PageTree::tooComplex);
    EXPECT_LT(work.done(), 4 * (kLargestContent + small.objectStreamBytes) + 16 * zeds.size());
}

// Measured here with limits of 64 KB a layer and 256 KB in all.
TEST(BoundedPDF, OnlyCompressedDrawingDataIsMeasured)
{
    // A page that draws the streams listed, objects 4 on, with the objects after them beside.
    const auto drawings = [](const QList<QByteArray>& streams, const QList<QByteArray>& beside = {}) {
        QByteArray listed;
        for (qsizetype i = 0; i < streams.size(); ++i)
            listed += QByteArray::number(i + 4) + " 0 R ";
        return PDFBombs::pdf(
            QList<QByteArray> { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents [" + listed + "] >>" }
            + streams + beside);
    };
    const auto page = [&drawings](const QByteArray& stream) { return drawings({ stream }); };
    const QByteArray kilobyte(1024, 'x');
    const QByteArray small = PDFBombs::flateStream("0 0 m 1 1 l S\n");
    // A drawing stored uncompressed in its compressed form, a line of it a word that ends a stream.
    const QByteArray stored = PDFBombs::deflated("%\nendstream\n" + kilobyte.repeated(70), 1, 0);
    const struct {
        const char* name;
        QByteArray pdf;
        bool tooLarge;
    } cases[] = {
        { "a small drawing", page(small), false },
        { "a drawing of 60 KB", page(PDFBombs::flateStream(kilobyte.repeated(60))), false },
        { "a drawing of 70 KB", page(PDFBombs::flateStream(kilobyte.repeated(70))), true },
        { "five drawings of 60 KB", drawings(QList<QByteArray>(5, PDFBombs::flateStream(kilobyte.repeated(60)))),
            true },
        { "white space and a short name",
            page("<<\n/Length 10\r\n/Filter\t/Fl>>\r\nstream\r\n" + PDFBombs::deflated(kilobyte.repeated(70))
                + "\nendstream"),
            true },
        { "raw deflate",
            page("<< /Filter /FlateDecode >>\nstream\n" + PDFBombs::deflated(kilobyte.repeated(70)).mid(2)
                + "\nendstream"),
            true },
        // Text forms undone before inflating are undone on the way, in the order the filters name.
        { "hexadecimal, then inflated",
            page("<< /Filter [/ASCIIHexDecode /FlateDecode] >>\nstream\n"
                + PDFBombs::deflated(kilobyte.repeated(70)).toHex(' ') + ">\nendstream"),
            true },
        { "hexadecimal, then inflated, short names, 60 KB",
            page("<< /Filter [ /AHx /Fl ] >>\nstream\n" + PDFBombs::deflated(kilobyte.repeated(60)).toHex()
                + ">\nendstream"),
            false },
        { "ASCII85, then inflated",
            page("<< /Filter [/ASCII85Decode /FlateDecode] /Length 9 >>\nstream\n"
                + ascii85(PDFBombs::deflated(kilobyte.repeated(70))) + "\nendstream"),
            true },
        { "hexadecimal of ASCII85, then inflated",
            page("<< /Filter [/AHx /A85 /Fl] >>\nstream\n" + ascii85(PDFBombs::deflated(kilobyte.repeated(70))).toHex()
                + ">\nendstream"),
            true },
        // The text form after the inflating counts too: four bytes for each «z».
        { "inflated to 20 KB of «z», four bytes each",
            page("<< /Filter [/Fl /A85] >>\nstream\n" + PDFBombs::deflated(QByteArray(20 * 1024, 'z') + "~>")
                + "\nendstream"),
            true },
        { "inflated to 15 KB of «z»",
            page("<< /Filter [/Fl /A85] >>\nstream\n" + PDFBombs::deflated(QByteArray(15 * 1024, 'z') + "~>")
                + "\nendstream"),
            false },
        // LZW and run-length compression are undone as Flate is.
        { "LZW, then inflated",
            page("<< /Filter [/LZWDecode /FlateDecode] >>\nstream\n"
                + PDFBombs::lzw(PDFBombs::deflated(kilobyte.repeated(70))) + "\nendstream"),
            true },
        { "LZW alone", page("<< /Filter /LZW >>\nstream\n" + PDFBombs::lzw(kilobyte.repeated(70)) + "\nendstream"),
            true },
        { "LZW alone, 60 KB",
            page("<< /Filter /LZW >>\nstream\n" + PDFBombs::lzw(kilobyte.repeated(60)) + "\nendstream"), false },
        { "LZW without the early change",
            page("<< /Filter /LZW /DecodeParms << /EarlyChange 0 >> >>\nstream\n"
                + PDFBombs::lzw(kilobyte.repeated(70), false) + "\nendstream"),
            true },
        { "run-length, then inflated",
            page("<< /Filter [/RL /Fl] >>\nstream\n" + PDFBombs::runLength(PDFBombs::deflated(kilobyte.repeated(70)))
                + "\nendstream"),
            true },
        // Every layer of a stream compressed more than once is measured, with the same limits.
        { "inflated twice, 60 KB", page(PDFBombs::flateStream(kilobyte.repeated(60), {}, 2)), false },
        { "inflated twice, 70 KB", page(PDFBombs::flateStream(kilobyte.repeated(70), {}, 2)), true },
        { "inflated twice, the first layer 70 KB past where the second ends",
            page("<< /Filter [/Fl /Fl] >>\nstream\n"
                + PDFBombs::deflated(PDFBombs::deflated(kilobyte) + kilobyte.repeated(70)) + "\nendstream"),
            true },
        { "inflated twice, ASCII85 first",
            page("<< /Filter [/A85 /Fl /Fl] >>\nstream\n" + ascii85(PDFBombs::deflated(kilobyte.repeated(70), 2))
                + "\nendstream"),
            true },
        { "inflated, then hexadecimal, then inflated",
            page("<< /Filter [/Fl /AHx /Fl] >>\nstream\n"
                + PDFBombs::deflated(PDFBombs::deflated(kilobyte.repeated(70)).toHex() + '>') + "\nendstream"),
            true },
        { "eight layers of a small drawing", page(PDFBombs::flateStream(kilobyte, {}, 8)), false },
        { "nine layers of a small drawing", page(PDFBombs::flateStream(kilobyte, {}, 9)), true },
        { "a filter named in a text before the stream's own",
            page("<< /T (/Filter /LZWDecode) /Filter /FlateDecode >>\nstream\n"
                + PDFBombs::deflated(kilobyte.repeated(70)) + "\nendstream"),
            true },
        { "a filter's name spelled with an escape",
            page("<< /Filter /Fl#61teDecode >>\nstream\n" + PDFBombs::deflated(kilobyte.repeated(70)) + "\nendstream"),
            true },
        // Its data runs as far as its length says when that ends at its "endstream", past an
        // "endstream" inside it; with no length, to the first.
        { "a line «endstream» inside its data, its length past it",
            page("<< /Length " + QByteArray::number(stored.size()) + " /Filter /FlateDecode >>\nstream\n" + stored
                + "\nendstream"),
            true },
        { "a line «endstream» inside its data, and no length",
            page("<< /Filter /FlateDecode >>\nstream\n" + stored + "\nendstream"), false },
        // A picture, a font and a stream of objects beside the page's drawing are no drawing
        // instructions; a page's drawing is one, whatever its dictionary says of itself.
        { "a picture", drawings({ small }, { PDFBombs::flateStream(kilobyte.repeated(300), "/Subtype /Image ") }),
            false },
        { "a font", drawings({ small }, { PDFBombs::flateStream(kilobyte.repeated(300), "/Length1 307200 ") }), false },
        { "objects", drawings({ small }, { PDFBombs::flateStream(kilobyte.repeated(300), "/Type/ObjStm ") }), false },
        { "a page's drawing that calls itself a picture",
            page(PDFBombs::flateStream(kilobyte.repeated(70), "/Subtype /Image ")), true },
        { "a page's drawing with a font program's length",
            page(PDFBombs::flateStream(kilobyte.repeated(70), "/Length1 71680 ")), true },
        // What cannot be inflated, or is not compressed, is left to the helper's limits.
        { "not compressed", page("<< /Length 71680 >>\nstream\n" + kilobyte.repeated(70) + "\nendstream"), false },
        { "damaged", page("<< /Filter /FlateDecode >>\nstream\n" + kilobyte.repeated(70) + "\nendstream"), false },
        { "another compression first",
            page("<< /Filter [/DCTDecode /FlateDecode] >>\nstream\n" + PDFBombs::deflated(kilobyte.repeated(70))
                + "\nendstream"),
            false },
        { "a stream in no object, which no reader reads",
            "%PDF-1.4\n<< /Filter /FlateDecode >>\nstream\n" + PDFBombs::deflated(kilobyte.repeated(70)), false },
    };
    for (const auto& test : cases)
        EXPECT_EQ(BoundedPDF::contentTooLarge(test.pdf, 64 * 1024, 256 * 1024), test.tooLarge) << test.name;
}

// Files written so that a measure reading names rather than the stream would pass them: each a few
// kilobytes whose drawing inflates past the bounds (here 21 MB, where a gigabyte fits as well), read
// as the PDF library reads it and refused before the helper starts.
TEST(BoundedPDF, ADrawingWrittenToPassAMeasureOfNamesIsRefusedBeforeTheHelperStarts)
{
    constexpr qsizetype kMebibyte = 1024 * 1024;
    const QByteArray drawing = QByteArray("0 0 m 1 1 l S\n").repeated(1'500'000);
    const QByteArray twice = PDFBombs::deflated(drawing, 2);
    const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
    const QByteArray pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    // A page that draws object 4, with the objects after it beside it.
    const auto page = [&](const QByteArray& contents, const QList<QByteArray>& beside = {}) {
        return PDFBombs::pdf(QList<QByteArray> { catalogue, pages,
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>", contents }
            + beside);
    };
    const auto stream
        = [](const QByteArray& dictionary, const QByteArray& data, const QByteArray& keyword = "\nstream\n") {
              return dictionary + keyword + data + "\nendstream";
          };
    const QByteArray sevenPointNine = PDFBombs::flateStream(QByteArray(7'900'000, ' '));
    QByteArray headerWithComments = page(stream("<< /Filter [/Fl /Fl] >>", twice));
    headerWithComments.replace("4 0 obj", "4 %the number\n0 %its generation\nobj");
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "its filters in an object of their own",
            page(stream("<< /Length " + QByteArray::number(twice.size()) + " /Filter 5 0 R >>", twice),
                { "[/FlateDecode /FlateDecode]" }) },
        { "each of its filters in an object of its own",
            page(stream("<< /Filter [5 0 R 5 0 R] >>", twice), { "/Fl" }) },
        { "a picture's name in a string of its dictionary",
            page(stream("<< /T (/Subtype /Image) /Filter [/Fl /Fl] >>", twice)) },
        { "a space after its keyword", page(stream("<< /Filter [/Fl /Fl] >>", twice, "\nstream \r\n")) },
        { "a comment between its dictionary and its keyword",
            page(stream("<< /Filter [/Fl /Fl] >>", twice, " % its data:\nstream\n")) },
        { "its filters 5 KB before its keyword",
            page(stream("<< /Filter [/Fl /Fl] /Note (" + QByteArray(5000, 'n') + ") >>", twice)) },
        { "a font program's length", page(stream("<< /Length1 9 /Filter [/Fl /Fl] >>", twice)) },
        { "its own word that it is a picture", page(stream("<< /Subtype /Image /Filter [/Fl /Fl] >>", twice)) },
        { "its filter written twice, the last standing", page(stream("<< /Filter /AHx /Filter [/Fl /Fl] >>", twice)) },
        { "LZW first", page(stream("<< /Filter [/LZW /Fl /Fl] >>", PDFBombs::lzw(twice))) },
        { "run-length first", page(stream("<< /Filter [/RL /Fl /Fl] >>", PDFBombs::runLength(twice))) },
        { "comments between its object's number and keyword", headerWithComments },
        { "an object stream inflated twice that nothing refers to",
            page(PDFBombs::flateStream("0 0 m 1 1 l S\n"),
                { stream("<< /Type /ObjStm /N 1 /First 4 /Filter [/Fl /Fl] >>",
                    PDFBombs::deflated(QByteArray(20 * kMebibyte, ' '), 2)) }) },
        // Within the largest a stream may be, drawn many times over.
        { "a drawing of 7.9 MB listed 10,000 times",
            PDFBombs::pdf({ catalogue, pages,
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents ["
                    + QByteArray("4 0 R ").repeated(10'000) + "] >>",
                sevenPointNine }) },
        { "a form of 7.9 MB drawn 10,000 times",
            page(PDFBombs::flateStream(QByteArray("/F Do\n").repeated(10'000)),
                { PDFBombs::flateStream(QByteArray(7'900'000, ' '), "/Type /XObject /Subtype /Form /BBox [0 0 1 1] ") })
                .replace("/Contents 4 0 R", "/Contents 4 0 R /Resources << /XObject << /F 5 0 R >> >>") },
        { "forms nested nine deep, ten to a level", PDFBombs::nestedDrawings(9, 10) },
    };
    for (const auto& test : cases) {
        ASSERT_LT(test.pdf.size(), 80'000) << test.name;
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        BoundedPDF::Limits limits;
        limits.helper = stallingHelper(folder, runs);
        const QString path = folder.write(u"receipt.pdf"_s, test.pdf);
        EXPECT_EQ(BoundedPDF::readFile(path, 3, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex)
            << test.name;
        EXPECT_FALSE(QFile::exists(runs)) << test.name << ": the helper was started";
    }
}

// A drawing counts each time it is drawn: as often as the pages list it, and a form as often as the
// drawings that draw it draw it by its name, forms in forms multiplying; a form that draws itself is
// beyond the limits, but one whose text reads «Do» after a word no form is named by draws nothing,
// and a picture drawn is no drawing. Measured with the standard limits, 8 MB a layer and 64 MB in
// all.
TEST(BoundedPDF, ADrawingCountsEachTimeItIsDrawn)
{
    constexpr qsizetype kMebibyte = 1024 * 1024;
    const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
    const QByteArray pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const QByteArray mebibyte = PDFBombs::flateStream(QByteArray(kMebibyte, ' '));
    const auto listed = [&](int times) {
        return PDFBombs::pdf({ catalogue, pages,
            "<< /Type /Page /Parent 2 0 R /Contents [" + QByteArray("4 0 R ").repeated(times) + "] >>", mebibyte });
    };
    // A page whose drawing is `drawing`, its forms A (object 5) and B (object 6) as given.
    const auto withForms = [&](const QByteArray& drawing, const QByteArray& a, const QByteArray& b) {
        return PDFBombs::pdf({ catalogue, pages,
            "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /A 5 0 R /B 6 0 R >> >> >>",
            PDFBombs::flateStream(drawing), a, b });
    };
    const auto form = [](const QByteArray& drawing, const QByteArray& more = {}) {
        return PDFBombs::flateStream(drawing, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] " + more);
    };
    const QByteArray large = QByteArray(kMebibyte, ' ');
    const struct {
        const char* name;
        QByteArray pdf;
        bool tooLarge;
    } cases[] = {
        { "a drawing of 1 MB listed 64 times", listed(64), false },
        { "listed 65 times", listed(65), true },
        { "a form of 1 MB drawn 63 times", withForms(QByteArray("/B Do\n").repeated(63), form("q Q"), form(large)),
            false },
        { "drawn 65 times", withForms(QByteArray("/B Do\n").repeated(65), form("q Q"), form(large)), true },
        { "a small form drawn 100 times beside one of 1 MB drawn once",
            withForms(QByteArray("/A Do\n").repeated(100) + "/B Do\n", form("q Q"), form(large)), false },
        { "a form drawn by its name in a string",
            withForms(QByteArray("(B) Do\n").repeated(65), form("q Q"), form(large)), true },
        { "a picture of 1 MB drawn 100 times",
            withForms(QByteArray("/B Do\n").repeated(100), form("q Q"),
                PDFBombs::flateStream(large, "/Type /XObject /Subtype /Image /Width 1024 /Height 1024 ")),
            false },
        { "a form of 1 MB inside one drawn 65 times",
            withForms(QByteArray("/A Do\n").repeated(65), form("/B Do", "/Resources << /XObject << /B 6 0 R >> >> "),
                form(large)),
            true },
        { "a form that draws itself",
            withForms("/A Do", form(large + " /A Do", "/Resources << /XObject << /A 5 0 R >> >> "), form("q Q")),
            true },
        { "a form that says «To Do» and takes the page's resources, which name it",
            withForms("/A Do", form("BT /F1 9 Tf (To Do) Tj ET"), form("q Q")), false },
        { "forms nested seven deep, ten to a level", PDFBombs::nestedDrawings(7, 10), false },
        { "eight deep", PDFBombs::nestedDrawings(8, 10), true },
    };
    for (const auto& test : cases)
        EXPECT_EQ(BoundedPDF::contentTooLarge(test.pdf), test.tooLarge) << test.name;
}

// A form that draws itself, at once or through another, draws itself inside itself until the PDF
// library's nesting ends it: a few kilobytes that kept the reader busy for seconds in a gigabyte.
// Such a file is refused before any reader starts, and the refusal is remembered, however it hides
// the form from a reading that is not the library's: a body of its number the library never reads
// (written after it, inside another stream, after a newer section or the file's end), a row leading
// inside another object, a comment between its name and «Do», or a tiling pattern, whose cell the
// library draws as a form; or after a picture written inline, whose data ends where its dictionary
// says, or after a dictionary that a bracket ends where a key should stand, which the library reads
// as a word of its own and not as a string's beginning; or across the drawings a page lists, which
// the library reads as one.
TEST(BoundedPDF, AFormThatDrawsItselfIsRefusedBeforeAnyReader)
{
    using PDFBombs::TwoBodies;
    const QByteArray self = PDFBombs::selfDrawingForm();
    const QByteArray harmless = PDFBombs::harmlessForm();
    const QByteArray namingF = "<< " + PDFBombs::kFontEntry + "/XObject << /F 5 0 R >> >>";
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "two forms drawing each other twice", PDFBombs::formsDrawingEachOther() },
        { "a form drawing itself 1,000 times", PDFBombs::formDrawingItself(1'000) },
        { "two bodies of its number, its row naming the first",
            PDFBombs::twoBodiesOfForm(TwoBodies::rowNamesTheFirst, self, harmless) },
        { "a harmless body of its number inside another stream's data",
            PDFBombs::twoBodiesOfForm(TwoBodies::laterInsideAStream, self, harmless) },
        { "its row leading inside another object",
            PDFBombs::twoBodiesOfForm(TwoBodies::rowInsideAnObject, self, harmless) },
        { "a newer section naming its older body",
            PDFBombs::twoBodiesOfForm(TwoBodies::newerSectionNamesTheOlder, self, harmless) },
        { "the page's resources packed, a harmless body of them after the file's end",
            PDFBombs::twoBodiesOfForm(
                TwoBodies::packedResourcesBodyAfterTheEnd, namingF, "<< " + PDFBombs::kFontEntry + ">>") },
        { "a comment between its name and «Do»", PDFBombs::formsDrawnAs(QByteArray("/F %\nDo ").repeated(1'000)) },
        { "two forms drawing each other, a comment between each name and «Do»",
            PDFBombs::formsDrawnAs(QByteArray("/G %\nDo ").repeated(30), QByteArray("/F %\nDo ").repeated(30)) },
        { "a tiling pattern whose cell draws a form that fills with it",
            PDFBombs::patternDrawn(
                QByteArray("/F Do ").repeated(30), QByteArray("/Pattern cs /P scn 0 0 9 9 re f ").repeated(30)) },
        { "a tiling pattern that fills with itself",
            PDFBombs::patternDrawn(QByteArray("/Pattern cs /P scn 0 0 5 5 re f\n").repeated(30)) },
        { "a form drawn after the «EI» that follows a picture's one byte of data",
            PDFBombs::formsDrawnAs(QByteArray("BI /W 1 /H 1 /BPC 8 /CS /G ID x EI /F Do EI\n").repeated(30)) },
        { "a form named in hexadecimal after an «EI» joined to a picture's data",
            PDFBombs::formsDrawnAs(QByteArray("BI /W 2 /H 1 /BPC 8 /CS /G ID abEI <46> Do\n").repeated(30)) },
        { "a tiling pattern filling with itself after an «EI» joined to a picture's data",
            PDFBombs::patternDrawn(
                QByteArray("BI /W 2 /H 1 /BPC 8 /CS /G ID abEI /Pattern cs /P scn 0 0 5 5 re f\n").repeated(30)) },
        { "a form drawn after a dictionary that a bracket ends where a key should stand",
            PDFBombs::formsDrawnAs(QByteArray("<< ( /F Do\n").repeated(30)) },
        { "a form named at the end of a page's first drawing and drawn by «Do» beginning its second",
            PDFBombs::pageOfTwoDrawings("/F", "Do", self) },
        { "a picture left open at the end of a page's first drawing, a form drawn after its «EI» in the second",
            PDFBombs::pageOfTwoDrawings("BI /W 3 /H 1 /BPC 8 /CS /G ID", "(x EI /F Do", self) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_LT(test.pdf.size(), 11'000);
        EXPECT_TRUE(BoundedPDF::contentTooLarge(test.pdf));
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        BoundedPDF::Limits limits;
        limits.helper = stallingHelper(folder, runs);
        limits.refused = std::make_shared<RefusedPDFs>(folder.path(u"refused-pdfs.txt"_s));
        EXPECT_EQ(BoundedPDF::read(test.pdf, 1, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex);
        EXPECT_FALSE(QFile::exists(runs)) << "the helper was started";
        EXPECT_TRUE(limits.refused->contains(RefusedPDFs::digest(test.pdf)));
    }
}

// The checks keep a small record for each object they read, whatever the objects lead to: a chain of
// 100,000 forms, each drawing the next, is refused as more drawings than any receipt has, in less
// than a kilobyte for each form besides the file's own memory (about 300 bytes here). Each form had
// cost them four kilobytes, four hundred megabytes in all.
TEST(BoundedPDF, AChainOfFormsIsCheckedInMemoryForEachObject)
{
    constexpr int kForms = 100'000;
    const QByteArray chain = PDFBombs::chainOfForms(kForms);
    const MemoryRise memory;
    EXPECT_TRUE(BoundedPDF::contentTooLarge(chain));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(memory.kilobytes(), chain.size() / 1024 + kForms) << "KB, for a file of " << chain.size() / 1024;
#endif
}

// Without a helper that starts, a PDF from outside is not read at all: in this process it could
// still take minutes and gigabytes. The reader says why.
TEST(BoundedPDF, WithoutItsHelperAPDFIsRefusedUnread)
{
    ReceiptFolder folder;
    const QString notAProgram = folder.write(u"vorra-pdf-reader"_s, "not a program");
    const QByteArray receipt = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520);
    for (const QString& helper : { folder.path(u"missing/vorra-pdf-reader"_s), notAProgram }) {
        BoundedPDF::Limits limits;
        limits.helper = helper;
        const BoundedPDF::Reading reading = BoundedPDF::read(receipt, 3, { { 0, 600.0 } }, limits);
        EXPECT_EQ(reading.outcome, BoundedPDF::Outcome::noReader) << helper.toStdString();
        EXPECT_TRUE(reading.pages.isEmpty());
    }
    EXPECT_EQ(ReadError(ReadError::Kind::noReader).errorDescription(),
        u"Vorra couldn’t start its PDF reader, so that PDF wasn’t read."_s);
}

// The PDFs of one e-mail share the time of one reading: once a helper has used it up, the later
// attachments are filed unread rather than each given a full wait of its own.
TEST(BoundedPDF, AnEmailsPDFsShareOneAllowanceOfTime)
{
    ReceiptFolder folder;
    const QString runs = folder.path(u"runs"_s);
    const QString helper = stallingHelper(folder, runs);
    EmailReceipt::Message mail;
    mail.from = u"Plans <plans@drawing.example>"_s;
    mail.bodyText = u"Total Rs. 450.00\n"_s;
    for (int i = 0; i < 5; ++i)
        mail.attachments.append({ u"plan-%1.pdf"_s.arg(i), "%PDF-1.4 unreadable", u"application/pdf"_s });
    BoundedPDF::Limits limits;
    limits.helper = helper;
    limits.waitSeconds = 1;

    const ReceiptScanner::Result result = ReceiptScanner::scanMail(mail, u"/m.eml"_s, DateOrder::dmy, kToday, limits);
    EXPECT_EQ(result.files.size(), 5);
    EXPECT_EQ(result.guess.total, 45000);
    QFile ran(runs);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), "run\n");
}

TEST(BoundedPDF, WhatTravelsToAndFromTheHelperComesBackWhole)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(2, 1, Qt::white);
    const PDFReadingWire::Reading reading { true, 5,
        { { QSizeF(595.28, 841.89), u"Total \u20B9 1,180.00"_s }, { QSizeF(10, 10), QString() } },
        { picture, std::nullopt } };
    EXPECT_EQ(PDFReadingWire::decodeReading(PDFReadingWire::encode(reading)), reading);
    const PDFReadingWire::Request request { "%PDF-1.4", 3, { { 0, 520.0 }, { 2, 1487.5 } } };
    EXPECT_EQ(PDFReadingWire::decodeRequest(PDFReadingWire::encode(request)), request);

    // The helper takes the PDF where it lies in what it read, not as a copy of it.
    QByteArray requested = PDFReadingWire::encode(request);
    const char* const storage = requested.constData();
    const std::optional<PDFReadingWire::Request> taken = PDFReadingWire::decodeRequest(std::move(requested));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pdf, request.pdf);
    EXPECT_GE(taken->pdf.constData(), storage);
    EXPECT_LE(taken->pdf.constData(), storage + PDFReadingWire::kRequestHeadSize);

    // Anything cut short, added to or made up is refused.
    const QByteArray bytes = PDFReadingWire::encode(reading);
    EXPECT_FALSE(PDFReadingWire::decodeReading(bytes.chopped(1)));
    EXPECT_FALSE(PDFReadingWire::decodeReading(bytes + '\0'));
    EXPECT_FALSE(PDFReadingWire::decodeReading(PDFReadingWire::encode(request)));
    EXPECT_FALSE(PDFReadingWire::decodeRequest(QByteArray(64, '\xFF')));
    EXPECT_FALSE(PDFReadingWire::decodeReading(QByteArray()));
}

// A page's drawing or an object stream compressed twice: a few kilobytes whose second layer alone
// inflates past the bounds. Every layer is measured, so the file is refused before the helper starts.
TEST(BoundedPDF, AStreamCompressedTwiceIsRefusedBeforeTheHelperStarts)
{
    constexpr qsizetype kMegabyte = 1024 * 1024;
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "a page's drawing", PDFBombs::twiceCompressedDrawing(700'000) },
        { "an object stream", PDFBombs::inflatingObjectStreams(1, 9 * kMegabyte, PDFBombs::Ending::whole, 2) },
    };
    for (const auto& test : cases) {
        ASSERT_LT(test.pdf.size(), 8'000) << test.name;
        ReceiptFolder folder;
        const QString runs = folder.path(u"runs"_s);
        BoundedPDF::Limits limits;
        limits.helper = stallingHelper(folder, runs);
        const QString path = folder.write(u"receipt.pdf"_s, test.pdf);
        EXPECT_EQ(BoundedPDF::readFile(path, 3, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::tooComplex)
            << test.name;
        EXPECT_FALSE(QFile::exists(runs)) << test.name << ": the helper was started";
    }
}

// The checks look at the clock once every so much work, so that a deadline that has passed ends
// each of them within that much, however much more the file would cost.
TEST(BoundedPDF, TheChecksEndWithinALookOfTheirDeadline)
{
    using BoundedPDF::CheckWork;
    const QByteArray pdf = PDFBombs::manySmallDrawings(40'000);
    CheckWork measure;
    EXPECT_FALSE(BoundedPDF::contentTooLarge(pdf, measure));
    CheckWork walk;
    EXPECT_EQ(BoundedPDF::pageTree(pdf, walk), BoundedPDF::PageTree::sound);
    ASSERT_GT(std::min(measure.done(), walk.done()), 16 * CheckWork::kLookEvery);

    // The deadline passes once each has begun: the clock was looked at as it began, and is looked at
    // next after a stretch of work.
    for (const bool measuring : { true, false }) {
        const QDeadlineTimer deadline(20);
        CheckWork late(deadline);
        const bool begunInTime = !late.ended();
        while (!deadline.hasExpired()) { }
        if (measuring) {
            EXPECT_TRUE(BoundedPDF::contentTooLarge(pdf, late));
        } else {
            EXPECT_EQ(BoundedPDF::pageTree(pdf, late), BoundedPDF::PageTree::tooComplex);
        }
        EXPECT_LT(late.done(), 2 * CheckWork::kLookEvery);
        if (begunInTime) { // else a starved machine let the deadline pass before the work began
            EXPECT_GT(late.done(), 0);
        }
        EXPECT_FALSE(late.reachedMost());
    }
    // Passed before they begin, it ends them at once.
    CheckWork passed(QDeadlineTimer(0));
    EXPECT_TRUE(BoundedPDF::contentTooLarge(pdf, passed));
    EXPECT_EQ(BoundedPDF::pageTree(pdf, passed), BoundedPDF::PageTree::tooComplex);
    EXPECT_EQ(passed.done(), 0);
}

// What the checks cost is counted, not timed: the same file costs the same work each time, and a most
// set on it ends the checks, as the deadline does, only when they would pass it.
TEST(BoundedPDF, TheWorkOfTheChecksIsCountedTheSameEachTime)
{
    using BoundedPDF::CheckWork;
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "a receipt", ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520) },
        { "many small drawings", PDFBombs::manySmallDrawings(2'000) },
        { "a page tree read again for each node", PDFBombs::sharedKids(3, 5'000) },
        { "a drawing compressed twice", PDFBombs::twiceCompressedDrawing(10'000) },
    };
    for (const auto& test : cases) {
        qint64 counted[2] = {};
        for (qint64& done : counted) {
            CheckWork work;
            EXPECT_FALSE(BoundedPDF::contentTooLarge(test.pdf, work)) << test.name;
            EXPECT_EQ(BoundedPDF::pageTree(test.pdf, work), BoundedPDF::PageTree::sound) << test.name;
            done = work.done();
        }
        EXPECT_EQ(counted[0], counted[1]) << test.name;

        CheckWork enough(QDeadlineTimer(QDeadlineTimer::Forever), counted[0]);
        EXPECT_FALSE(BoundedPDF::contentTooLarge(test.pdf, enough)) << test.name;
        EXPECT_EQ(BoundedPDF::pageTree(test.pdf, enough), BoundedPDF::PageTree::sound) << test.name;
        EXPECT_FALSE(enough.reachedMost()) << test.name;
        CheckWork oneShort(QDeadlineTimer(QDeadlineTimer::Forever), counted[0] - 1);
        const bool refused = BoundedPDF::contentTooLarge(test.pdf, oneShort)
            || BoundedPDF::pageTree(test.pdf, oneShort) == BoundedPDF::PageTree::tooComplex;
        EXPECT_TRUE(refused) << test.name;
        EXPECT_TRUE(oneShort.reachedMost()) << test.name;
    }
}

// Receipts whose many parts refer to one part they share, or whose many drawings draw one, as
// ordinary writers write them, are read as any receipt is, and no refusal is remembered for them:
// the checks read each of their dictionaries once, whichever parts name it, so that what they read
// stays within a small multiple of the file's size whatever its shape. Read again for each part
// that named it, a shared part cost the forms that share their forms, the forms that draw one and
// the logo of many colour spaces more than the checks' bounds, and they were refused, and remembered.
// So are the twins of the files of forms that draw themselves, whose forms the PDF library reads draw
// a line: the checks find each object as the library does, and read a picture's data as data.
TEST(BoundedPDF, FilesWhosePartsShareOneAreRead)
{
    const QByteArray self = PDFBombs::selfDrawingForm();
    const QByteArray harmless = PDFBombs::harmlessForm();
    const QByteArray inGroups = HonestPDFs::drawnInGroups(20, 12);
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "fifty forms sharing one dictionary of resources", HonestPDFs::formsSharingResources(50) },
        { "a form saved two hundred times", HonestPDFs::formSavedOver(200) },
        { "a page of 200 lines, each drawn as a group", HonestPDFs::drawnInGroups(1, 200) },
        { "20 pages of 12 lines, each drawn as a group", inGroups },
        { "the same saved ten times more", HonestPDFs::savedAgain(inGroups, 10) },
        { "the same with a tenth more of blank bytes after it", inGroups + QByteArray(inGroups.size() / 10, ' ') },
        { "a letterhead drawn on 300 pages", HonestPDFs::letterheadOnEveryPage(300) },
        { "2,000 forms whose resources share one dictionary of forms", HonestPDFs::formsSharingTheirForms(2'000) },
        { "300 pages sharing one dictionary of resources", HonestPDFs::pagesSharingResources(300) },
        { "200 forms each drawing one small form", HonestPDFs::formsDrawingOneForm(200) },
        { "a logo of 64 colour spaces drawn on 100 pages", HonestPDFs::logoWithColourSpaces(100, 64) },
        // The files of forms drawing themselves with their forms swapped, or named otherwise, so that the
        // form the PDF library reads draws a line.
        { "two bodies of a form's number, its row naming the harmless first",
            PDFBombs::twoBodiesOfForm(PDFBombs::TwoBodies::rowNamesTheFirst, harmless, self) },
        { "a form drawing itself inside another stream's data, under a number its row gives another",
            PDFBombs::twoBodiesOfForm(PDFBombs::TwoBodies::laterInsideAStream, harmless, self) },
        { "a row leading inside another object to a harmless form",
            PDFBombs::twoBodiesOfForm(PDFBombs::TwoBodies::rowInsideAnObject, harmless, self) },
        { "a newer section naming the older, harmless body",
            PDFBombs::twoBodiesOfForm(PDFBombs::TwoBodies::newerSectionNamesTheOlder, harmless, self) },
        { "packed resources naming no form, a body of them after the file's end naming one",
            PDFBombs::twoBodiesOfForm(PDFBombs::TwoBodies::packedResourcesBodyAfterTheEnd,
                "<< " + PDFBombs::kFontEntry + ">>", "<< " + PDFBombs::kFontEntry + "/XObject << /F 5 0 R >> >>") },
        { "a form whose comment reads «/F Do»", PDFBombs::formsDrawnAs("% not drawn: /F Do\n0 0 m 1 1 l S\n") },
        { "a tiling pattern whose cell draws a line", PDFBombs::patternDrawn("0 0 m 5 5 l S\n") },
        { "a form whose picture written inline holds « EI /F Do» in its ten bytes of data",
            PDFBombs::formsDrawnAs("BI /W 10 /H 1 /BPC 8 /CS /G ID x EI /F Do EI\n0 0 m 1 1 l S\n") },
        { "a form named at the end of a page's first drawing that its second does not draw",
            PDFBombs::pageOfTwoDrawings("/F", "0 0 m 1 1 l S", self) },
    };
    const QString total = QString::fromLatin1(HonestPDFs::kTotal);
    const BoundedPDF::TreeBounds bounds;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BoundedPDF::CheckWork work;
        PDFObjects::Objects objects(test.pdf, { bounds.largestObjectStream, bounds.objectStreamBytes }, work);
        const BoundedPDF::Checked checked
            = BoundedPDF::check(objects, bounds, BoundedPDF::kLargestStream, BoundedPDF::kLargestContent);
        EXPECT_FALSE(checked.contentTooLarge);
        EXPECT_EQ(checked.tree, BoundedPDF::PageTree::sound);
        EXPECT_LT(objects.bytesRead(), 3 * test.pdf.size());

        ReceiptFolder folder;
        const QString memory = folder.path(u"refused-pdfs.txt"_s);
        BoundedPDF::Limits limits;
        limits.refused = std::make_shared<RefusedPDFs>(memory);
        const BoundedPDF::Reading reading = BoundedPDF::read(test.pdf, 1, { { 0, 300.0 } }, limits);
        EXPECT_EQ(reading.outcome, BoundedPDF::Outcome::read);
        EXPECT_EQ(reading.pages.size(), 1);
        EXPECT_TRUE(reading.pages.value(0).text.contains(u"LOTUS PAPER MART"_s));
        EXPECT_TRUE(reading.pages.value(0).text.contains(total));
        EXPECT_TRUE(reading.pictures.value(0).has_value());
        EXPECT_FALSE(limits.refused->contains(RefusedPDFs::digest(test.pdf)));
        EXPECT_FALSE(QFile::exists(memory));
        // As a receipt: its lines.
        EXPECT_TRUE(ReceiptReader::lines(folder.write(u"receipt.pdf"_s, test.pdf)).contains(total));
    }
}

// The checks read each object that many parts lead to once, not once for each way to it: their work
// on such receipts, and on files whose many object streams each lead to one chain of lists that list
// the next several times over, stays within a few units for each byte of the file, however long the
// chain, and whether or not all it leads to is found. Read again for each way to it, a shared part
// cost the receipts above more than the checks' bounds, and the chains thousands of times their size.
TEST(BoundedPDF, WhatManyPartsShareIsReadOnceByTheChecks)
{
    using PDFBombs::ChainEnd;
    const struct {
        const char* name;
        QByteArray pdf;
    } cases[] = {
        { "fifty forms sharing one dictionary of resources", HonestPDFs::formsSharingResources(50) },
        { "a form saved two hundred times", HonestPDFs::formSavedOver(200) },
        { "streams leading to a chain of lists, each listing the next four times",
            PDFBombs::streamsSharingAChain(300, 40, 4, ChainEnd::found) },
        { "a chain that ends at an object not in the file",
            PDFBombs::streamsSharingAChain(300, 40, 4, ChainEnd::missing) },
        { "a chain 5,000 lists long", PDFBombs::streamsSharingAChain(300, 5'000, 1, ChainEnd::found) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // What an ordinary file costs each check, a dozen units a byte at most, and some to spare.
        const qint64 most = 16 * test.pdf.size();
        BoundedPDF::CheckWork measure(QDeadlineTimer(QDeadlineTimer::Forever), most);
        EXPECT_FALSE(BoundedPDF::contentTooLarge(test.pdf, measure));
        EXPECT_FALSE(measure.reachedMost());
        BoundedPDF::CheckWork walk(QDeadlineTimer(QDeadlineTimer::Forever), most);
        EXPECT_EQ(BoundedPDF::pageTree(test.pdf, walk), BoundedPDF::PageTree::sound);
        EXPECT_FALSE(walk.reachedMost());
    }
}

// A file handed to the helper is held once in the program: the request goes to the helper from the
// bytes read, a piece at a time, and no copy of them is made for it.
TEST(BoundedPDF, AFileIsHandedToTheHelperWithoutASecondCopy)
{
    constexpr qsizetype kMegabyte = 1024 * 1024;
    ReceiptFolder folder;
    const QString received = folder.path(u"received"_s);
    const QString helper
        = folder.write(u"vorra-pdf-reader"_s, "#!/bin/sh\ncat > '" + received.toUtf8() + "'\nexit 2\n");
    ASSERT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A receipt with 48 MB of white space after its end, which the checks look through.
    QByteArray pdf = ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 520);
    pdf += QByteArray(48 * kMegabyte, ' ');
    const QString path = folder.write(u"receipt.pdf"_s, pdf);
    const qsizetype size = pdf.size();
    pdf = QByteArray(); // not held while the memory is measured
    BoundedPDF::Limits limits;
    limits.helper = helper;

    const MemoryRise memory;
    EXPECT_EQ(BoundedPDF::readFile(path, 2, { { 0, 520.0 } }, limits).outcome, BoundedPDF::Outcome::unreadable);
#if !defined(__SANITIZE_ADDRESS__)
    // The file's bytes and a piece or two besides; a request made of a copy of them would double it.
    EXPECT_LT(memory.kilobytes(), size / 1024 + 12 * 1024);
#endif

    // The helper was given the request whole.
    QFile sent(received);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    const std::optional<PDFReadingWire::Request> request = PDFReadingWire::decodeRequest(sent.readAll());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->pdf.size(), size);
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_TRUE(request->pdf == original.readAll());
    EXPECT_EQ(request->textPages, 2);
    EXPECT_EQ(request->pictures, (QList<std::pair<int, double>> { { 0, 520.0 } }));
}

// The checks' work grows with the file's size, whatever its shape: a drawn stream is read through the
// filters of its own dictionary once, however many dictionaries inside it name filters too (a
// /Filter inside another entry names nothing, so an object stream whose own filter is not its data's
// gives no objects), and a dictionary of many keys shared by many pages is looked up by key, its
// forms found once. Each had cost the checks a reading of the whole for every /Filter or page.
TEST(BoundedPDF, TheChecksWorkInProportionToTheFilesSize)
{
    constexpr qsizetype kMegabyte = 1024 * 1024;
    const struct {
        const char* name;
        QByteArray pdf;
        bool tooLarge;
    } cases[] = {
        { "a drawing whose dictionary names its filter in 60 dictionaries inside it",
            PDFBombs::filterInNestedDictionaries(60, 7 * kMegabyte), false },
        { "the same, inflating past the largest stream", PDFBombs::filterInNestedDictionaries(60, 9 * kMegabyte),
            true },
        // Nested deeper than the PDF library reads a value, its dictionary is none, nor its stream.
        { "in 1,000 dictionaries", PDFBombs::filterInNestedDictionaries(1'000, 9 * kMegabyte), false },
        { "one resources dictionary of 5,000 forms shared by 5,000 pages", PDFBombs::sharedResourcesOfManyForms(5'000),
            false },
        { "an object stream whose /Filter stands inside another entry",
            PDFBombs::drawingListedInAPackedPage(
                PDFBombs::Written { "/Filter /LZWDecode /Also << /Filter /FlateDecode >>",
                    [](const QByteArray& text) { return PDFBombs::deflated(text); } },
                qsizetype(7.9 * 1024 * 1024) / 14, 10'000),
            false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BoundedPDF::CheckWork work(
            QDeadlineTimer(QDeadlineTimer::Forever), 16 * test.pdf.size() + 4 * BoundedPDF::kLargestStream);
        EXPECT_EQ(BoundedPDF::contentTooLarge(test.pdf, work), test.tooLarge);
        EXPECT_FALSE(work.reachedMost());
    }
}
