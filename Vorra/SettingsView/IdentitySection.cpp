/*
 * Builds the rows for the business's details and ties each text to one field of Business through a
 * member pointer. Edits are written to the model as they come, and refresh puts the stored values
 * back into the fields.
 */
#include "IdentitySection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "GrowingTextArea.h"
#include "LogoRow.h"

using namespace Qt::Literals::StringLiterals;

IdentitySection::IdentitySection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"On your invoices"_s, parent)
    , m_address(new GrowingTextArea({}, 2, 4))
    , m_logo(new LogoRow(model))
{
    setObjectName(u"identitySection"_s);
    addBusinessText(u"Business name"_s, u"businessName"_s, { &Business::name });
    m_address->setObjectName(u"businessAddress"_s);
    Accessible::setName(m_address, u"Address"_s);
    // The address has several lines, so it is wired by hand instead of through addBusinessText;
    // refresh therefore has to set it separately too.
    writeEdits(m_address, model, { &Business::address });
    addRow(u"Address"_s, m_address);
    addBusinessText(u"Email"_s, u"businessEmail"_s, { &Business::email });
    addBusinessText(u"Phone"_s, u"businessPhone"_s, { &Business::phone });
    addBusinessText(u"Website"_s, u"businessWebsite"_s, { &Business::website });
    addRow(u"Logo"_s, m_logo);
    addBusinessText(u"Signatory"_s, u"businessSignatory"_s, { &Business::signatory });
    refresh();
}

QList<QWidget*> IdentitySection::recordButtons() const
{
    // The logo's remove button is the only button here that removes something stored.
    return { m_logo->removeButton() };
}

void IdentitySection::refresh()
{
    showBusinessTexts();
    m_address->setText(OpenBooks::of(model()).lib().business.address);
    m_logo->refresh();
}
