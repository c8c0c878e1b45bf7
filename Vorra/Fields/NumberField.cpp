#include "NumberField.h"

#include "FieldRefusal.h"
#include "TextBox.h"

#include "Theme/Refusals.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool isReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

NumberField::NumberField(int padding, int height, const QFont& font, QWidget* parent)
    : FieldFrame(padding, height, Theme::Radius::control, parent)
    , m_edit(plainLineEdit(font))
    , m_refusal(new FieldRefusal(this, m_edit))
{
    setFont(font);
    row()->addWidget(m_edit, 1);
    m_edit->setSelectsAllOnClickIn(true);
    m_edit->setFigure(true);
    watch(m_edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &TextBox::edited, this, &NumberField::commit);
    // A drop or the middle button brings a number whole: it replaces the number, or is refused
    // and the number kept is said.
    m_edit->setTakesWhole([this](const QString& text) { return accepted(text).has_value(); });
    connect(m_edit, &TextBox::refusedWhole, this,
        [this](const QString& text) { m_refusal->kept(reasonFor(text), spoken()); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (reformatsOnReturn())
            reformat();
    });
}

QLineEdit* NumberField::lineEdit() const
{
    return m_edit;
}

void NumberField::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_valueBeforeEditing = value;
    valueChanged();
    reformat();
}

void NumberField::setLimit(std::function<bool(qint64)> keeps, const QString& reason)
{
    m_keeps = std::move(keeps);
    m_beyondLimit = reason;
}

void NumberField::describe(const QString& description)
{
    m_refusal->setDescription(description);
}

std::optional<qint64> NumberField::accepted(const QString& text) const
{
    const std::optional<qint64> number = read(text);
    if (number && m_keeps && !m_keeps(*number))
        return std::nullopt;
    return number;
}

bool NumberField::showsRefusal() const
{
    if (m_returnRefused)
        return true;
    const QString text = m_edit->text();
    if (!isEditing() || accepted(text) || !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    // Only keys typed one at a time can still be on their way: a text pasted, dropped or set whole
    // is judged as it stands.
    return !m_typedLast || !stillBeingTyped(text);
}

bool NumberField::stillBeingTyped(const QString& text) const
{
    // Digits to come make it one («2,» of «2,500», «2,50,0» of «2,50,000»).
    const QString more[] = { QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000") };
    return std::any_of(
        std::begin(more), std::end(more), [&](const QString& digits) { return accepted(text + digits); });
}

bool NumberField::holdsUnread() const
{
    const QString text = m_edit->text();
    return isEditing() && !isBlank(text) && !accepted(text);
}

void NumberField::reformat()
{
    m_edit->showText(display());
    followRefusal();
}

QString NumberField::reasonFor(const QString& text) const
{
    const std::optional<qint64> number = read(text);
    if (number && m_keeps && !m_keeps(*number) && !m_beyondLimit.isEmpty())
        return m_beyondLimit;
    return refusal(text);
}

void NumberField::followRefusal()
{
    const QString text = m_edit->text();
    const QString reason = isEditing() && !accepted(text) ? reasonFor(text) : QString();
    Refusals::set(this, holdsUnread() ? reason : QString());
    m_refusal->show(showsRefusal() ? reason : QString());
}

void NumberField::commit()
{
    const QString text = m_edit->text();
    if (!isEditing())
        m_valueBeforeEditing = m_value;
    m_returnRefused = false;
    m_typedLast = std::exchange(m_keyTyped, false);
    std::optional<qint64> number = accepted(text);
    if (!number && !isBlank(text))
        number = m_valueBeforeEditing;
    if (number && *number != m_value) {
        m_value = *number;
        valueChanged();
        emit valueEdited(m_value);
    }
    // Text set from outside while nobody types in the box (the accessibility interface) reads back
    // as it would after leaving the box.
    if (!isEditing() && reformatsOnLeaving())
        reformat();
    followRefusal();
    update();
}

void NumberField::editingChanged(bool editing)
{
    m_returnRefused = false;
    if (editing) {
        m_valueBeforeEditing = m_value;
        followRefusal();
        return;
    }
    // Left holding text that stands for no number: the number it kept comes back, and is said.
    const QString text = m_edit->text();
    const QString reason = !isBlank(text) && !accepted(text) ? reasonFor(text) : QString();
    if (reformatsOnLeaving())
        reformat();
    followRefusal();
    if (!reason.isEmpty())
        m_refusal->kept(reason, spoken());
}

bool NumberField::event(QEvent* event)
{
    // A press stopped for the text: the outline shows it refused until it changes, and the box
    // takes the keyboard back and says why.
    if (event->type() == Refusals::stoppedEventType()) {
        m_returnRefused = true;
        followRefusal();
        m_refusal->insist();
        update();
        return true;
    }
    return FieldFrame::event(event);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    // Return, or a shortcut with it, while the text reads as no number: the field takes it, and the
    // outline says why nothing happened.
    if (watched == m_edit && isReturn(event) && !accepted(m_edit->text())) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            m_returnRefused = true;
            followRefusal();
            m_refusal->insist();
            update();
        }
        return true;
    }
    // A key that types a character: the change it makes is one of keys typed one at a time. With
    // Ctrl or Meta it is a command (a paste), whatever text the keyboard gives it.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        m_keyTyped = typed.size() == 1 && typed.front().isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }
    // A key over the whole text selected begins a new edit, which replaces the number as it stands.
    if (watched == m_edit && event->type() == QEvent::KeyPress && m_edit->hasSelectedText()
        && m_edit->selectedText() == m_edit->text())
        m_valueBeforeEditing = m_value;
    return FieldFrame::eventFilter(watched, event);
}

void NumberField::showEvent(QShowEvent* event)
{
    FieldFrame::showEvent(event);
    if (!m_shown && !isEditing())
        reformat();
    m_shown = true;
}
