#pragma once

#include "SettingsSection.h"

#include <optional>

class KField;
class PopUpPicker;
class RowStack;
class VorraButton;

// "Rules": the rules that file new receipts and bank lines under a category, each as
// “text” → category with a remove button, and a row that adds one: the text exactly as typed and a
// category. The typed text and the chosen category belong to this section, not to the books; after
// an add the text is cleared, the category kept and the keyboard back in the text, for the next rule.
class RulesSection : public SettingsSection {
    Q_OBJECT
public:
    explicit RulesSection(AppModel& model, QWidget* parent = nullptr);

    static const QString& footerText();
    // “text” → category name; the name part is empty when no category has the rule's id.
    static QString describe(const CategoryRule& rule, const Library& library);

    QList<QWidget*> recordButtons() const override;

protected:
    void refresh() override;

private:
    void addRule();
    void updateAddButton();

    RowStack* m_rows;
    KField* m_newRule;
    PopUpPicker* m_category;
    VorraButton* m_add;
    QList<QUuid> m_ordered; // the rows the Tab key's order was last set for
    std::optional<QUuid> m_ruleCategory;
    // The categories the picker lists now, by id and name.
    QList<std::pair<QUuid, QString>> m_listed;
};
