/*
 * Keeps the symbol, colour and title of the expense's category in members that display() fills
 * from the library, and sizeHint() and paintEvent() work from those alone. A choice in the menu
 * changes none of them: it goes through ExpenseActions::setCategory, and the button shows it once
 * display() runs again.
 */
#include "CategoryMenu.h"

#include "ExpenseBinding.h"

#include "Accessibility/Accessible.h"
#include "AppModel/ExpenseActions.h"
#include "Focus/FocusMark.h"
#include "Models/Library.h"
#include "Pieces/CategoryMark.h"
#include "Theme/Chevron.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QMenu>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kMenuMark = 20;
constexpr int kMenuSpacing = 6;
constexpr int kMenuLeft = 4; // the mark's disc needs less room from the plate's edge than a word
} // namespace

CategoryMenu::CategoryMenu(const ExpenseBinding& binding, QWidget* parent)
    : QToolButton(parent)
    , m_binding(binding)
{
    setObjectName(u"categoryMenu"_s);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setFont(Theme::Typo::body());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // setMenu() takes no ownership, so the menu has the button as its parent. rebuildMenu() relies
    // on it being there.
    setMenu(new QMenu(this));
    new FocusMark(this);
}

void CategoryMenu::display(const Expense& expense, const Library& library)
{
    const std::optional<Category> category = library.category(expense.categoryID);
    m_symbol = category ? category->symbol : u"tray"_s;
    m_color = Theme::fromHex(category ? category->colorHex : u"7D7466"_s);
    const QString title = category ? category->name : u"Category"_s;
    // Only the title can change the width; the mark's square is 20 wide whatever its symbol or
    // colour.
    if (title != m_title) {
        m_title = title;
        updateGeometry();
    }
    Accessible::rename(this, u"Category "_s + (category ? category->name : u"none"_s));
    rebuildMenu(library);
    update();
}

void CategoryMenu::rebuildMenu(const Library& library)
{
    QList<QPair<QUuid, QString>> listed;
    listed.reserve(library.categories.size());
    // Symbol and colour are part of the key, so a recoloured category rebuilds the menu just as a
    // renamed, added or moved one does.
    for (const Category& category : library.categories)
        listed.append({ category.id, category.name + u'\n' + category.symbol + u'\n' + category.colorHex });
    if (listed == m_listed)
        return;
    m_listed = listed;
    QMenu* items = menu();
    items->clear();
    for (const Category& category : library.categories) {
        // Copied for the lambda, which outlives this pass over the library. The expense's id is
        // read from the binding only when the item is chosen.
        const QUuid id = category.id;
        QAction* action = items->addAction(
            Icons::icon(category.symbol, Theme::fromHex(category.colorHex)), escapeMnemonic(category.name));
        connect(action, &QAction::triggered, this,
            [this, id] { ExpenseActions::setCategory(m_binding.model(), m_binding.id(), id); });
    }
}

// Adds up the same parts that paintEvent() lays out, so the two must change together: the title
// starts at 4 + 20 + 6 = 30, and a font 17 high gives a height of 20 + 6 = 26.
QSize CategoryMenu::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { kMenuLeft + kMenuMark + kMenuSpacing + metrics.horizontalAdvance(m_title) + Chevron::gap
            + int(Chevron::width) + Chevron::platePadding,
        std::max(kMenuMark, metrics.height()) + 6 };
}

void CategoryMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::color(Theme::wash, this));
        p.drawRoundedRect(QRectF(rect()), Theme::Radius::control, Theme::Radius::control);
    }
    const QRectF square(kMenuLeft, (height() - kMenuMark) / 2.0, kMenuMark, kMenuMark);
    CategoryMark::paint(p, square, m_symbol, m_color);
    const int textLeft = kMenuLeft + kMenuMark + kMenuSpacing;
    const int chevronLeft = Chevron::leftAfter(textLeft + fontMetrics().horizontalAdvance(m_title), width());
    // Squeezed below its hint, the button can leave less than nothing between title and chevron,
    // hence the floor of 0; only then is the title elided.
    const int room = std::max(0, chevronLeft - Chevron::gap - textLeft);
    p.setFont(font());
    p.setPen(Theme::color(Theme::ink, this));
    p.drawText(QRect(textLeft, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        width() < sizeHint().width() ? fontMetrics().elidedText(m_title, Qt::ElideRight, room) : m_title);
    Chevron::paint(
        p, QPointF(chevronLeft + Chevron::width / 2, height() / 2.0), Chevron::color(Theme::appearance(this)));
}
