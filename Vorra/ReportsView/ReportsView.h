#pragma once

#include "ReportExport.h"
#include "TaxPeriod.h"

#include "AppModel/Screen.h"
#include "Views/ScreenView.h"

#include <QMap>
#include <optional>

class AppModel;
class OwedTab;
class PageHeader;
class PopUpPicker;
class ReportTabView;
class SegmentPicker;
class TaxTab;
class VorraButton;

// The reports screen: a header with the financial-year picker, "Export CSV…" and the way to the
// year-end bundle, the five report tabs, and the chosen tab's report. The tab, the year and the
// income basis are the model's; the tax tab's period is the screen's own and starts on the quarter
// around today. Each tab keeps what it worked out until the books or its choices change.
class ReportsView : public ScreenView {
    Q_OBJECT
public:
    ReportsView(AppModel& model, QWidget* parent = nullptr);
    ~ReportsView() override;

    // The years the picker offers: every year holding a document or an expense, and today's,
    // newest first.
    static QList<FinancialYear> yearsOf(const Library& library, const Day& today);

    const TaxPeriod& taxChoice() const { return m_tax; }
    Period taxPeriod() const;
    void setTaxScope(int scope);
    void stepTaxPeriod(int direction);

    // What "Export CSV…" saves for the tab in view, and the saving itself through the model.
    ReportExport currentExport() const;
    void exportCurrent();

    // Works out what changed and shows it now (otherwise once per turn of the event loop after a
    // change, and only while the screen is visible).
    void refresh() override;

    TaxTab* tax() const;

private:
    QWidget* headerControls();
    void bind();
    // Entering the screen starts the tax tab again on the quarter around today.
    void screenChanged();
    void showYears(const QList<FinancialYear>& years);

    AppModel& m_model;
    TaxPeriod m_tax;
    bool m_entered = false; // the model's screen is this one

    struct YearsKey {
        quint64 revision;
        Day today;
        bool operator==(const YearsKey&) const = default;
    };
    std::optional<YearsKey> m_yearsKey;
    QList<FinancialYear> m_yearList;

    PageHeader* m_header = nullptr;
    PopUpPicker* m_years = nullptr;
    SegmentPicker* m_tabs = nullptr;
    QMap<ReportTab, ReportTabView*> m_tabViews;
};
