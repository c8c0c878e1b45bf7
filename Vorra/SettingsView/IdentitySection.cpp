#include "IdentitySection.h"

#include "AppModel/AppModel.h"
#include "Fields/KField.h"
#include "GrowingTextArea.h"
#include "LogoRow.h"

using namespace Qt::Literals::StringLiterals;

IdentitySection::IdentitySection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"On your invoices"_s, parent)
    , m_address(new GrowingTextArea({}, 2, 4))
    , m_logo(new LogoRow(model))
{
    setObjectName(u"identitySection"_s);
    addText(u"Business name"_s, u"businessName"_s, &Business::name);
    m_address->setObjectName(u"businessAddress"_s);
    m_address->setAccessibleName(u"Address"_s);
    writeEdits(m_address, model, { &Business::address });
    addRow(u"Address"_s, m_address);
    addText(u"Email"_s, u"businessEmail"_s, &Business::email);
    addText(u"Phone"_s, u"businessPhone"_s, &Business::phone);
    addText(u"Website"_s, u"businessWebsite"_s, &Business::website);
    addRow(u"Logo"_s, m_logo);
    addText(u"Signatory"_s, u"businessSignatory"_s, &Business::signatory);
    refresh();
}

KField* IdentitySection::addText(const QString& label, const QString& name, QString Business::*field)
{
    auto* edit = new KField({}, false);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    const BusinessText text { field };
    writeEdits(edit, model(), text);
    m_texts.append({ edit, text });
    addRow(label, edit);
    return edit;
}

void IdentitySection::refresh()
{
    const Business& business = model().lib().business;
    for (const auto& [edit, text] : m_texts)
        edit->setText(text.in(business));
    m_address->setText(business.address);
    m_logo->refresh();
}
