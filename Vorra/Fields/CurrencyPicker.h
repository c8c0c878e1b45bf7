#pragma once

#include "PopUpPicker.h"

// A currency code from the fixed table ("INR · Indian rupee"); a stored code that is not in the
// table (compared exactly, so "inr" too) gets a row of its own at the end, so the current value
// always shows. A choice is reported through codeChosen.
class CurrencyPicker : public PopUpPicker {
    Q_OBJECT
public:
    explicit CurrencyPicker(QWidget* parent = nullptr);

    QString code() const { return currentTag(); }
    void setCode(const QString& code);

signals:
    void codeChosen(const QString& code);

private:
    int m_tableRows;
};
