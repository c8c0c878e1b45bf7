#include "PaymentSection.h"

#include "AppModel/AppModel.h"
#include "Fields/KField.h"
#include "InvoicePDF/InvoicePDF.h"
#include "SwitchButton.h"
#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QVBoxLayout>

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
    addText(u"Account name"_s, u"bankAccountName"_s, { nullptr, &BankDetails::accountName });
    addText(u"Bank and branch"_s, u"bankName"_s, { nullptr, &BankDetails::bankName });
    addText(u"Account number"_s, u"bankAccountNumber"_s, { nullptr, &BankDetails::accountNumber });
    m_ifscRow = addText(u"IFSC"_s, u"bankIFSC"_s, { nullptr, &BankDetails::ifsc });
    addText(u"SWIFT / BIC"_s, u"bankSWIFT"_s, { nullptr, &BankDetails::swift });
    addText(u"IBAN"_s, u"bankIBAN"_s, { nullptr, &BankDetails::iban });
    m_upiRow = addText(u"UPI ID"_s, u"upiID"_s, { &Business::upiID }, u"yourname@bank"_s);

    // The check's message stands under the UPI ID field.
    m_upiProblem->setObjectName(u"upiProblem"_s);
    m_upiProblem->setWordWrap(true);
    auto* column = qobject_cast<QVBoxLayout*>(m_upiRow->control()->layout());
    column->addWidget(m_upiProblem);

    m_qr->setObjectName(u"showUPIQR"_s);
    const QString qrLabel = u"Print a UPI QR code for the amount due on rupee invoices"_s;
    m_qr->setAccessibleName(qrLabel);
    connect(m_qr, &SwitchButton::clicked, this,
        [this](bool on) { this->model().changeLib([on](Library& library) { library.business.showUPIQR = on; }); });
    m_qrRow = addRow(qrLabel, m_qr, FormRow::Fit::trailing);
    refresh();
}

FormRow* PaymentSection::addText(
    const QString& label, const QString& name, BusinessText text, const QString& placeholder)
{
    auto* edit = new KField(placeholder, false);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    writeEdits(edit, model(), text);
    m_texts.append({ edit, text });
    // Each field stands in a column of its own, which a message can join below it.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(edit);
    return addRow(label, holder);
}

void PaymentSection::refresh()
{
    const Business& business = model().lib().business;
    for (const auto& [edit, text] : m_texts)
        edit->setText(text.in(business));
    m_ifscRow->setVisible(business.isIndia());
    const bool rupees = business.homeCurrency == u"INR"_s;
    m_upiRow->setVisible(rupees);
    m_qrRow->setVisible(rupees);
    m_upiProblem->setVisible(!business.upiID.isEmpty() && !UPI::isValidVPA(business.upiID));
    if (m_qr->isChecked() != business.showUPIQR)
        m_qr->setChecked(business.showUPIQR);
}
