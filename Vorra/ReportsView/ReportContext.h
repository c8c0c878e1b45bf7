#pragma once

#include "TaxPeriod.h"

#include "Money/Day.h"
#include "Reports/IncomeBasis.h"

#include <QWidget>

class AppModel;
struct Library;
struct Reports;

// What a report tab is drawn from: the model's books and their revision, today, the report
// choices of the model and the screen, and the calculator over those books.
struct ReportContext {
    const Library& lib;
    quint64 revision = 0;
    Day today;
    FinancialYear year;
    IncomeBasis basis = IncomeBasis::accrual;
    Period taxPeriod;
    const Reports& reports;
};

// A tab of the reports screen. It keeps what it last worked out under the choices it was worked
// out for, so that drawing it again after a change elsewhere costs nothing.
class ReportTabView : public QWidget {
    Q_OBJECT
public:
    ReportTabView(AppModel& model, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_model(model)
    {
    }

    virtual void refresh(const ReportContext& context) = 0;

protected:
    AppModel& m_model;
};
