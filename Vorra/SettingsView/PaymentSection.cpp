/*
 * Binds text fields to the bank details and the UPI ID, and adds the switch for the QR code. The
 * constructor keeps pointers to the rows that come and go, and refresh() fills the fields before
 * it decides what shows. Visibility follows the books' regime and home currency, while the switch
 * writes back through SettingsActions.
 */
#include "PaymentSection.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "InvoicePDF/InvoicePDF.h"
#include "Pieces/ThemedLabel.h"
#include "SwitchButton.h"
#include "Theme/Typo.h"

using namespace Qt::Literals::StringLiterals;

const QString& PaymentSection::upiMessage()
{
    static const QString text = u"That doesn’t look like a UPI ID (name@handle)."_s;
    return text;
}

PaymentSection::PaymentSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Getting paid"_s, parent)
    , m_upiProblem(new ThemedLabel(upiMessage(), Theme::Typo::small(), Theme::brick))
    , m_qr(new SwitchButton)
{
    setObjectName(u"paymentSection"_s);
    // A bank field leaves the first member pointer null and names a member of BankDetails; the UPI
    // ID, which lies in Business itself, names only the first.
    addBusinessText(u"Account name"_s, u"bankAccountName"_s, { nullptr, &BankDetails::accountName });
    addBusinessText(u"Bank and branch"_s, u"bankName"_s, { nullptr, &BankDetails::bankName });
    addBusinessText(u"Account number"_s, u"bankAccountNumber"_s, { nullptr, &BankDetails::accountNumber });
    m_ifscRow = addBusinessText(u"IFSC"_s, u"bankIFSC"_s, { nullptr, &BankDetails::ifsc });
    addBusinessText(u"SWIFT / BIC"_s, u"bankSWIFT"_s, { nullptr, &BankDetails::swift });
    addBusinessText(u"IBAN"_s, u"bankIBAN"_s, { nullptr, &BankDetails::iban });
    m_upiRow = addBusinessText(u"UPI ID"_s, u"upiID"_s, { &Business::upiID }, u"yourname@bank"_s);

    // The check's message stands under the UPI ID field.
    m_upiProblem->setObjectName(u"upiProblem"_s);
    m_upiProblem->setWordWrap(true);
    m_upiRow->addBelow(m_upiProblem);

    m_qr->setObjectName(u"showUPIQR"_s);
    const QString qrLabel = u"Print a UPI QR code for the amount due on rupee invoices"_s;
    m_qr->setAccessibleName(qrLabel);
    // The new state is copied into the change, which sets just this one field of the business.
    connect(m_qr, &SwitchButton::clicked, this, [this](bool on) {
        SettingsActions::changeBusiness(this->model(), [on](Business& business) { business.showUPIQR = on; });
    });
    m_qrRow = addRow(qrLabel, m_qr, FormRow::Fit::trailing);
    refresh();
}

void PaymentSection::refresh()
{
    showBusinessTexts();
    const Business& business = OpenBooks::of(model()).lib().business;
    // Regime and currency are tested separately: Indian books kept in dollars show the IFSC row
    // but neither the UPI ID nor the switch.
    m_ifscRow->setVisible(business.isIndia());
    const bool rupees = business.homeCurrency == u"INR"_s;
    m_upiRow->setVisible(rupees);
    m_qrRow->setVisible(rupees);
    // An empty ID is no mistake and gets no message. The message stands inside the UPI row, so it
    // stays out of sight while that row is hidden, even when the check fails.
    m_upiProblem->setVisible(!business.upiID.isEmpty() && !UPI::isValidVPA(business.upiID));
    // After the user's own click the switch already matches the stored value and is not set again.
    if (m_qr->isChecked() != business.showUPIQR)
        m_qr->setChecked(business.showUPIQR);
}
