/*
 * Lists the rules that file receipts and bank lines, and lets the user add and remove them. Adding
 * and removing go through SettingsActions, and the list changes when refresh() reads the books
 * again and has the RowStack match its rows to the rule ids. The text being typed and the chosen
 * category live only in this section, so a refresh has to leave them as they are. When the set or
 * order of rules changes, recordButtonsChanged tells the page to place the buttons in the Tab
 * order again.
 */
#include "RulesSection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "AppModel/SettingsActions.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"
#include "Views/PaneFocus.h"
#include "Views/TabOrder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// One rule: its description and a remove button.
class RuleRow : public QWidget {
public:
    // The row keeps the rule's id by value but the model by reference, so the model must outlive
    // the row. The text stays empty until display() is called.
    RuleRow(AppModel& model, const QUuid& id)
        : m_text(new ThemedLabel({}, Theme::Typo::body(), Theme::ink))
        , m_remove(new QToolButton)
    {
        setObjectName(u"ruleRow"_s);
        setContentsMargins(0, 6, 0, 6);
        m_text->setObjectName(u"ruleText"_s);
        m_remove->setObjectName(u"removeRule"_s);
        m_remove->setAutoRaise(true);
        m_remove->setIconSize(QSize(16, 16));
        // Tab reaches the button but a mouse click does not give it the focus, so the keyboard
        // stays where it was.
        m_remove->setFocusPolicy(Qt::TabFocus);
        auto* line = FormSection::line(this);
        line->addWidget(m_text, 1, Qt::AlignVCenter);
        line->addWidget(m_remove, 0, Qt::AlignVCenter);
        connect(m_remove, &QToolButton::clicked, this, [&model, id] { SettingsActions::removeRule(model, id); });
        // The question is put together when it is asked, not here, so it quotes the description
        // the row shows at that moment, also after the category was renamed.
        ButtonKeys::askFirst(m_remove, confirming(model, [this] {
            return Question { u"Remove the rule "_s + m_text->text() + u"?"_s,
                u"Receipts and bank lines it filed keep their category."_s, u"Remove Rule"_s };
        }));
    }

    QToolButton* removeButton() const { return m_remove; }

    void display(const QString& text)
    {
        m_text->setTextIfChanged(text);
        // A screen reader hears which rule the button removes; the icon alone would sound the same
        // in every row.
        Accessible::rename(m_remove, u"Remove rule "_s + text);
        // The icon is made on the first display only. Later calls come with each refresh and need
        // not draw it again, since changeEvent() replaces it when the colours change.
        if (m_remove->icon().isNull())
            m_remove->setIcon(Icons::icon(u"minus.circle", Theme::color(Theme::ink2, this)));
    }

protected:
    // The icon is drawn in a fixed colour taken from the theme, so it does not follow a new
    // palette by itself.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            m_remove->setIcon(Icons::icon(u"minus.circle", Theme::color(Theme::ink2, this)));
    }

private:
    ThemedLabel* m_text;
    QToolButton* m_remove;
};

} // namespace

const QString& RulesSection::footerText()
{
    static const QString text = u"Rules file new receipts and bank lines. Without a rule, Vorra uses the category you "
                                u"chose last time for that vendor."_s;
    return text;
}

// A rule with the text "uber" and a category named Travel gives “uber” → Travel. If the category
// is not in the library, the arrow stays with nothing after it.
QString RulesSection::describe(const CategoryRule& rule, const Library& library)
{
    const std::optional<Category> category = library.category(rule.categoryID);
    return u"“"_s + rule.contains + u"” → "_s + (category ? category->name : QString());
}

RulesSection::RulesSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Rules"_s, parent)
    , m_rows(new RowStack)
    , m_newRule(new KField(u"Text in vendor or bank line"_s))
    , m_category(new PopUpPicker(170))
    , m_add(new VorraButton(VorraButton::Kind::secondary, u"Add"_s))
{
    setObjectName(u"rulesSection"_s);
    m_rows->setObjectName(u"ruleRows"_s);
    addWide(m_rows);

    m_newRule->setObjectName(u"newRule"_s);
    Accessible::setName(m_newRule, u"Text in vendor or bank line"_s);
    m_category->setObjectName(u"ruleCategory"_s);
    m_category->setAccessibleName(u"Category for the rule"_s);
    m_category->setFixedWidth(170);
    m_add->setObjectName(u"addRule"_s);
    // In a dialog, an auto-default button can be pressed by Return while the focus is elsewhere;
    // Add has to be pressed itself.
    m_add->setAutoDefault(false);
    auto* adder = new QWidget;
    auto* line = FormSection::line(adder);
    line->addWidget(m_newRule, 1, Qt::AlignVCenter);
    line->addWidget(m_category, 0, Qt::AlignVCenter);
    line->addWidget(m_add, 0, Qt::AlignVCenter);
    addWide(adder);
    setFooter(footerText());

    connect(m_newRule, &KField::textEdited, this, &RulesSection::updateAddButton);
    // The tag is a category id, or empty for the first entry, "Category", which clears the choice
    // and so disables Add.
    connect(m_category, &PopUpPicker::activated, this, [this] {
        const QString tag = m_category->currentTag();
        m_ruleCategory = tag.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid::fromString(tag));
        updateAddButton();
    });
    connect(m_add, &VorraButton::clicked, this, &RulesSection::addRule);
    refresh();
}

void RulesSection::addRule()
{
    const QString text = m_newRule->text();
    // The same two conditions as in updateAddButton(), checked again so that no rule is written
    // without a text and a category. The text is not trimmed here.
    if (!m_ruleCategory || text.isEmpty())
        return;
    const QUuid category = *m_ruleCategory;
    SettingsActions::addRule(model(), text, category);
    m_newRule->setText(QString());
    // The keys that follow begin the next rule. The emptied box disables the button, and a disabled
    // button passes the keyboard on to the next control, a rule's remove button, where a space would
    // remove that rule.
    PaneFocus::give(m_newRule);
    // Called directly, so that the button follows the emptied field whether or not setText() emits
    // textEdited.
    updateAddButton();
}

void RulesSection::updateAddButton()
{
    m_add->setEnabled(m_ruleCategory.has_value() && !m_newRule->text().isEmpty());
}

QList<QWidget*> RulesSection::recordButtons() const
{
    // Add comes first, then one remove button per rule. m_ordered decides their order, so it must
    // be current before recordButtonsChanged is emitted.
    return QList<QWidget*> { m_add } + m_rows->removeButtons<RuleRow>(m_ordered);
}

void RulesSection::refresh()
{
    const Library& library = OpenBooks::of(model()).lib();
    QList<QUuid> ids;
    ids.reserve(library.rules.size());
    for (const CategoryRule& rule : library.rules)
        ids.append(rule.id);
    // This must run before the loop below, which uses the row of every rule without a null check.
    // The cast there holds because this function makes nothing but RuleRow.
    m_rows->sync(ids, [this](const QUuid& id) { return new RuleRow(model(), id); });
    // The new rule's button and those that remove a rule, in the order the rules are listed, after
    // every field of the page. Set again only when the rows change.
    for (const CategoryRule& rule : library.rules)
        static_cast<RuleRow*>(m_rows->row(rule.id))->display(describe(rule, library));
    // The list is stored before the signal, because the page answers by calling recordButtons(),
    // which reads it. A rule whose description alone changed keeps its id, so the Tab order is
    // left alone.
    if (ids != m_ordered) {
        m_ordered = ids;
        emit recordButtonsChanged();
    }

    // The picker: "Category" for none, then the categories in stored order.
    QList<std::pair<QUuid, QString>> listed;
    for (const Category& category : library.categories)
        listed.append({ category.id, category.name });
    // Names are compared too, so a renamed category rebuilds the picker. The count matters on the
    // first run with no categories: both lists are then empty and equal, yet the "Category" entry
    // still has to be added.
    if (listed != m_listed || m_category->count() == 0) {
        // Emptying and refilling the picker is not a choice by the user, so its signals are held
        // back until the block ends.
        const QSignalBlocker quiet(m_category);
        m_category->clear();
        m_category->addTagged(u"Category"_s, QString());
        for (const auto& [id, name] : listed)
            m_category->addTagged(name, id.toString(QUuid::WithoutBraces));
        m_listed = listed;
    }
    // The choice is restored from m_ruleCategory, since a rebuild loses the picker's own. The id
    // is written without braces, exactly as in the tags above, or no entry would match.
    m_category->selectTag(m_ruleCategory ? m_ruleCategory->toString(QUuid::WithoutBraces) : QString());
    updateAddButton();
}
