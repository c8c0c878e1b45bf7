/*
 * Lets the user pick a year and an income basis, shows what that year's export holds, and turns
 * into a progress display once the export runs. The year is the sheet's own m_fy, which starts as
 * the reports' year, while the basis is kept in ScreenState, so choosing it here changes the
 * shared setting. refresh() works out the year list and the counts from the books. exportBundle()
 * starts the run, and follow() swaps the buttons for the progress bar and accepts the dialog when
 * the future is done.
 */
#include "ExportSheet.h"

#include "AppModel/AppModel.h"
#include "AppModel/Exports.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/WhenDone.h"
#include "ExportContents.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Pieces/Leader.h"
#include "Pieces/Slip.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"
#include "Views/Row.h"
#include "Views/ScreenPieces.h"
#include "Views/Stacks.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kExportWidth = 500;
constexpr int kExportLabelWidth = 60;
constexpr int kYearWidth = 140;
constexpr int kLeaderDots = 7; // how far below its top the leader draws its dots

// One line of the contents: the label, a dotted leader, the value, on one baseline.
QHBoxLayout* contentsLine(const QString& label, ThemedLabel* value)
{
    auto* name = new ThemedLabel(label, Theme::Typo::body(), Theme::ink);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int baseline = QFontMetrics(Theme::Typo::body()).ascent();
    // The labels use different fonts, so the value is moved down by the difference of their
    // ascents: with 14 for the body font and 11 for the small one, a top margin of 3 puts both on
    // one baseline.
    value->setContentsMargins(0, baseline - QFontMetrics(Theme::Typo::small()).ascent(), 0, 0);
    auto* leader = new Leader;
    leader->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* leaderBox = new QVBoxLayout;
    // The leader's top sits kLeaderDots above the baseline, so its dots land on it: an ascent of
    // 14 gives a margin of 7, and 7 more down to the dots.
    leaderBox->setContentsMargins(0, baseline - kLeaderDots, 0, 0);
    leaderBox->addWidget(leader);
    leaderBox->addStretch(1);
    // Only the leader stretches, which pushes the value to the right edge whatever the label's
    // length.
    line->addLayout(leaderBox, 1);
    line->addWidget(value, 0, Qt::AlignTop);
    return line;
}

ThemedLabel* valueLabel(const QString& name)
{
    auto* label = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2);
    label->setObjectName(name);
    return label;
}

} // namespace

ExportSheet::ExportSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kExportWidth, u"Year-end bundle"_s,
        u"Everything your accountant asks for, in one folder and a .zip."_s, parent)
    , m_fy(ScreenState::of(model).reportFY())
{
    build();
    refreshNow();
}

void ExportSheet::build()
{
    QVBoxLayout* column = SheetParts::column(12);

    m_yearPicker = new PopUpPicker(kYearWidth);
    m_yearPicker->setObjectName(u"year"_s);
    m_yearPicker->setFixedWidth(kYearWidth);
    // activated comes from the user's choice alone, so setCurrentIndex() in refresh() does not
    // lead back into chooseYear().
    connect(m_yearPicker, &QComboBox::activated, this, &ExportSheet::chooseYear);
    column->addWidget(new Row(u"Year"_s, kExportLabelWidth, m_yearPicker));
    column->addWidget(contents());

    m_basis = new SegmentPicker;
    m_basis->setObjectName(u"basis"_s);
    m_basis->setAccessibleName(u"Income"_s);
    QStringList titles;
    // The segments stand in the order of allCases, because the handlers below turn an index into a
    // basis, and a basis into an index, by that same order.
    for (IncomeBasis basis : allCases<IncomeBasis>())
        titles.append(title(basis));
    m_basis->setItems(titles);
    connect(m_basis, &SegmentPicker::selectionChosen, this,
        [this](int index) { ScreenState::of(model()).setReportBasis(allCases<IncomeBasis>().value(index)); });
    // Follows the shared basis wherever it is set from; the call after this one sets the selection
    // for the opening, before there has been a change.
    connect(&ScreenState::of(model()), &ScreenState::reportBasisChanged, this, [this] {
        m_basis->setSelection(int(allCases<IncomeBasis>().indexOf(ScreenState::of(model()).reportBasis())));
    });
    m_basis->setSelection(int(allCases<IncomeBasis>().indexOf(ScreenState::of(model()).reportBasis())));
    column->addWidget(sideBySide(8, { new ThemedLabel(u"Income"_s, Theme::Typo::body(), Theme::ink), m_basis }));
    frame()->addItem(column);

    VorraButton* exportButton = makePrimaryButton(escapeMnemonic(u"Choose Folder & Export…"_s));
    connect(exportButton, &QAbstractButton::clicked, this, &ExportSheet::exportBundle);
    // The row of buttons gets a widget around it because a layout can't be hidden, and follow()
    // hides the whole row at once.
    m_buttons = new QWidget;
    m_buttons->setLayout(buttonRow({ makeCancelButton(), exportButton }));
    frame()->addItem(m_buttons);

    m_progress = new QWidget;
    m_progress->setObjectName(u"progress"_s);
    m_progressText = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2);
    m_progressBar = new QProgressBar;
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    // A range of 0 to 0 makes the bar show a busy state, which lasts until the first progress
    // report with a positive total.
    m_progressBar->setRange(0, 0);
    auto* progressColumn = SheetParts::column(6);
    progressColumn->setContentsMargins(0, 4, 0, 4);
    progressColumn->addWidget(m_progressText);
    progressColumn->addWidget(m_progressBar);
    m_progress->setLayout(progressColumn);
    m_progress->hide();
    frame()->addItem(m_progress);
    connect(&model().exports(), &Exports::progress, this, [this](qint64 done, qint64 total) {
        if (total <= 0)
            return;
        m_progressBar->setRange(0, 1000);
        // Progress is shown in thousandths, so 3 of 8 gives 375, and the value fits the bar's int
        // even where the qint64 counts would not.
        m_progressBar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    });
}

QWidget* ExportSheet::contents()
{
    auto* slip = new Slip(Slip::Edge::torn);
    slip->setObjectName(u"contents"_s);
    slip->contentLayout()->setSpacing(5);
    m_documents = valueLabel(u"documents"_s);
    m_expenses = valueLabel(u"expenses"_s);
    m_receipts = valueLabel(u"receipts"_s);
    m_summaries = valueLabel(u"summaries"_s);
    slip->contentLayout()->addLayout(contentsLine(u"Invoices & credit notes"_s, m_documents));
    slip->contentLayout()->addLayout(contentsLine(u"Expenses"_s, m_expenses));
    slip->contentLayout()->addLayout(contentsLine(u"Receipts"_s, m_receipts));
    slip->contentLayout()->addLayout(contentsLine(u"CSV"_s,
        new ThemedLabel(u"invoices, lines, payments, expenses, clients"_s, Theme::Typo::small(), Theme::ink2)));
    slip->contentLayout()->addLayout(contentsLine(u"Summaries"_s, m_summaries));
    return slip;
}

void ExportSheet::refresh()
{
    const Library& lib = OpenBooks::of(model()).lib();
    const QList<FinancialYear> years = ExportContents::years(lib, Day::today());
    // The picker is refilled only when the years differ, so a refresh after some other change
    // leaves its entries alone.
    if (years != m_years) {
        m_years = years;
        m_yearPicker->clear();
        for (const FinancialYear& year : years)
            m_yearPicker->addTagged(year.label(), year.label());
    }
    // A year not in the list (the start month changed since) shows no entry, and is still the one counted.
    m_yearPicker->setCurrentIndex(int(m_years.indexOf(m_fy)));

    const ExportContents::Counts counts = ExportContents::count(lib, m_fy);
    m_documents->setTextIfChanged(ScreenPieces::counted(counts.documentPDFs, u"PDF"_s));
    m_expenses->setTextIfChanged(ScreenPieces::counted(counts.expenseRows, u"row"_s));
    m_receipts->setTextIfChanged(
        ScreenPieces::counted(counts.receiptFiles, u"file"_s) + u", renamed by date and vendor"_s);
    m_summaries->setTextIfChanged(ExportContents::summaries(lib.business));
}

void ExportSheet::chooseYear()
{
    const int index = m_yearPicker->currentIndex();
    // The index is used on m_years, which refresh() fills in the same order as the picker; with no
    // entry selected it is -1 and the year stays as it was.
    if (index < 0 || index >= m_years.size())
        return;
    m_fy = m_years[index];
    refreshNow();
}

void ExportSheet::exportBundle()
{
    if (m_progress->isVisible())
        return; // already writing
    // The folder is asked over the sheet; a bundle already being written is followed instead.
    QFuture<void> run = model().exports().exportYear(m_fy, ScreenState::of(model()).reportBasis());
    if (run.isFinished()) {
        accept(); // no folder chosen, or nothing left to wait for
        return;
    }
    follow(std::move(run));
}

void ExportSheet::follow(QFuture<void> run)
{
    m_progressText->setText(u"Writing the "_s + m_fy.label() + u" bundle…"_s);
    m_buttons->hide();
    m_progress->show();
    m_yearPicker->setEnabled(false); // the bundle being written keeps its year and basis
    m_basis->setEnabled(false);
    // Disabled as well as hidden, since click() on a button that is merely hidden still emits
    // clicked, while on a disabled one it does nothing.
    primaryButton()->setEnabled(false);
    fitHeight();
    whenDone(run, this, [this] { accept(); });
}
