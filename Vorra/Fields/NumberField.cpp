#include "NumberField.h"

#include "TextBox.h"

#include <QHBoxLayout>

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

void NumberField::reformat()
{
    m_edit->showText(display());
}

void NumberField::commit()
{
    const QString text = m_edit->text();
    if (!isEditing())
        m_valueBeforeEditing = m_value;
    const std::optional<qint64> number = refuses(text) ? m_valueBeforeEditing : read(text);
    if (number && *number != m_value) {
        m_value = *number;
        valueChanged();
        emit valueEdited(m_value);
    }
    // Text set from outside while nobody types in the box (the accessibility interface) reads back
    // as it would after leaving the box.
    if (!isEditing() && reformatsOnLeaving())
        reformat();
    textChanged();
}

void NumberField::editingChanged(bool editing)
{
    if (editing)
        m_valueBeforeEditing = m_value;
    else if (reformatsOnLeaving())
        reformat();
}

void NumberField::showEvent(QShowEvent* event)
{
    FieldFrame::showEvent(event);
    if (!m_shown && !isEditing())
        reformat();
    m_shown = true;
}
