#pragma once

#include "EditorColumn.h"

#include "Models/Library.h"

#include <QUuid>

class AppModel;
class KField;
class MoneyField;
class QLineEdit;
class TextBox;
class RateMenu;
class Row;
class VorraButton;

// The editor of one catalogue item beside the catalogue list, with no save button: its name, then
// its description, price (in the home currency), unit, HSN/SAC code (in India) and tax rate (where
// the regime charges tax), and "Delete Item". Each edit replaces the item in place in the books.
class ItemEditor : public EditorColumn {
    Q_OBJECT
public:
    ItemEditor(AppModel& model, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return m_id; }
    void refresh();

    QLineEdit* nameField() const;

private:
    CatalogItem item() const;
    void write(const std::function<void(CatalogItem&)>& change);
    void remakeRateMenu(bool india);

    AppModel& m_model;
    QUuid m_id;
    TextBox* m_name;
    KField* m_detail;
    MoneyField* m_price;
    KField* m_unit;
    Row* m_hsnRow;
    KField* m_hsn;
    Row* m_rateRow;
    QWidget* m_rateHolder;
    RateMenu* m_rate = nullptr;
    bool m_rateIndia = false;
    VorraButton* m_delete;
};
