/*
 * Draws a row of checkable tabs and keeps three things in step: the tab that is checked, the one
 * the Tab key stops at and the one that holds the keyboard. The exclusive button group is the only
 * store of the choice, and a tab's id in it is its place in the row. A click, an arrow key and
 * setCurrentIndex all reach the group's idToggled when the choice changes, and that moves the Tab
 * stop and, if needed, the focus. Only a click, the user's or one made by the arrow keys, sends
 * currentChanged.
 */
#include "SettingsTabBar.h"

#include "Accessibility/Accessible.h"
#include "Theme/Icons.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kTabSymbol = 20;
}

SettingsTab::SettingsTab(const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setText(title);
    setAccessibleName(title);
    Accessible::setRole(this, QAccessible::PageTab);
    setCheckable(true);
    setFont(Theme::Typo::small());
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize SettingsTab::sizeHint() const
{
    const QFontMetrics fm(font());
    // The height is 8 above the symbol, 20 for it, 4 down to the title, the title's line and 6
    // below: a line of 16 gives 54. paintEvent places things by the same 8 and 4, so change them
    // together.
    return { std::max(64, fm.horizontalAdvance(text()) + 20), 8 + kTabSymbol + 4 + fm.height() + 6 };
}

void SettingsTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isChecked() || isDown())
        Shapes::fillRounded(p, box, Theme::Radius::control, Theme::color(Theme::wash, a));
    if (m_keyboardFocus)
        Shapes::strokeInside(p, box, Theme::Radius::control, Theme::color(Theme::coin, a), 1.4);
    const QRectF square((width() - kTabSymbol) / 2.0, 8, kTabSymbol, kTabSymbol);
    Icons::paint(p, m_symbol, square, Theme::color(isChecked() ? Theme::tin : Theme::ink2, a));
    p.setPen(Theme::color(isChecked() ? Theme::ink : Theme::ink2, a));
    p.setFont(font());
    p.drawText(
        QRectF(0, square.bottom() + 4, width(), fontMetrics().height()), Qt::AlignHCenter | Qt::AlignTop, text());
}

void SettingsTab::focusInEvent(QFocusEvent* event)
{
    // The ring marks where the keyboard is, not the focus a window gives its first control.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SettingsTab::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

SettingsTabBar::SettingsTabBar(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_row->setContentsMargins(12, 8, 12, 8);
    m_row->setSpacing(2);
    // addTab inserts between these two stretches, which share the spare width and so centre the
    // tabs.
    m_row->addStretch(1);
    m_row->addStretch(1);
    m_group->setExclusive(true);
    Accessible::setRole(this, QAccessible::PageTabList);
    setAccessibleName(u"Settings"_s);
    // idClicked stays silent for setChecked, so a receiver may call setCurrentIndex from
    // currentChanged without a loop.
    connect(m_group, &QButtonGroup::idClicked, this, &SettingsTabBar::currentChanged);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool chosen) {
        // A change of choice toggles two tabs, the old one off and the new one on; only the second
        // is acted on.
        if (!chosen)
            return;
        stopAtChoice();
        focusChoice();
    });
}

void SettingsTabBar::addTab(const QString& title, const QString& symbol)
{
    auto* tab = new SettingsTab(title, symbol);
    tab->setObjectName(u"settingsTab"_s + title);
    // The id is the count before the tab joins, so ids run 0, 1, 2; tab(), setCurrentIndex and the
    // arrow keys rely on it.
    m_group->addButton(tab, count());
    m_row->insertWidget(m_row->count() - 1, tab);
    tab->installEventFilter(this);
    if (count() == 1)
        tab->setChecked(true);
    stopAtChoice();
}

void SettingsTabBar::stopAtChoice()
{
    QAbstractButton* chosen = m_group->checkedButton();
    // Qt::NoFocus keeps off the Tab key and clicks, but setFocus still works, which eventFilter
    // needs for a tab not yet chosen.
    for (QAbstractButton* tab : m_group->buttons())
        tab->setFocusPolicy(tab == chosen ? Qt::TabFocus : Qt::NoFocus);
}

void SettingsTabBar::focusChoice()
{
    // Chosen without the arrow keys (by a click, or by assistive technology) while the keyboard was
    // on another tab of the row: it goes to the tab chosen, as an arrow key would have taken it.
    QAbstractButton* chosen = m_group->checkedButton();
    auto* focused = qobject_cast<SettingsTab*>(QApplication::focusWidget());
    if (chosen && focused && focused != chosen && m_group->buttons().contains(focused))
        chosen->setFocus(focused->showsKeyboardFocus() ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool SettingsTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int step = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
    auto* from = qobject_cast<QAbstractButton*>(watched);
    // Left on the first tab asks for id -1 and Right on the last for count(); neither exists, so
    // the row doesn't wrap. Keypad arrows carry a modifier of their own, which is let through.
    QAbstractButton* to = step && from && !(key->modifiers() & ~Qt::KeypadModifier)
        ? m_group->button(m_group->id(from) + step)
        : nullptr;
    if (!to)
        return QWidget::eventFilter(watched, event);
    // The keyboard reaches the tab before its page is put up: what a screen reader says of the tab
    // goes out at once, not after the page is built and shown.
    to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // setChecked would choose the tab without sending currentChanged, and the page would stay
    // behind.
    to->click();
    return true;
}

int SettingsTabBar::count() const
{
    return int(m_group->buttons().size());
}

SettingsTab* SettingsTabBar::tab(int index) const
{
    return static_cast<SettingsTab*>(m_group->button(index));
}

int SettingsTabBar::currentIndex() const
{
    return m_group->checkedId();
}

void SettingsTabBar::setCurrentIndex(int index)
{
    // An index without a tab is ignored.
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

void SettingsTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Theme::Appearance a = Theme::appearance(this);
    p.fillRect(rect(), Theme::color(Theme::panelSunk, a));
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::color(Theme::rule, a));
}
