#pragma once

#include "SheetDialog.h"

class SheetList;
class ThemedLabel;

// Every recurring expense of the books, with how often it repeats, whether it is active, and a way
// to stop it. Each change is written into the books at once; "Done" only closes the sheet.
class RecurringSheet : public SheetDialog {
    Q_OBJECT
public:
    RecurringSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    static constexpr int kMaxListHeight = 440;

protected:
    void refresh() override;

private:
    SheetList* m_list;
    ThemedLabel* m_empty;
};
