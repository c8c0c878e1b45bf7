// The invoices screen on the sample books, drawn in the light and the dark appearance and saved as
// PNG files, for looking at the look: InvoicesGallery <folder>. Each picture is the main window's
// size less the rail: a draft, an issued and a paid invoice, an estimate and a credit note, with
// their previews.

#include "AppModel/AppModel.h"
#include "Books/DocumentStatus.h"
#include "Fixtures/SampleBooks.h"
#include "InvoicesView/DocDetail.h"
#include "InvoicesView/DocPreview.h"
#include "InvoicesView/InvoicesView.h"
#include "Theme/Appearance.h"
#include "Theme/Theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A bare host for the screen that fills itself with the paper colour. The colour is looked up for
// this widget, the same one main forces the light or dark appearance on.
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::color(Theme::paper, this)); }
};

// Takes the first match in the library's own order, with each status worked out as of today. The
// document is returned as a copy, and nullopt means that none fits.
std::optional<Document> find(const Library& library, const std::function<bool(const Document&, DocStatus)>& wanted)
{
    for (const Document& document : library.documents) {
        if (wanted(document, status(library, document, Day::today())))
            return document;
    }
    return std::nullopt;
}

// Keeps handling events for at least the given time instead of sleeping, so that timers, painting
// and finished background work get their turn on this thread.
void settle(int milliseconds = 30)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is made, which picks its platform plugin then. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::setUpApplication();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"invoices-gallery"_s;
    QDir().mkpath(folder);

    QTemporaryDir temp;
    auto scheduler = std::make_shared<ManualScheduler>();
    AppModel model(temp.filePath(u"Library"_s), scheduler);
    model.setLib(Fixtures::demoLibrary(Day::today()));
    // A draft in dollars with a discount and a round-off, for the totals' rarer rows.
    for (const Client& client : model.lib().clients) {
        if (client.currency == u"USD"_s) {
            Document draft = model.newDocument(DocKind::invoice, client.id);
            draft = *model.lib().document(draft.id);
            // The apostrophes only separate digits: 120'00 is the integer 12000 and 45'60 is 4560.
            Line design(u"Landing page design"_s, 1500, 120'00, 0);
            design.discountBP = 1000;
            design.detail = u"Two rounds of changes"_s;
            draft.lines = { design, Line(u"Hosting set-up"_s, 1000, 45'60, 0) };
            model.update(draft);
            // One such draft is enough, and leaving here also keeps the loop from going on over
            // the clients after the library has been changed.
            break;
        }
    }
    const Library& library = model.lib();

    // The name does more than label the file: "nothing" clears the selection and an ending of
    // "-totals" scrolls the editor down, so renaming a scene can change its picture. The two
    // dollar scenes pick the same document, and 1320 - 196 gives the same 1124 width as the
    // others.
    const struct {
        const char* name;
        std::function<bool(const Document&, DocStatus)> wanted;
        QSize size;
    } scenes[] = {
        { "draft",
            [](const Document& d, DocStatus) { return d.kind == DocKind::invoice && d.state == DocState::draft; },
            { 1124, 820 } },
        { "issued",
            [](const Document& d, DocStatus s) {
                return d.kind == DocKind::invoice && (s == DocStatus::sent || s == DocStatus::partial);
            },
            { 1124, 820 } },
        { "overdue",
            [](const Document& d, DocStatus s) { return d.kind == DocKind::invoice && s == DocStatus::overdue; },
            { 1124, 820 } },
        { "paid", [](const Document& d, DocStatus s) { return d.kind == DocKind::invoice && s == DocStatus::paid; },
            { 1124, 820 } },
        { "estimate", [](const Document& d, DocStatus) { return d.kind == DocKind::estimate; }, { 1124, 820 } },
        { "credit", [](const Document& d, DocStatus) { return d.kind == DocKind::creditNote; }, { 1124, 820 } },
        { "dollars", [](const Document& d, DocStatus) { return d.state == DocState::draft && d.currency == u"USD"_s; },
            { 1320 - 196, 820 } },
        { "dollars-totals",
            [](const Document& d, DocStatus) { return d.state == DocState::draft && d.currency == u"USD"_s; },
            { 1320 - 196, 820 } },
        { "nothing", [](const Document&, DocStatus) { return true; }, { 1124, 820 } },
        { "draft-narrow",
            [](const Document& d, DocStatus) { return d.kind == DocKind::invoice && d.state == DocState::draft; },
            { 824, 720 } },
    };
    for (const auto& scene : scenes) {
        const std::optional<Document> document = find(library, scene.wanted);
        // A scene without a match is left out with a warning, and the run goes on to the next.
        if (!document) {
            qWarning("No document for %s", scene.name);
            continue;
        }
        for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
            // The kind follows the document found and the status filter is opened to all, so that
            // the list suits the selection. For "nothing" the document serves only to choose the
            // kind.
            model.setDocKind(document->kind);
            model.setDocFilter(DocFilter::all);
            model.setSelectedDoc(
                QString::fromLatin1(scene.name) == u"nothing"_s ? std::nullopt : std::optional<QUuid>(document->id));
            Window window;
            Theme::forceAppearance(&window, appearance);
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            // Made without a parent: adding it to the layout hands it to the window, which deletes
            // it at the end of this turn. Every picture thus starts from a new screen over the one
            // shared model.
            auto* screen = new InvoicesView(model);
            layout->addWidget(screen);
            window.resize(scene.size);
            window.show();
            settle();
            screen->refreshNow();
            scheduler->advance(0);
            // Pages arrive while events are handled, so this looks again about every 20 ms and
            // gives up after 5 seconds. The picture is then taken with or without them.
            if (DocPreview* preview = screen->detail() ? screen->detail()->preview() : nullptr) {
                QElapsedTimer clock;
                clock.start();
                while (preview->pages().isEmpty() && clock.elapsed() < 5000)
                    settle(20);
            }
            // Done after the window is shown and settled, as the scroll bar's maximum depends on
            // the laid-out content.
            if (QByteArray(scene.name).endsWith("-totals") && screen->detail()) {
                QScrollBar* bar = screen->detail()->editorColumn()->verticalScrollBar();
                bar->setValue(bar->maximum());
            }
            settle();
            // For example, "draft-narrow" in the dark appearance becomes draft-narrow-dark.png in
            // the output folder.
            const QString name = folder + u'/' + QString::fromLatin1(scene.name)
                + (appearance == Theme::Appearance::dark ? u"-dark.png"_s : u"-light.png"_s);
            window.grab().save(name);
            qInfo("%s", qPrintable(name));
        }
    }
    return 0;
}
