// One pass of the screenshot series: the scenes photographed in the main window, over the sample
// books, over empty books and at the window's minimum size. The sheets, settings tabs and sample
// PDFs that end the pass are in SnapshotSheets.cpp.
#include "SnapshotScenes.h"
#include "Snapshotter.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "AppModel/Toast.h"
#include "Theme/Theme.h"

#include "Books/DocumentStatus.h"
#include "Fixtures/SampleReceipts.h"
#include "Reports/Reports.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The size of the content, not of the whole window, for scenes 01 to 34; the later ones use the
// minimum size.
constexpr QSize kFullSize { 1320, 820 };

} // namespace

namespace SnapshotScenes {

// The first match in the order of the books, so the same books give the same document in both
// passes. Without a match the result is empty, and a scene that passes it on selects nothing.
std::optional<QUuid> doc(const AppModel& model, const std::function<bool(const Document&)>& test)
{
    for (const Document& document : OpenBooks::of(model).lib().documents) {
        if (test(document))
            return document.id;
    }
    return std::nullopt;
}

// The vendor must match exactly, case included; of several expenses from one vendor the first is
// taken.
std::optional<QUuid> exp(const AppModel& model, const QString& vendor)
{
    for (const Expense& expense : OpenBooks::of(model).lib().expenses) {
        if (expense.vendor == vendor)
            return expense.id;
    }
    return std::nullopt;
}

void setWindowSize(QSize size, bool centre)
{
    QWidget* window = Snapshotter::mainWindow();
    if (!window)
        return;
    // The size is that of the content under the menu bar.
    const auto* main = qobject_cast<QMainWindow*>(window);
    const QWidget* content = main ? main->centralWidget() : nullptr;
    // What the window has beyond its content. With a menu bar 30 pixels high, asking for 1320 by
    // 820 makes the window 1320 by 850. A window without a central widget takes the size as given.
    const QSize around = content ? window->size() - content->size() : QSize(0, 0);
    window->resize(size + around);
    // Moved after the resize, since the centre is worked out from the window's new size.
    if (centre) {
        if (QScreen* screen = window->screen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

} // namespace SnapshotScenes

// The scenes depend on their order: 03 sets just the expense and counts on 02 having opened the
// expenses screen. This holds when a filter leaves scenes out, because shot() runs the set-up
// before it asks whether the picture is wanted. A scene moved or removed can therefore change the
// ones after it.
void Snapshotter::screens(AppModel& model, const QString& out, const QString& suffix, const QString& work)
{
    using namespace SnapshotScenes;
    const auto take = [&](const QString& scene, double wait, const std::function<void()>& setUp) {
        shot(scene, wait, setUp, out, suffix);
    };
    const auto firstExpense = [&](const std::function<bool(const Expense&)>& test) -> std::optional<QUuid> {
        for (const Expense& expense : OpenBooks::of(model).lib().expenses) {
            if (test(expense))
                return expense.id;
        }
        return std::nullopt;
    };

    setWindowSize(kFullSize, true);
    ScreenState::of(model).setSheet(std::nullopt);
    OpenBooks::of(model).setIsSample(false);
    // A copy, not a reference: the model goes on to load empty books, and this is what is put back
    // afterwards.
    const Library saved = OpenBooks::of(model).lib();

    take(u"01-vorra"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::vorra); });
    take(u"02-expenses-receipt"_s, 1.2, [&] {
        ScreenState::of(model).setExpenseFilter(ExpenseFilter::all);
        Selection::of(model).setSelectedExpense(exp(model, Fixtures::cafeVendor.toString()));
        ScreenState::of(model).setScreen(Screen::expenses);
    });
    take(u"03-expense-gst-igst"_s, 1.2,
        [&] { Selection::of(model).setSelectedExpense(exp(model, Fixtures::hardwareVendor.toString())); });
    take(u"04-expense-usd"_s, 0.8, [&] {
        Selection::of(model).setSelectedExpense(
            firstExpense([](const Expense& expense) { return expense.currency == u"USD"_s; }));
    });
    take(u"05-expense-mileage"_s, 0.8, [&] {
        Selection::of(model).setSelectedExpense(
            firstExpense([](const Expense& expense) { return expense.kind == ExpenseKind::mileage; }));
    });
    take(u"06-expenses-billable"_s, 0.8, [&] {
        ScreenState::of(model).setExpenseFilter(ExpenseFilter::billable);
        Selection::of(model).setSelectedExpense(exp(model, Fixtures::airlineVendor.toString()));
    });
    // Undoes the filter of scene 06, which would otherwise still be set when scene 24 returns to
    // the expenses.
    ScreenState::of(model).setExpenseFilter(ExpenseFilter::all);

    // Scenes 07 to 13 have the preview on and wait 1.4 seconds before the picture; 14 turns it off
    // and waits 0.8.
    take(u"07-invoice-issued"_s, 1.4, [&] {
        ScreenState::of(model).setDocKind(DocKind::invoice);
        ScreenState::of(model).setDocFilter(DocFilter::all);
        ScreenState::of(model).setShowPreview(true);
        Selection::of(model).setSelectedDoc(doc(model, [&](const Document& d) {
            // Four conditions at once: a fully paid invoice has a balance of 0 and is passed over,
            // as is a draft or one for another kind of supply.
            return d.kind == DocKind::invoice && d.state == DocState::issued && d.supply == SupplyType::intraState
                && balance(OpenBooks::of(model).lib(), d) > 0;
        }));
        ScreenState::of(model).setScreen(Screen::invoices);
    });
    // Shared by scenes 08, 14 and 41, so that the three show the same draft.
    const auto draftInvoice
        = [](const Document& d) { return d.kind == DocKind::invoice && d.state == DocState::draft; };
    take(u"08-invoice-draft"_s, 1.4, [&] { Selection::of(model).setSelectedDoc(doc(model, draftInvoice)); });
    take(u"09-invoice-export-usd"_s, 1.4, [&] {
        Selection::of(model).setSelectedDoc(
            doc(model, [](const Document& d) { return d.currency == u"USD"_s && d.kind == DocKind::invoice; }));
    });
    take(u"10-invoice-overdue"_s, 1.4, [&] {
        ScreenState::of(model).setDocFilter(DocFilter::overdue);
        const QList<Document> overdue = Reports(OpenBooks::of(model).lib(), Day::today()).overdue();
        // first() must not be called on an empty list; with nothing overdue the selection is
        // cleared instead.
        Selection::of(model).setSelectedDoc(
            overdue.isEmpty() ? std::nullopt : std::optional<QUuid>(overdue.first().id));
    });
    take(u"11-invoice-paid-tds"_s, 1.4, [&] {
        ScreenState::of(model).setDocFilter(DocFilter::paid);
        Selection::of(model).setSelectedDoc(doc(model, [](const Document& d) {
            // One payment with tax deducted is enough: an invoice with payments whose tds is 0 and
            // 500 is chosen, one with 0 and 0 is not.
            return std::any_of(d.payments.begin(), d.payments.end(), [](const Payment& p) { return p.tds > 0; });
        }));
    });
    take(u"12-estimates"_s, 1.4, [&] {
        ScreenState::of(model).setDocKind(DocKind::estimate);
        ScreenState::of(model).setDocFilter(DocFilter::all);
        Selection::of(model).setSelectedDoc(
            doc(model, [](const Document& d) { return d.kind == DocKind::estimate && !d.linkedID; }));
    });
    take(u"13-credit-note"_s, 1.4, [&] {
        ScreenState::of(model).setDocKind(DocKind::creditNote);
        Selection::of(model).setSelectedDoc(
            doc(model, [](const Document& d) { return d.kind == DocKind::creditNote; }));
    });
    take(u"14-invoice-no-preview"_s, 0.8, [&] {
        ScreenState::of(model).setDocKind(DocKind::invoice);
        ScreenState::of(model).setDocFilter(DocFilter::all);
        ScreenState::of(model).setShowPreview(false);
        Selection::of(model).setSelectedDoc(doc(model, draftInvoice));
    });
    // Scene 14 turned the preview off, and scene 41 shows an invoice without setting it again.
    ScreenState::of(model).setShowPreview(true);

    take(u"15-clients"_s, 0.8, [&] {
        const QList<Client>& clients = OpenBooks::of(model).lib().clients;
        Selection::of(model).setSelectedClient(
            clients.isEmpty() ? std::nullopt : std::optional<QUuid>(clients.first().id));
        ScreenState::of(model).setScreen(Screen::clients);
    });
    take(u"16-client-foreign"_s, 0.8, [&] {
        // Stays empty when no client is foreign, and the selection is then cleared rather than
        // left on the client of scene 15.
        std::optional<QUuid> foreign;
        for (const Client& client : OpenBooks::of(model).lib().clients) {
            if (client.isForeign()) {
                foreign = client.id;
                break;
            }
        }
        Selection::of(model).setSelectedClient(foreign);
    });
    take(u"17-bank"_s, 0.8, [&] {
        ScreenState::of(model).setBankFilter(BankFilter::toMatch);
        ScreenState::of(model).setScreen(Screen::bank);
    });
    take(u"18-bank-matched"_s, 0.8, [&] { ScreenState::of(model).setBankFilter(BankFilter::matched); });
    take(u"19-report-pnl"_s, 0.8, [&] {
        ScreenState::of(model).setReportTab(ReportTab::profitAndLoss);
        ScreenState::of(model).setScreen(Screen::reports);
    });
    take(u"20-report-spending"_s, 0.8, [&] { ScreenState::of(model).setReportTab(ReportTab::spending); });
    take(u"21-report-gst"_s, 0.8, [&] { ScreenState::of(model).setReportTab(ReportTab::tax); });
    take(u"22-report-owed"_s, 0.8, [&] { ScreenState::of(model).setReportTab(ReportTab::owedToYou); });
    take(u"23-report-billable"_s, 0.8, [&] { ScreenState::of(model).setReportTab(ReportTab::billable); });
    take(u"24-drop-veil"_s, 0.8, [&] {
        ScreenState::of(model).setScreen(Screen::expenses);
        ScreenState::of(model).setDropTargeted(true);
    });
    // Set back here, or the veil would still be up in the toast scene and those after it.
    ScreenState::of(model).setDropTargeted(false);
    take(u"25-toast"_s, 0.8, [&] {
        ScreenState::of(model).setScreen(Screen::vorra);
        // Shown within the set-up because shot() dismisses any toast just before calling it. The
        // amount and date are fixed text, not read from the books.
        Toast::of(model).show(
            u"Read "_s + Fixtures::cafeVendor.toString() + u" · ₹640.00 · 14 Oct"_s, u"doc.text.viewfinder"_s);
    });

    // The suffix gives each pass a folder of its own, Empty-light or Empty-dark, inside the work
    // folder that is removed at the end.
    model.load(QDir(work).filePath(u"Empty-"_s + suffix));
    ScreenState::of(model).setSheet(std::nullopt);
    take(u"30-empty-vorra"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::vorra); });
    take(u"31-empty-expenses"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::expenses); });
    take(u"32-empty-invoices"_s, 0.8, [&] {
        ScreenState::of(model).setDocKind(DocKind::invoice);
        ScreenState::of(model).setScreen(Screen::invoices);
    });
    take(u"33-empty-bank"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::bank); });
    take(u"34-empty-reports"_s, 0.8, [&] {
        // Set outright, since scene 23 had chosen the billable tab.
        ScreenState::of(model).setReportTab(ReportTab::profitAndLoss);
        ScreenState::of(model).setScreen(Screen::reports);
    });

    // The way back to the sample library leads through the folder now open: from Empty-light up to
    // the work folder, then down to Library, where runPasses() saved the books.
    QDir sampleFolder(OpenBooks::of(model).store().folder());
    sampleFolder.cdUp();
    model.load(sampleFolder.filePath(u"Library"_s));
    // Brings back the books as they stood before the first scene, whatever the library on disk
    // holds by now.
    OpenBooks::of(model).setLib(saved);
    // Not centred, so the window is resized without being moved.
    setWindowSize(Theme::minWindow, false);
    take(u"40-min-vorra"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::vorra); });
    take(u"41-min-invoice-draft"_s, 1.4, [&] {
        ScreenState::of(model).setDocKind(DocKind::invoice);
        ScreenState::of(model).setDocFilter(DocFilter::all);
        Selection::of(model).setSelectedDoc(doc(model, draftInvoice));
        ScreenState::of(model).setScreen(Screen::invoices);
    });
    take(u"42-min-expense"_s, 1.2, [&] {
        Selection::of(model).setSelectedExpense(exp(model, Fixtures::hardwareVendor.toString()));
        ScreenState::of(model).setScreen(Screen::expenses);
    });
    take(u"43-min-gst"_s, 0.8, [&] {
        ScreenState::of(model).setReportTab(ReportTab::tax);
        ScreenState::of(model).setScreen(Screen::reports);
    });
    take(u"44-min-bank"_s, 0.8, [&] { ScreenState::of(model).setScreen(Screen::bank); });

    // Comes last, with the window still at its minimum size; the next pass begins by setting the
    // full size again.
    SnapshotScenes::sheetsTabsAndPDFs(model, out, suffix);
}
