/*
 * Ties a settings section to the open books: a change of the books leads to a deferred refresh(),
 * and edits in bound text fields go straight into the business record. A BusinessText names the
 * stored text by a member pointer, so one function can read or write any of them. Subclasses bind
 * fields in their constructor and call showBusinessTexts() from refresh() to fill them.
 */
#include "SettingsSection.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Fields/KField.h"

#include "Views/DeferredRefresh.h"

SettingsSection::SettingsSection(AppModel& model, const QString& header, QWidget* parent)
    : FormSection(header, parent)
    , m_model(model)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
{
    // Hidden pages of the settings window keep up too, so a page shows current books at once.
    m_refresh->setAlwaysRun(true);
    // Only the watch is set up here. refresh() is pure virtual at this point, so the first call is
    // left to the subclass.
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::libChanged);
}

void SettingsSection::scheduleRefresh()
{
    m_refresh->request();
}

FormRow* SettingsSection::addBusinessText(
    const QString& label, const QString& name, const BusinessText& text, const QString& placeholder)
{
    return addBusinessField(label, name, text, new KField(placeholder));
}

FormRow* SettingsSection::addBusinessField(
    const QString& label, const QString& name, const BusinessText& text, KField* edit, FormRow::Fit fit)
{
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    // The field takes on the rule of the stored text before its edits are connected, so what it
    // writes already follows that rule.
    edit->keepAs(text.rule());
    writeEdits(edit, m_model, text);
    m_texts.append({ edit, text });
    return addRow(label, edit, fit);
}

void SettingsSection::showBusinessTexts()
{
    const Business& business = OpenBooks::of(m_model).lib().business;
    for (const auto& [edit, text] : m_texts)
        edit->setText(text.in(business));
}

const QString& BusinessText::in(const Business& business) const
{
    // One of the two pointers must be set: with both null, the null bankField would be followed.
    // If both are set, field wins.
    return field ? business.*field : business.bank.*bankField;
}

QString& BusinessText::in(Business& business) const
{
    return field ? business.*field : business.bank.*bankField;
}

TextRule BusinessText::rule() const
{
    return field ? TextRules::ruleOf(field) : TextRules::ruleOf(bankField);
}

void writeBusinessText(AppModel& model, BusinessText text, const QString& value)
{
    SettingsActions::changeBusiness(model, [&](Business& business) { text.in(business) = value; });
}
