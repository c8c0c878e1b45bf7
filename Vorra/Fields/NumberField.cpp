#include "NumberField.h"

#include "TextBox.h"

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
{
    setFont(font);
    row()->addWidget(m_edit, 1);
    m_edit->setSelectsAllOnClickIn(true);
    m_edit->setFigure(true);
    watch(m_edit);
    connect(m_edit, &TextBox::edited, this, &NumberField::commit);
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

void NumberField::setLimit(std::function<bool(qint64)> keeps)
{
    m_keeps = std::move(keeps);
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
    return !stillBeingTyped(text);
}

bool NumberField::stillBeingTyped(const QString& text) const
{
    // Digits to come make it one («2,» of «2,500», «2,50,0» of «2,50,000»).
    const QString more[] = { QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000") };
    return std::any_of(
        std::begin(more), std::end(more), [&](const QString& digits) { return accepted(text + digits); });
}

void NumberField::reformat()
{
    m_edit->showText(display());
}

void NumberField::commit()
{
    const QString text = m_edit->text();
    if (!isEditing())
        m_valueBeforeEditing = m_value;
    m_returnRefused = false;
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
    update();
}

void NumberField::editingChanged(bool editing)
{
    m_returnRefused = false;
    if (editing)
        m_valueBeforeEditing = m_value;
    else if (reformatsOnLeaving())
        reformat();
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    // Return, or a shortcut with it, while the text reads as no number: the field takes it, and the
    // outline says why nothing happened.
    if (watched == m_edit && isReturn(event) && !accepted(m_edit->text())) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            m_returnRefused = true;
            update();
        }
        return true;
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
