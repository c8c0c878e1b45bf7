/*
 * Steps a number by one from two buttons or from the Up and Down keys. Clicks, keys and stepTo all
 * pass through step(), which holds the result within the range, stores it with setValue and then
 * emits stepped. setValue called from outside stores the number as given and emits nothing, so the
 * owner can load a value without hearing it back.
 */
#include "Stepper.h"

#include "Focus/FocusMark.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QToolButton* stepButton(const QString& text, const QString& name)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFont(Theme::font(15, QFont::Medium));
    button->setFixedSize(26, 24);
    // The buttons take no focus, so a click on one leaves the keyboard where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

Stepper::Stepper(int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
    , m_down(stepButton(u"−"_s, u"Decrement"_s))
    , m_up(stepButton(u"+"_s, u"Increment"_s))
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    m_down->setObjectName(u"decrement"_s);
    m_up->setObjectName(u"increment"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    new FocusMark(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addWidget(m_down);
    row->addWidget(m_up);
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    // A minimum of 0 equals the initial m_value, yet the buttons still need their enabled state,
    // so setValue sets it even when nothing changed.
    setValue(minimum);
}

void Stepper::setValue(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    m_down->setEnabled(value > m_minimum);
    m_up->setEnabled(value < m_maximum);
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

void Stepper::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Stepper::step(int by)
{
    // With a range of 1 to 5 and a stored 9, a step down makes 8, which is clamped to 5.
    const int next = std::clamp(m_value + by, m_minimum, m_maximum);
    if (next == m_value)
        return;
    setValue(next);
    emit stepped(next);
}

void Stepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    const QRectF box = QRectF(rect());
    Shapes::fillRounded(p, box, Theme::Radius::control, Theme::color(Theme::panel, a));
    Shapes::strokeInside(p, box, Theme::Radius::control, Theme::color(Theme::ruleStrong, a), 1);
    // Left to right, the margin of 1 and the button's 26 put the divider at x = 27, in the gap
    // between the buttons.
    const qreal middle = m_down->geometry().right() + 1;
    p.fillRect(QRectF(middle, 4, 1, height() - 8), Theme::color(Theme::rule, a));
}
