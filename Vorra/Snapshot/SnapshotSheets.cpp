// The end of a screenshot pass: the seven sheets and six settings tabs drawn on their own, and in
// the light pass five sample documents as PDF.
#include "SnapshotScenes.h"
#include "Snapshotter.h"

#include "AppModel/OpenBooks.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsPages.h"
#include "SettingsView/UpdateSettingsView.h"

#include "Books/DocumentStatus.h"
#include "InvoicePDF/InvoicePDF.h"
#include "PDFCanvas/ImageFile.h"
#include "Reports/Reports.h"

#include "Updater/Updater.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSettingsWidth = 600;

// A settings tab in the width the settings window gives it; its height is its own, the whole of
// its content rather than the window's page with a scroll bar.
QWidget* framedTab(SettingsPage* tab)
{
    tab->fitContent();
    auto* frame = new QWidget;
    frame->setFixedWidth(kSettingsWidth);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tab, 0, Qt::AlignHCenter);
    return frame;
}

// The Updates tab as a build that checks for updates shows it, drawn over an updater of its own
// that is never started, so the picture is the same on every run and nothing is fetched.
SettingsPage* updatesTab()
{
    BundleInfo bundle = BundleInfo::main();
    if (!bundle.feedURL)
        bundle.feedURL = u"https://updates.invalid/feed.json"_s;
    auto* updater = new Updater(bundle);
    auto* tab = new UpdateSettingsView(updater);
    updater->setParent(tab);
    return tab;
}

void writePDF(const QString& path, const QByteArray& data)
{
    if (data.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

} // namespace

void SnapshotScenes::sheetsTabsAndPDFs(AppModel& model, const QString& out, const QString& suffix)
{
    setWindowSize({ 1320, 820 }, false);
    const Day today = Day::today();
    const std::optional<QUuid> inv = doc(model, [&](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::issued && balance(OpenBooks::of(model).lib(), d) > 0
            && d.currency == u"INR"_s;
    });
    const QList<Document> overdue = Reports(OpenBooks::of(model).lib(), today).overdue();
    const std::optional<QUuid> due = overdue.isEmpty() ? inv : std::optional<QUuid>(overdue.first().id);

    const StandardViews views;
    const auto sheet = [&](const Sheet& what, const QString& scene) {
        if (!Snapshotter::wanted(scene))
            return;
        Snapshotter::render(views.sheet(what, model, nullptr), scene, suffix, out);
    };
    if (inv)
        sheet(Sheet::payment(*inv), u"50-sheet-payment"_s);
    if (due)
        sheet(Sheet::reminder(*due), u"51-sheet-reminder"_s);
    if (inv)
        sheet(Sheet::creditNote(*inv), u"52-sheet-credit"_s);
    sheet(Sheet::exportYear(), u"53-sheet-export"_s);
    sheet(Sheet::recurring(), u"54-sheet-recurring"_s);
    sheet(Sheet::rates(), u"55-sheet-rates"_s);
    sheet(Sheet::onboarding(), u"56-sheet-onboarding"_s);

    const auto tab = [&](const QString& scene, const std::function<SettingsPage*()>& make) {
        if (Snapshotter::wanted(scene))
            Snapshotter::render(framedTab(make()), scene, suffix, out);
    };
    tab(u"60-settings-business"_s, [&] { return new BusinessSettings(model); });
    tab(u"61-settings-tax"_s, [&] { return new TaxSettings(model); });
    tab(u"62-settings-invoices"_s, [&] { return new InvoiceSettings(model); });
    tab(u"63-settings-expenses"_s, [&] { return new ExpenseSettings(model); });
    // As a build that checks for updates shows it, like the Updates tab beside it.
    tab(u"64-settings-library"_s, [&] { return new LibrarySettings(model, NetworkUse::updateChecks); });
    tab(u"65-settings-updates"_s, updatesTab);

    if (suffix != u"light"_s || !Snapshotter::wanted(u"70-pdf"_s))
        return;
    const QList<std::pair<QString, std::optional<QUuid>>> pdfs = {
        { u"70-pdf-intra"_s, inv },
        { u"71-pdf-export"_s,
            doc(model, [](const Document& d) { return d.currency == u"USD"_s && d.kind == DocKind::invoice; }) },
        { u"72-pdf-credit"_s, doc(model, [](const Document& d) { return d.kind == DocKind::creditNote; }) },
        { u"73-pdf-estimate"_s, doc(model, [](const Document& d) { return d.kind == DocKind::estimate; }) },
        { u"74-pdf-void"_s, doc(model, [](const Document& d) { return d.state == DocState::void_; }) },
    };
    for (const auto& [name, id] : pdfs) {
        const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
        if (!document)
            continue;
        std::optional<QImage> logo;
        if (const std::optional<QString>& file = OpenBooks::of(model).lib().business.logoFile)
            logo = ImageFile::load(QDir(OpenBooks::of(model).store().folder()).filePath(*file));
        try {
            writePDF(QDir(out).filePath(name + u".pdf"_s),
                InvoicePDF::render(*document, OpenBooks::of(model).lib(), logo, today));
        } catch (...) {
            // A document that cannot be drawn is left out; the others follow.
        }
    }
}
