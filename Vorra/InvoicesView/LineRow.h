#pragma once

#include "Books/DocMath.h"
#include "Models/Line.h"

#include <QWidget>

#include <functional>

class MoneyField;
class FlowRow;
class QLabel;
class PullDown;
class QuantityField;
class RateMenu;
class SymbolButton;
class ThemedLabel;
class ThemedLineEdit;
class HSNField;

// One editable line of a draft: its item and description, quantity, unit and price, and (as the
// regime asks) its HSN/SAC code, GST rate and discount, with its amount before tax and a button
// that removes it, which the Tab key reaches after the line's fields. Every control writes its field
// of the line at once, through `edit`; the row shows what it is given and computes nothing.
class LineRow : public QWidget {
    Q_OBJECT
public:
    // Applies a change to this line of the draft and stores the draft.
    using Edit = std::function<void(const std::function<void(Line&)>& change)>;

    LineRow(bool india, Edit edit, std::function<void()> remove, QWidget* parent = nullptr);

    void refresh(const Line& line, SupplyType supply, const QString& currency, bool taxes, const LineTotals& totals);

    // The discount menu's face: "−10%" for a discount, "Discount" for none.
    static QString discountLabel(qint64 discountBP);

    ThemedLineEdit* nameField() const { return m_name; }
    SymbolButton* removeButton() const { return m_remove; }

private:
    // Writes the box's text into a text field of the line as it is typed.
    void bindText(ThemedLineEdit* box, const QString& name, const QString& accessible, QString Line::*field);
    void buildDiscountMenu();

    Edit m_edit;
    ThemedLineEdit* m_name;
    ThemedLabel* m_amount;
    SymbolButton* m_remove;
    ThemedLineEdit* m_detail;
    QuantityField* m_quantity;
    ThemedLineEdit* m_unit;
    MoneyField* m_price;
    HSNField* m_hsn = nullptr;
    RateMenu* m_rate;
    PullDown* m_discount;
    QWidget* m_rebilled;
    FlowRow* m_controls;
    // The line as last shown, against which a typed quantity or price is checked.
    Line m_line;
    SupplyType m_supply = SupplyType::intraState;
};

// The HSN/SAC box: monospaced, 70 wide inside its margins, outlined in amber while empty.
class HSNField : public QWidget {
    Q_OBJECT
public:
    explicit HSNField(QWidget* parent = nullptr);

    ThemedLineEdit* lineEdit() const { return m_edit; }
    void setTextIfChanged(const QString& text);
    // The outline's colour as it is drawn now.
    QColor outline() const;

signals:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLineEdit* m_edit;
};
