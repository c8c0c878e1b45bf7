// The end of a screenshot pass: a sheet of every kind and the six settings tabs drawn on their own,
// and in the light pass five sample documents as PDF.
#include "SnapshotScenes.h"
#include "Snapshotter.h"

#include "AppModel/OpenBooks.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsPages.h"
#include "SettingsView/UpdateSettingsView.h"

#include "Books/DocumentStatus.h"
#include "Books/Expenses.h"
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

// The first issued invoice in rupees that is still owed.
std::optional<QUuid> owedInvoice(const Library& library)
{
    for (const Document& d : library.documents) {
        if (d.kind == DocKind::invoice && d.state == DocState::issued && balance(library, d) > 0
            && d.currency == u"INR"_s)
            return d.id;
    }
    return std::nullopt;
}

} // namespace

std::optional<Sheet> SnapshotScenes::sheetOf(Sheet::Kind kind, const Library& library, const Day& today)
{
    const std::optional<QUuid> owed = owedInvoice(library);
    switch (kind) {
    case Sheet::Kind::payment:
    case Sheet::Kind::creditNote:
        if (owed)
            return Sheet { kind, *owed };
        return std::nullopt;
    case Sheet::Kind::reminder: {
        const QList<Document> overdue = Reports(library, today).overdue();
        if (!overdue.isEmpty())
            return Sheet::reminder(overdue.first().id);
        if (owed)
            return Sheet::reminder(*owed);
        return std::nullopt;
    }
    case Sheet::Kind::rebill:
        for (const Expense& expense : unbilledExpenses(library, std::nullopt)) {
            if (expense.clientID)
                return Sheet::rebill(*expense.clientID);
        }
        return std::nullopt;
    case Sheet::Kind::recurring:
        return Sheet::recurring();
    case Sheet::Kind::exportYear:
        return Sheet::exportYear();
    case Sheet::Kind::onboarding:
        return Sheet::onboarding();
    case Sheet::Kind::rates:
        return Sheet::rates();
    }
    return std::nullopt;
}

void SnapshotScenes::sheetsTabsAndPDFs(AppModel& model, const QString& out, const QString& suffix)
{
    setWindowSize({ 1320, 820 }, false);
    const Day today = Day::today();

    const StandardViews views;
    const QList<Sheet::Kind>& kinds = SheetKinds::all();
    for (qsizetype at = 0; at < kinds.size(); ++at) {
        const QString scene = QString::number(50 + at) + u"-sheet-"_s + SheetKinds::pictureName(kinds.at(at));
        if (!Snapshotter::wanted(scene))
            continue;
        if (const std::optional<Sheet> sheet = sheetOf(kinds.at(at), OpenBooks::of(model).lib(), today))
            Snapshotter::render(views.sheet(*sheet, model, nullptr), scene, suffix, out);
    }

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
        { u"70-pdf-intra"_s, owedInvoice(OpenBooks::of(model).lib()) },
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
