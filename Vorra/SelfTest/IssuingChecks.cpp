// The fifth group: the first invoice issued, archived, saved as a PDF and e-mailed twice.
#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/PDFArchive.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

// Takes the draft in run.firstInvoice through its steps in order. The invoice is read again after
// each step that changes it, because a copy held from before would still show the old number,
// state or sent date.
void SelfTestGroups::issuing(SelfTestRun& run)
{
    AppModel& model = run.model;
    const std::optional<QUuid> id = run.firstInvoice;
    if (std::optional<Document> invoice = run.document(id)) {
        // 40 units at 2,500.00 make 10'000'000 minor units before tax. 18% adds 1'800'000, for a
        // total of 11'800'000 that the payment checks build on.
        Line line(u"Product UI design"_s, 40'000, 250'000, 1800);
        line.hsn = u"998314"_s;
        invoice->lines = { line };
        // The line has to be stored before issue, which is given just the id and so can't see this
        // local copy.
        DocumentActions::update(model, *invoice);
        DocumentActions::issue(model, invoice->id);
    }

    std::optional<Document> invoice = run.document(id);
    SelfTest::check(u"issue gives the first number"_s,
        invoice && invoice->number == u"INV/26-27/001"_s && invoice->state == DocState::issued,
        [&] { return invoice ? invoice->displayNumber() : u"none"_s; });

    // Without this wait the check could look for the file before the worker has written it.
    model.pdfArchive().waitForPending(); // the PDFs are written on a worker
    if (invoice) {
        // The archive path is the invoices folder, then the financial year of the issue date, then
        // the PDF's name. It is kept in run because payments reads the same file again once the
        // invoice is paid.
        run.archivePath = QDir(OpenBooks::of(model).store().invoicesFolder())
                              .filePath(OpenBooks::of(model).lib().fy(invoice->issueDate).label() + u'/'
                                  + DocumentActions::pdfName(model, *invoice));
    }
    SelfTest::check(u"issued PDF archived in the library"_s, SelfTestFiles::exists(run.archivePath),
        [&] { return run.archivePath.value_or(u"none"_s); });

    // Stays empty when there is no invoice, which makes the text check below fail.
    QString text;
    if (invoice) {
        DocumentActions::savePDF(model, invoice->id);
        text = SelfTestFiles::pdfText(QDir(run.out).filePath(DocumentActions::pdfName(model, *invoice)));
    }
    const QString name = SelfTestNames::secondClientName();
    // U+FE0F only picks how the character before it is drawn and has no shape of its own, so a
    // trailing one is left out of the text looked for in the PDF.
    const QString nameInPDF = name.endsWith(QChar(0xFE0F)) ? name.chopped(1) : name;
    SelfTest::check(u"saved PDF has number, IGST and the client"_s,
        text.contains(u"INV/26-27/001"_s) && text.contains(u"IGST @ 18%"_s) && text.contains(nameInPDF),
        [&] { return text.left(200); });

    if (id)
        DocumentActions::email(model, *id);
    // Exactly one mail is expected, so no earlier group may send any.
    SelfTest::check(u"email opens a draft with the PDF attached"_s,
        run.mails.size() == 1 && run.mails.first().first.to == SelfTestNames::secondClientEmail()
            && SelfTestFiles::exists(run.mails.first().second));
    invoice = run.document(id);
    // The first mail sets the sent date and leaves the reminder count at 0; it takes the second,
    // below, to raise it to 1.
    SelfTest::check(
        u"first email marks it sent"_s, invoice && invoice->sentOn == run.today && invoice->remindersSent == 0);

    if (id)
        DocumentActions::email(model, *id, Reminder::Tone::firm);
    invoice = run.document(id);
    SelfTest::check(
        u"second email counts as a reminder"_s, invoice && invoice->remindersSent == 1 && run.mails.size() == 2);
}
