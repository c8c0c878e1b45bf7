#pragma once

#include "AppModel.h"
#include "ExpenseList.h"

// What the expense and receipt actions keep between calls.
struct ExpenseState {
    // The expense list, with its order and searched texts, kept per state of the books.
    ExpenseList list;
    // The number of open bank lines of one state of the books.
    std::optional<quint64> openBankRevision;
    qint64 openBankCount = 0;

    // The receipt reads move the model's count of files being read as each starts and ends.
    static void addScanning(AppModel& model, int delta) { model.setScanning(model.m_scanning + delta); }
};
