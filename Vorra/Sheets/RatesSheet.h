#pragma once

#include "SheetDialog.h"

#include "Models/Library.h"
#include "Money/Currency.h"

class PopUpPicker;
class SheetList;

// The stored exchange rates, one per foreign currency, typed by hand: edited, added and removed in
// place, each change written into the books at once; a rate just added takes the keyboard. Vorra
// never fetches a rate.
class RatesSheet : public SheetDialog {
    Q_OBJECT
public:
    RatesSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    static constexpr int kMaxListHeight = 420;

    // The currencies of the table that can still be given a rate: neither the home currency nor one
    // with a stored rate (codes compared exactly), in table order.
    static QList<Currency> available(const Library& lib);
    // The code chosen for the next rate; empty when none is.
    const QString& newCode() const { return m_newCode; }

protected:
    void refresh() override;

private:
    void refreshRows();
    void refreshPicker();
    void addRate();

    QString m_newCode;
    SheetList* m_list;
    PopUpPicker* m_picker = nullptr;
    VorraButton* m_add = nullptr;
};
