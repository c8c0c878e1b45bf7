#pragma once

#include "AppModel/Screen.h"

#include <QList>
#include <QString>

class AppModel;
class ReportTabView;

// The tabs of the reports screen, one row each in the order of its segments: a new report is one
// more row here (and a value of ReportTab).
struct ReportTabRow {
    ReportTab id;
    QString title;
    ReportTabView* (*make)(AppModel& model);
};

const QList<ReportTabRow>& reportTabs();
