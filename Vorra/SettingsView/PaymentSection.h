#pragma once

#include "SettingsSection.h"

class SwitchButton;
class ThemedLabel;

// "Getting paid": the bank account and, for books kept in rupees, the UPI ID with its format
// check and the switch for the payment QR code. The IFSC row shows under the Indian regimes only.
// A hidden row keeps its value; a UPI ID that fails the check is stored all the same.
class PaymentSection : public SettingsSection {
    Q_OBJECT
public:
    explicit PaymentSection(AppModel& model, QWidget* parent = nullptr);

    // The message under the UPI ID while it is not empty and fails the check.
    static const QString& upiMessage();

protected:
    void refresh() override;

private:
    FormRow* m_ifscRow = nullptr;
    FormRow* m_upiRow = nullptr;
    FormRow* m_qrRow = nullptr;
    ThemedLabel* m_upiProblem;
    SwitchButton* m_qr;
};
