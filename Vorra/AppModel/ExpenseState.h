#pragma once

#include "AppModel.h"
#include "ExpenseList.h"

// What the expense and receipt actions keep between calls.
struct ExpenseState {
    // The expense list, with its order and searched texts, kept per state of the books.
    ExpenseList list;

    // The id of the first expense of the list as the model shows it now, found without making the
    // whole list.
    static std::optional<QUuid> firstListed(AppModel& model)
    {
        const ScreenState& screens = model.screenState();
        return model.m_expenses->list.first(
            model.books().lib(), model.books().revision(), screens.expenseFilter(), screens.expenseSearch());
    }

    // The receipt reads move the model's count of files being read as each starts and ends.
    static void addScanning(AppModel& model, int delta)
    {
        ScreenState& screens = model.screenState();
        screens.setScanning(screens.scanning() + delta);
    }
};
