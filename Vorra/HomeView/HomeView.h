#pragma once

#include "LooseEnds.h"

#include "AppModel/MonthFigures.h"
#include "Reports/MonthRow.h"
#include "Views/ScreenView.h"

class AppModel;
class FirstSteps;
class LatestSlips;
class MonthLedger;
class PageHeader;
class VorraButton;
class WaitingOnCard;
class YearStrip;

// The home screen: one calendar month at a glance (the ledger with its gauge), who owes money,
// the latest slips, the financial year month by month, loose ends and, for empty books, the first
// steps. The month shown is the screen's own; everything else comes from the model's books and is
// worked out again only when the books, the month or the day change.
class HomeView : public ScreenView {
    Q_OBJECT
public:
    HomeView(AppModel& model, QWidget* parent = nullptr);
    ~HomeView() override;

    // The first day of the month shown.
    Day month() const { return m_month; }
    void setMonth(const Day& month);
    void showPreviousMonth();
    void showNextMonth();
    void showThisMonth();

    // Works out what changed and shows it now (it otherwise happens once per turn of the event
    // loop after the model changes, and only while the screen is visible).
    void refresh() override;

private:
    struct Caches;

    QWidget* headerControls();
    void bind();
    // Entering the screen starts again on this month.
    void screenChanged();

    AppModel& m_model;
    Day m_month;
    bool m_entered = false; // the model's screen is this one
    quint64 m_shownLoad = 0; // the load of the books the figures shown are of
    std::unique_ptr<Caches> m_caches;

    PageHeader* m_header = nullptr;
    VorraButton* m_previous = nullptr;
    VorraButton* m_thisMonth = nullptr;
    VorraButton* m_next = nullptr;
    MonthLedger* m_ledger = nullptr;
    WaitingOnCard* m_waiting = nullptr;
    LatestSlips* m_slips = nullptr;
    FirstSteps* m_firstSteps = nullptr;
    YearStrip* m_yearStrip = nullptr;
    LooseEnds* m_looseEnds = nullptr;
};
