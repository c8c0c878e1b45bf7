#pragma once

#include "SheetDialog.h"

#include "Models/Document.h"

class DayPicker;
class KField;
class MoneyField;
class PopUpPicker;
class Row;
class ThemedLabel;

// Records money received against one issued invoice: the amount, the tax the client deducted at
// source (Indian books, rupee invoices), the day, the method and a reference. The model applies the
// books' rules; a refusal shows in place and the sheet stays open with every input as it was.
class PaymentSheet : public SheetDialog {
    Q_OBJECT
public:
    PaymentSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    // The shares of the taxable value offered as deducted TDS, in basis points.
    static constexpr qint64 kTDSRates[] = { 100, 200, 1000 };

protected:
    void refresh() override;

private:
    void buildRows();
    void setAmount(qint64 amount);
    void setTDS(qint64 tds);
    void deductAt(qint64 basisPoints);
    // What received with the TDS as it is settles the balance: "Full balance", and a TDS rate chosen.
    qint64 settling() const;
    void record();
    void inputsChanged();
    // The settlement line, the refusal and the state of "Record", from the inputs.
    void showInputs();

    QUuid m_docID;
    qint64 m_amount = 0;
    qint64 m_tds = 0;
    Day m_date;
    PaymentMethod m_method = PaymentMethod::bank;
    QString m_reference;
    std::optional<QString> m_error;
    // As the last drawing found them.
    qint64 m_balance = 0;
    qint64 m_taxable = 0;
    QString m_currency;

    MoneyField* m_amountField = nullptr;
    MoneyField* m_tdsField = nullptr;
    Row* m_tdsRow = nullptr;
    DayPicker* m_datePicker = nullptr;
    PopUpPicker* m_methodPicker = nullptr;
    KField* m_referenceField = nullptr;
    ThemedLabel* m_settlement = nullptr;
    ThemedLabel* m_errorLine = nullptr;
};
