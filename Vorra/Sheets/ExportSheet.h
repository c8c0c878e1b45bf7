#pragma once

#include "SheetDialog.h"

#include "Money/Day.h"

#include <QFuture>

class PopUpPicker;
class QProgressBar;
class SegmentPicker;
class ThemedLabel;

// The step before the year-end bundle: the financial year and the income basis, what the bundle
// will hold for that year, and the export itself. While the model writes the bundle on its worker,
// the sheet shows how far it has come and closes when it is done; Escape closes it earlier and the
// bundle is still written, announced by the model.
class ExportSheet : public SheetDialog {
    Q_OBJECT
public:
    ExportSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    const FinancialYear& year() const { return m_fy; }

protected:
    void refresh() override;

private:
    void build();
    QWidget* contents();
    void chooseYear();
    void exportBundle();
    // Shows the bundle being written in place of the buttons, until it is done.
    void follow(QFuture<void> run);

    FinancialYear m_fy;
    QList<FinancialYear> m_years;

    PopUpPicker* m_yearPicker = nullptr;
    ThemedLabel* m_documents = nullptr;
    ThemedLabel* m_expenses = nullptr;
    ThemedLabel* m_receipts = nullptr;
    ThemedLabel* m_summaries = nullptr;
    SegmentPicker* m_basis = nullptr;
    QWidget* m_buttons = nullptr;
    QWidget* m_progress = nullptr;
    ThemedLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
};
