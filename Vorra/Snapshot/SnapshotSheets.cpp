// The end of a screenshot pass: the seven sheets and five settings tabs drawn on their own, and in
// the light pass five sample documents as PDF.
#include "SnapshotScenes.h"
#include "Snapshotter.h"

#include "AppModel/AppModel.h"
#include "RootView/SheetHost.h"
#include "SettingsView/SettingsForm.h"
#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"

#include "Books/DocumentStatus.h"
#include "InvoicePDF/InvoicePDF.h"
#include "PDFCanvas/ImageFile.h"
#include "Reports/Reports.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSettingsWidth = 600;

QHash<QString, Snapshotter::SettingsTabFactory>& settingsTabs()
{
    static QHash<QString, Snapshotter::SettingsTabFactory> table;
    return table;
}

// A settings tab in the width the settings window gives it; its height is its own, the whole of
// its content rather than the window's page with a scroll bar.
QWidget* framedTab(QWidget* tab)
{
    if (auto* page = qobject_cast<SettingsPage*>(tab))
        page->fitContent();
    auto* frame = new QWidget;
    frame->setFixedWidth(kSettingsWidth);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tab, 0, Qt::AlignHCenter);
    return frame;
}

QWidget* tabPlaceholder(const QString& title)
{
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(24, 22, 24, 22);
    column->addWidget(new ThemedLabel(title, Theme::Typo::heading(), Theme::ink));
    column->addWidget(
        new ThemedLabel(u"This part of the settings is not in this build yet."_s, Theme::Typo::body(), Theme::ink2));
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

void Snapshotter::registerSettingsTab(const QString& scene, SettingsTabFactory factory)
{
    settingsTabs().insert(scene, std::move(factory));
}

QWidget* Snapshotter::makeSettingsTab(AppModel& model, const QString& scene)
{
    static const QHash<QString, QString> titles = {
        { u"60-settings-business"_s, u"Business"_s },
        { u"61-settings-tax"_s, u"Tax"_s },
        { u"62-settings-invoices"_s, u"Invoices"_s },
        { u"63-settings-expenses"_s, u"Expenses"_s },
        { u"64-settings-library"_s, u"Library"_s },
    };
    const SettingsTabFactory factory = settingsTabs().value(scene);
    QWidget* tab = factory ? factory(model) : nullptr;
    return framedTab(tab ? tab : tabPlaceholder(titles.value(scene, scene)));
}

void SnapshotScenes::sheetsTabsAndPDFs(AppModel& model, const QString& out, const QString& suffix)
{
    setWindowSize({ 1320, 820 }, false);
    const Day today = Day::today();
    const std::optional<QUuid> inv = doc(model, [&](const Document& d) {
        return d.kind == DocKind::invoice && d.state == DocState::issued && balance(model.lib(), d) > 0
            && d.currency == u"INR"_s;
    });
    const QList<Document> overdue = Reports(model.lib(), today).overdue();
    const std::optional<QUuid> due = overdue.isEmpty() ? inv : std::optional<QUuid>(overdue.first().id);

    registerStandardSheets();
    Snapshotter::registerStandardSettingsTabs();
    const auto sheet = [&](const Sheet& what, const QString& scene) {
        if (!Snapshotter::wanted(scene))
            return;
        Snapshotter::render(SheetHost::make(model, what, nullptr), scene, suffix, out);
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

    for (const QString& scene : { u"60-settings-business"_s, u"61-settings-tax"_s, u"62-settings-invoices"_s,
             u"63-settings-expenses"_s, u"64-settings-library"_s }) {
        if (Snapshotter::wanted(scene))
            Snapshotter::render(Snapshotter::makeSettingsTab(model, scene), scene, suffix, out);
    }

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
        const std::optional<Document> document = model.lib().document(id);
        if (!document)
            continue;
        std::optional<QImage> logo;
        if (const std::optional<QString>& file = model.lib().business.logoFile)
            logo = ImageFile::load(QDir(model.store().folder()).filePath(*file));
        try {
            writePDF(QDir(out).filePath(name + u".pdf"_s), InvoicePDF::render(*document, model.lib(), logo, today));
        } catch (...) {
            // A document that cannot be drawn is left out; the others follow.
        }
    }
}
