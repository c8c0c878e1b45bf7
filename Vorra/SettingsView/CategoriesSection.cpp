/*
 * Lists the expense categories as editable rows and keeps each remove button in step with whether
 * an expense uses its category. Edits go from a row through SettingsActions to the model, and
 * refresh carries the stored values back into the rows. Rows are matched to categories by id, not
 * by position. The set of used categories is cached, since finding it may mean walking every
 * expense.
 */
#include "CategoriesSection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "AppModel/SettingsActions.h"
#include "Fields/KField.h"
#include "Pieces/CategoryMark.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"
#include "Views/PaneFocus.h"
#include "Views/TabOrder.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// One category: mark, name, "Claims tax", remove.
class CategorySettingRow : public QWidget {
public:
    // The handlers keep a reference to the model, which must outlive the row, and their own copy
    // of the id. They look the category up by that id at each edit, so a changed order of
    // categories does not send an edit to the wrong one.
    CategorySettingRow(AppModel& model, const QUuid& id)
        : m_mark(new CategoryMark({}, {}, 20))
        , m_name(new KField({}))
        , m_claims(new QCheckBox(u"Claims tax"_s))
        , m_remove(new QToolButton)
    {
        setObjectName(u"categoryRow"_s);
        setContentsMargins(0, 6, 0, 6);
        m_name->setObjectName(u"categoryName"_s);
        m_claims->setObjectName(u"claimsTax"_s);
        m_claims->setFont(Theme::Typo::small());
        m_remove->setObjectName(u"removeCategory"_s);
        m_remove->setAutoRaise(true);
        m_remove->setToolTip(CategoriesSection::inUseTip());
        m_remove->setIconSize(QSize(16, 16));
        m_remove->setFocusPolicy(Qt::TabFocus);

        auto* line = FormSection::line(this, 10);
        line->addWidget(m_mark, 0, Qt::AlignVCenter);
        line->addWidget(m_name, 1, Qt::AlignVCenter);
        line->addWidget(m_claims, 0, Qt::AlignVCenter);
        line->addWidget(m_remove, 0, Qt::AlignVCenter);

        connect(m_name, &KField::textEdited, this, [&model, id](const QString& name) {
            SettingsActions::changeCategory(model, id, [&](Category& category) { category.name = name; });
        });
        // Qt emits clicked for a user's press but not for setChecked, so display can set the box
        // without writing the value back to the model.
        connect(m_claims, &QCheckBox::clicked, this, [&model, id](bool claims) {
            SettingsActions::changeCategory(model, id, [&](Category& category) { category.claimsTax = claims; });
        });
        connect(m_remove, &QToolButton::clicked, this, [&model, id] { SettingsActions::removeCategory(model, id); });
        // The question is built by a function that reads the name field when it is called, so it
        // names the category as it is then written, not as it was when the row was made.
        ButtonKeys::askFirst(m_remove, confirming(model, [this] {
            return Question { u"Remove the category \u201c"_s + m_name->text() + u"\u201d?"_s, QString(),
                u"Remove Category"_s };
        }));
    }

    KField* nameField() const { return m_name; }
    QList<QWidget*> fields() const { return { m_name, m_claims }; }
    QToolButton* removeButton() const { return m_remove; }

    // Brings the row up to date with the stored category; refresh calls it for every row, new or
    // kept.
    void display(const Category& category, bool inUse)
    {
        m_mark->setCategory(category.symbol, category.colorHex);
        m_name->setText(category.name);
        Accessible::setName(m_name, u"Category name"_s);
        // A category with an empty name would leave the row without a name for assistive
        // technology, so it is read as "New category".
        Accessible::nameRow(this, category.name.isEmpty() ? u"New category"_s : category.name);
        if (m_claims->isChecked() != category.claimsTax)
            m_claims->setChecked(category.claimsTax);
        m_remove->setEnabled(!inUse);
        Accessible::rename(m_remove, u"Remove "_s + category.name);
        // The icon is made again only when its ink changes. The null test covers the first call:
        // m_inUse starts false, so a category not in use would otherwise never get an icon.
        if (inUse != m_inUse || m_remove->icon().isNull()) {
            m_inUse = inUse;
            applyIcon();
        }
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The icon is drawn in a fixed colour, so a switch between light and dark needs it drawn
        // anew.
        if (event->type() == QEvent::PaletteChange)
            applyIcon();
    }

private:
    CategoryMark* m_mark;
    KField* m_name;
    QCheckBox* m_claims;
    QToolButton* m_remove;
    bool m_inUse = false;

    // The remove symbol, fainter while the category is in use, in the ink of the appearance shown.
    void applyIcon()
    {
        m_remove->setIcon(Icons::icon(u"minus.circle", Theme::color(m_inUse ? Theme::ink3 : Theme::ink2, this)));
    }
};

} // namespace

const QString& CategoriesSection::inUseTip()
{
    static const QString text = u"Categories in use can’t be removed"_s;
    return text;
}

CategoriesSection::CategoriesSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Categories"_s, parent)
    , m_rows(new RowStack)
{
    setObjectName(u"categoriesSection"_s);
    m_rows->setObjectName(u"categoryRows"_s);
    addWide(m_rows);
    m_add = new VorraButton(VorraButton::Kind::secondary, u"Add Category"_s);
    m_add->setObjectName(u"addCategory"_s);
    m_add->setAutoDefault(false);
    connect(m_add, &VorraButton::clicked, this, [this] {
        const Category made = SettingsActions::addCategory(this->model());
        // The new row's name takes the keys that follow, in place of "New category": left on the
        // button, they would be lost and each space would add another category.
        refresh();
        // The cast holds because every row in the stack is made by the factory in refresh, which
        // makes only this type.
        if (auto* row = static_cast<CategorySettingRow*>(m_rows->row(made.id)))
            PaneFocus::give(row->nameField());
    });
    addButtons({ m_add });
    // Called from the constructor, this reaches the refresh of this class, as m_rows and m_add
    // already exist.
    refresh();
}

// Walks the expenses once and collects the wanted ids it meets. For categories A, B, C and
// expenses A, A, B, C, A it stops at the fifth, when all three are found.
QSet<QUuid> categoriesInUse(const QList<QUuid>& categories, const RecordList<Expense>& expenses)
{
    QSet<QUuid> found;
    // As a set, so that an id listed twice counts once; otherwise the sizes compared below could
    // never become equal.
    const QSet<QUuid> wanted(categories.begin(), categories.end());
    std::optional<QUuid> last; // expenses of one category often come together
    for (const Expense& expense : expenses) {
        // Also ends the walk at once when there are no categories.
        if (found.size() == wanted.size())
            break;
        // Skips expenses without a category and repeats of the last id seen, which saves a set
        // lookup for each. In the run A, A, A, B only two lookups are made.
        if (!expense.categoryID || expense.categoryID == last)
            continue;
        last = expense.categoryID;
        if (wanted.contains(*last))
            found.insert(*last);
    }
    return found;
}

const QSet<QUuid>& CategoriesSection::categoriesInUse(const QList<QUuid>& categories)
{
    const RecordList<Expense>& expenses = OpenBooks::of(model()).lib().expenses;
    // All three must hold to reuse the last result. m_counted makes the first call count even when
    // both lists are still empty and so look unchanged.
    if (m_counted && categories == m_countedCategories && expenses.isSharedWith(m_countedExpenses))
        return m_inUse;
    // The leading colons pick the free function; inside the class the plain name finds only this
    // member, which takes one argument.
    m_inUse = ::categoriesInUse(categories, expenses);
    // The list just counted is kept so that the next call can tell whether the book still shares
    // it.
    m_countedExpenses = expenses;
    m_countedCategories = categories;
    m_counted = true;
    return m_inUse;
}

// The rows are synced first, because the loop below fetches a row for every category and uses it
// without a null test.
void CategoriesSection::refresh()
{
    const QList<Category>& categories = OpenBooks::of(model()).lib().categories;
    QList<QUuid> ids;
    ids.reserve(categories.size());
    for (const Category& category : categories)
        ids.append(category.id);
    m_rows->sync(ids, [this](const QUuid& id) { return new CategorySettingRow(model(), id); });
    const QSet<QUuid>& inUse = categoriesInUse(ids);
    QList<QWidget*> fields;
    for (const Category& category : categories) {
        auto* row = static_cast<CategorySettingRow*>(m_rows->row(category.id));
        row->display(category, inUse.contains(category.id));
        fields += row->fields();
    }
    // The categories' fields as listed; "Add Category" and the buttons that remove a category after
    // every field of the page, where no key meant for a name reaches them. Set again only when the
    // rows change.
    if (ids != m_ordered) {
        // The chain follows the order of the category list, name before "Claims tax" within each
        // row.
        TabOrder::chain(fields);
        // Stored before the signal, because recordButtons reads m_ordered and a listener may ask
        // for the buttons at once.
        m_ordered = ids;
        emit recordButtonsChanged();
    }
}

QList<QWidget*> CategoriesSection::recordButtons() const
{
    // "Add Category" comes first, then the remove buttons in the order of the rows last chained.
    return QList<QWidget*> { m_add } + m_rows->removeButtons<CategorySettingRow>(m_ordered);
}
