/*
 * Drives DocumentActions on a model over a temporary library and checks what issuing, archiving
 * and saving a PDF leave behind: the document's state and number in the books, the toast, and the
 * files under Invoices. The tests start from a draft or an issued invoice made by the fixture's
 * helpers, act on it by its id, and read the document again, since the copy they hold does not
 * follow the books. The actions leave archived PDFs to a worker, so a test that reads one after a
 * payment first waits for the worker or ends the model.
 */
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "DocumentModelTest.h"

#include <QPdfDocument>

TEST_F(DocumentModelTest, IssuingNumbersTheDraftAndArchivesItsPDFUnderItsFinancialYear)
{
    // Issued on 28 March 2025: the year that started in April 2024, whatever today is.
    const QUuid id = draft(DocKind::invoice, nandi().id, 150000, { 2025, 3, 28 });
    DocumentActions::issue(*m_model, id);
    const Document issued = document(id);
    // Asserted rather than expected: the lines below dereference the number, which a document that
    // was not issued may lack.
    ASSERT_EQ(issued.state, DocState::issued);
    EXPECT_EQ(issued.issueDate, Day(2025, 3, 28));
    EXPECT_EQ(toastText(), u"Issued "_s + *issued.number);
    EXPECT_EQ(toastSymbol(), u"checkmark.seal"_s);
    // The whole list is compared, so a second file or one filed under another year fails as well.
    EXPECT_EQ(archived(), QStringList({ u"2024-25/"_s + DocumentActions::pdfName(*m_model, issued) }));
    EXPECT_EQ(DocumentActions::pdfName(*m_model, issued), u"Invoice INV-24-25-001 nandi-foods.pdf"_s);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(libraryPath() + u"/Invoices/2024-25/"_s + DocumentActions::pdfName(*m_model, issued)),
        QPdfDocument::Error::None);
    // The number is looked for in the page's text layer, so it has to be drawn as text and not as
    // a picture.
    EXPECT_TRUE(pdf.getAllText(0).text().contains(*issued.number));
}

// Issuing to a client whose tax ID is no valid GSTIN says that the GST return takes the sale as one
// to a buyer without a GSTIN; a GSTIN is read as it is seen.
TEST_F(DocumentModelTest, IssuingToAGSTINThatIsNotValidSaysSo)
{
    // The last character of a GSTIN is a check character, and the first row differs from the third
    // in it alone: Z where Y belongs. The second row is the valid one with an invisible joiner
    // before the Y, which must not count. No tax ID at all is an ordinary sale and earns no
    // warning.
    const struct {
        QString taxID;
        bool said;
    } rows[] = {
        { u"29AAAAA0000A1ZX"_s, true },
        { u"29AAAAA0000A1Z\u200DY"_s, false },
        { u"29AAAAA0000A1ZY"_s, false },
        { QString(), false },
    };
    for (const auto& row : rows) {
        // Set before the draft is made, so that whatever the document takes from its client comes
        // from this row.
        ClientActions::setTaxID(*m_model, nandi().id, row.taxID);
        const QUuid id = draft(DocKind::invoice, nandi().id, 1000);
        DocumentActions::issue(*m_model, id);
        // An issue that was refused leaves no number; the empty string then makes the comparison
        // fail instead of ending the test program.
        const QString issued = u"Issued "_s + document(id).number.value_or(QString());
        if (row.said) {
            EXPECT_EQ(toastText(),
                issued
                    + u". The client\u2019s GSTIN isn\u2019t valid, so the GST return counts this as a sale to a buyer without one."_s);
            EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
        } else {
            EXPECT_EQ(toastText(), issued) << row.taxID.toStdString();
            EXPECT_EQ(toastSymbol(), u"checkmark.seal"_s);
        }
    }
}

TEST_F(DocumentModelTest, RefusedIssueIsShownAndLeavesTheDraftUnfiled)
{
    // Each case spoils one thing in a draft that could otherwise be issued, so the message must
    // name that one thing.
    const struct {
        const char* name;
        std::function<void(Document&)> spoil;
        QString text;
    } cases[] = {
        { "no client", [](Document& d) { d.clientID.reset(); }, u"Choose who this is for first."_s },
        { "no lines", [](Document& d) { d.lines.clear(); }, u"Add at least one line with an amount."_s },
        { "no rate",
            [](Document& d) {
                d.currency = u"USD"_s;
                // A rate of 0 counts as no rate. It matters here because the document is no longer
                // in the home currency.
                d.rateMicros = 0;
            },
            u"Add a rate for USD to your home currency first."_s },
    };
    for (const auto& c : cases) {
        const QUuid id = draft(DocKind::invoice, nandi().id, 1000);
        // The draft is spoilt in a copy and put straight into the books, past
        // DocumentActions::update, so that the refusal has to come from the issue itself.
        Document spoilt = document(id);
        c.spoil(spoilt);
        m_model->books().changeLib([&spoilt](Library& library) { upsert(library, spoilt); });
        // Taken after the spoiling: the comparison below then shows that the refused issue changed
        // nothing in the books.
        const Library before = m_model->books().lib();
        DocumentActions::issue(*m_model, id);
        EXPECT_EQ(toastText(), c.text) << c.name;
        EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s) << c.name;
        EXPECT_TRUE(m_model->books().lib() == before) << c.name;
        EXPECT_TRUE(archived().isEmpty()) << c.name;
    }
    // Filled in, this pattern makes 8 + 4 + 1 + 2 + 1 + 5 = 21 characters, over the 16 that the
    // message allows.
    m_model->books().changeLib([](Library& library) { library.series[0].pattern = u"INVOICE-{YYYY}-{MM}-{#####}"_s; });
    const QUuid longNumber = draft(DocKind::invoice, nandi().id, 1000);
    DocumentActions::issue(*m_model, longNumber);
    EXPECT_TRUE(toastText().contains(u"longer than the 16 characters"_s));
    EXPECT_EQ(document(longNumber).state, DocState::draft);

    // An id that no document has is refused with the same words as a document that is no longer a
    // draft.
    DocumentActions::issue(*m_model, QUuid::createUuid());
    EXPECT_EQ(toastText(), u"Only drafts can be changed this way."_s);
}

TEST_F(DocumentModelTest, ArchiveRewritesOneFilePerDocumentAndNeverADraft)
{
    const QUuid draftID = draft(DocKind::invoice, nandi().id, 1000);
    // A draft and an unknown id both give an empty answer, and neither leaves a file.
    EXPECT_FALSE(DocumentActions::archivePDF(*m_model, draftID));
    EXPECT_FALSE(DocumentActions::archivePDF(*m_model, QUuid::createUuid()));
    EXPECT_TRUE(archived().isEmpty());

    const QUuid id = issuedInvoice(100000);
    const QString path = DocumentActions::archivePDF(*m_model, id).value();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray unpaid = file.readAll();
    file.close();
    // An empty answer means that the payment was taken. 118000 settles the invoice in full: 100000
    // and the tax of 18000 on it.
    ASSERT_FALSE(DocumentActions::recordPayment(*m_model, Payment({ 2025, 6, 10 }, 118000, 0, PaymentMethod::upi), id));
    // The payment's archive is written by the worker; without the wait the file could still hold
    // the unpaid bytes.
    waitForArchives();
    // The same path is opened again, so different bytes mean that the file was rewritten under its
    // old name.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll(), unpaid); // stamped paid
    EXPECT_EQ(archived().size(), 1);

    // Void documents are archived too, stamped VOID.
    DocumentActions::voidDoc(*m_model, id);
    EXPECT_EQ(archived().size(), 1);
}

TEST_F(DocumentModelTest, DocumentsWhoseFileNamesClashEachKeepTheirOwnArchive)
{
    // INV/1 and INV-1 of one client make the same file name.
    const QUuid first = issuedInvoice(1000);
    const QUuid second = draft(DocKind::invoice, nandi().id, 2000);
    // Written straight into the books, because an issue takes its number from the series and would
    // not make these two clash. The first invoice is documents[0], being the one made first, and
    // its billTo is copied so that the client's part of both names agrees.
    m_model->books().changeLib([&](Library& library) {
        Document& a = library.documents[0];
        a.number = u"INV/1"_s;
        Document b = *library.document(second);
        b.state = DocState::issued;
        b.number = u"INV-1"_s;
        b.billTo = a.billTo;
        upsert(library, b);
    });
    const QString a = DocumentActions::archivePDF(*m_model, first).value();
    const QString b = DocumentActions::archivePDF(*m_model, second).value();
    // A slash cannot stand in a file name and becomes a hyphen, so INV/1 gives the name that INV-1
    // has too. The document archived second gets the added 2.
    EXPECT_EQ(QFileInfo(a).fileName(), u"Invoice INV-1 nandi-foods.pdf"_s);
    EXPECT_EQ(QFileInfo(b).fileName(), u"Invoice INV-1 nandi-foods 2.pdf"_s);
    EXPECT_EQ(DocumentActions::archivePDF(*m_model, second), b); // the same name every time
    EXPECT_EQ(archived().size(), 3); // with the first number's file from the issue
}

TEST_F(DocumentModelTest, ArchiveNeverWritesThroughALinkOrOutsideTheLibrary)
{
    const QUuid id = issuedInvoice(1000);
    const QString path = DocumentActions::archivePDF(*m_model, id).value();

    // A link planted under the archive's name would have the write replace what it points at.
    const QString outside = tempPath(u"outside.txt"_s);
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("mine");
    target.close();
    // The archive has to go first: a link cannot be made where a file already is.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(outside, path));
    EXPECT_FALSE(DocumentActions::archivePDF(*m_model, id));

    // So would a year folder that is a link out of the library.
    ASSERT_TRUE(QFile::remove(path));
    // Taken from the archive's own path, so that the link below stands exactly where the next
    // archive would go.
    const QString year = QFileInfo(path).path();
    ASSERT_TRUE(QDir(year).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(tempPath(u"elsewhere"_s)));
    ASSERT_TRUE(QFile::link(tempPath(u"elsewhere"_s), year));
    EXPECT_FALSE(DocumentActions::archivePDF(*m_model, id));
    // The refusal alone would not show that nothing was written before it; the empty folder does.
    EXPECT_TRUE(QDir(tempPath(u"elsewhere"_s)).isEmpty());

    // Read after both attempts, so that a write through either link would show. Removing the link
    // above left its target alone.
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("mine"));
}

TEST_F(DocumentModelTest, SavePDFWritesWhereThePanelSaysAndReportsWhyNot)
{
    const QUuid id = draft(DocKind::invoice, nandi().id, 1000);
    const Library before = m_model->books().lib();

    // m_saveAnswer is still empty here, which stands for a panel that was cancelled. The name was
    // proposed all the same, with Draft in the number's place.
    DocumentActions::savePDF(*m_model, id); // cancelled
    EXPECT_EQ(m_proposedNames, QStringList({ u"Invoice Draft nandi-foods.pdf"_s }));
    EXPECT_EQ(m_offeredTypes, FileTypes({ FileType::pdf() }));
    EXPECT_FALSE(m_model->toast().current());

    m_saveAnswer = tempPath(u"Chosen/copy.pdf"_s);
    // Made by the test because savePDF makes no folders, as the missing one below shows.
    QDir().mkpath(tempPath(u"Chosen"_s));
    DocumentActions::savePDF(*m_model, id);
    EXPECT_EQ(toastText(), u"Saved copy.pdf"_s);
    EXPECT_EQ(toastSymbol(), u"arrow.down.doc"_s);
    QFile saved(*m_saveAnswer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF"));

    m_saveAnswer = tempPath(u"Missing folder/copy.pdf"_s);
    DocumentActions::savePDF(*m_model, id);
    // Just the start is compared: the rest is the reason the write failed, and its wording is not
    // fixed here.
    EXPECT_TRUE(toastText().startsWith(u"Couldn’t save: "_s)) << toastText().toStdString();
    EXPECT_EQ(toastSymbol(), u"exclamationmark.triangle"_s);
    // One comparison for all three attempts: saving a copy, cancelling and failing leave the books
    // alone.
    EXPECT_TRUE(m_model->books().lib() == before);
}

TEST_F(DocumentModelTest, PDFDataCarriesTheLogoWhenItsFileCanBeRead)
{
    const QUuid id = issuedInvoice(1000);
    // The size serves as the measure: a picture put into the PDF makes it larger than the same
    // page without one.
    const qsizetype plain = DocumentActions::pdfData(*m_model, id)->size();
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QDir().mkpath(libraryPath() + u"/Assets"_s);
    ASSERT_TRUE(logo.save(libraryPath() + u"/Assets/logo.png"_s));
    // The logo is named by its path within the library folder.
    m_model->books().changeLib([](Library& library) { library.business.logoFile = u"Assets/logo.png"_s; });
    EXPECT_GT(DocumentActions::pdfData(*m_model, id)->size(), plain);
    QFile::remove(libraryPath() + u"/Assets/logo.png"_s);
    // The books still name the logo, but a missing file is no failure. The 200 bytes allow for
    // small differences between two PDFs of the same page.
    EXPECT_LT(DocumentActions::pdfData(*m_model, id)->size(), plain + 200); // the file is gone: no logo
    EXPECT_FALSE(DocumentActions::pdfData(*m_model, QUuid::createUuid()));
}

// The actions hand their PDFs to a worker: those asked for in a row are written in that order, and
// all of them before the model ends, so the archive shows the invoice as the last action left it.
TEST_F(DocumentModelTest, ArchivesAskedForAreWrittenInOrderBeforeTheModelEnds)
{
    const QUuid id = issuedInvoice(100000);
    // Worked out while the model lives, since pdfName needs it and it is gone by the time the file
    // is read.
    const QString path = libraryPath() + u"/Invoices/2025-26/"_s + DocumentActions::pdfName(*m_model, document(id));
    // 18000 and then 100000 make up the 118000 owed, so the invoice is settled by the second
    // payment. Were the PDFs written out of order, the file left would be the part-paid one.
    ASSERT_FALSE(DocumentActions::recordPayment(*m_model, Payment({ 2025, 6, 10 }, 18000, 0, PaymentMethod::upi), id));
    ASSERT_FALSE(DocumentActions::recordPayment(*m_model, Payment({ 2025, 6, 11 }, 100000, 0, PaymentMethod::upi), id));
    // No wait for the worker comes before this: ending the model has to finish the writing by
    // itself.
    m_model.reset();

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(u"PAID"_s));
}
