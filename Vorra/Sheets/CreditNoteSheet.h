#pragma once

#include "SheetDialog.h"

#include <QUuid>

class KField;
class MoneyField;
class QRadioButton;
class Row;
class ThemedLabel;

// Drafts a credit note against an issued invoice: for every line of it, or for one amount, tax
// included, with a reason. The model stores the draft and shows it in the invoices screen; a
// refusal shows in place and the sheet stays open.
class CreditNoteSheet : public SheetDialog {
    Q_OBJECT
public:
    CreditNoteSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    void build();
    void setFull(bool full);
    void showInputs();
    void draft();

    QUuid m_docID;
    bool m_full = false;
    qint64 m_amount = 0;
    QString m_reason;
    std::optional<QString> m_error;

    QRadioButton* m_amountChoice = nullptr;
    QRadioButton* m_everyLineChoice = nullptr;
    MoneyField* m_amountField = nullptr;
    Row* m_amountRow = nullptr;
    KField* m_reasonField = nullptr;
    ThemedLabel* m_errorLine = nullptr;
};
