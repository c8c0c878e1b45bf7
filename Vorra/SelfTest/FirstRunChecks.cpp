// The first group: what a first run looks like, the test business, the first client with a draft
// invoice, and the receipt files the intake reads next.
#include "AppModel/OpenBooks.h"
#include "SelfTest.h"
#include "SelfTestRun.h"

#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/SettingsActions.h"
#include "Fixtures/SampleBooks.h"
#include "Fixtures/TestReceipts.h"
#include "PDFCanvas/ImageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Replaces whatever the file held. If it can't be opened nothing is written and nothing is
// reported here; the QFile closes itself on return, so the data is on disk for the next reader.
void writeData(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// Draws the receipt first and leaves no file behind when there is no image. Exceptions from the
// PNG writer stop here, so one failed fixture does not end the run.
void writeImage(const QString& path, const Fixtures::ReceiptSpec& receipt)
{
    const std::optional<QImage> image = Fixtures::receiptImage(receipt);
    if (!image)
        return;
    try {
        ImageFile::writePNG(*image, path);
    } catch (...) {
        // A file that cannot be written is missed by the intake's checks.
    }
}

} // namespace

// Expects an empty library that has not been onboarded. The client id, draft id and fixture paths
// it stores in run are what later groups build on.
void SelfTestGroups::firstRun(SelfTestRun& run)
{
    AppModel& model = run.model;
    SelfTest::check(u"empty library loads without error"_s,
        !OpenBooks::of(model).loadError() && OpenBooks::of(model).lib().expenses.isEmpty());
    // Has to be checked before finishOnboarding, the step that ends this state.
    SelfTest::check(u"first run is not onboarded yet"_s, !OpenBooks::of(model).lib().onboarded);

    SettingsActions::finishOnboarding(model, [](Business& business) { business = Fixtures::business(); });
    SelfTest::check(
        u"library saved to its folder"_s, QFileInfo(QDir(run.scratch).filePath(u"Library/vorra.json"_s)).isFile());

    Client client(u"Monsoon Tea Co."_s);
    client.stateCode = u"27"_s;
    client.taxID = Fixtures::monsoonGSTIN();
    client.email = u"accounts@monsoontea.example"_s;
    client.contact = u"Tara Menon"_s;
    // The locally built client takes over the id of the record newClient just made, so update is
    // aimed at that record and not at an unknown one.
    client.id = ClientActions::newClient(model).id;
    run.firstClient = client.id;
    ClientActions::update(model, client);

    const Document draft = DocumentActions::newDocument(model, DocKind::invoice, client.id);
    run.retainerDraft = draft.id;
    if (std::optional<Document> stored = run.document(draft.id)) {
        // Quantity is in thousandths, price in minor units and tax in hundredths of a percent: 1 ×
        // 75,000.00 at 18%.
        stored->lines = { Line(u"Retainer"_s, 1000, 7'500'000, 1800) };
        DocumentActions::update(model, *stored);
    }

    const QDir fixtures(run.fixtures);
    const QString cafe = fixtures.filePath(SelfTestNames::cafeVendor().toLower() + u" receipt.png"_s);
    // Mixes Devanagari, spaces and an emoji with a variation selector, to take a non-ASCII file
    // name through the whole intake.
    const QString hardware
        = fixtures.filePath(u"रसीद "_s + SelfTestNames::hardwareVendor().toLower() + u" \u2615\uFE0F.png"_s);
    const QString dollarPDF = fixtures.filePath(u"cirrovale.pdf"_s);
    const QString mail = fixtures.filePath(u"receipt.eml"_s);
    const QString broken = fixtures.filePath(u"broken.jpg"_s);
    const QString notes = fixtures.filePath(u"notes.txt"_s);
    writeImage(cafe, Fixtures::cafeReceipt());
    writeImage(hardware, Fixtures::hardwareReceipt());
    writeData(dollarPDF, Fixtures::receiptPDF(Fixtures::usdReceipt()));
    // Wraps the same dollar receipt in a mail, so the intake should end with two dollar expenses,
    // one from the PDF and one from the mail.
    writeData(mail, Fixtures::receiptEML(Fixtures::receiptPDF(Fixtures::usdReceipt()), SelfTestNames::mailSender()));
    writeData(broken, "not an image");
    writeData(notes, "hello");
    // The order matters: expenseEditing attaches entry 0, the cafe receipt, and receiptIntake
    // checks that the first four files still exist.
    run.fixtureFiles = { cafe, hardware, dollarPDF, mail, broken, notes };
}
