#include "NumberField.h"

#include <QHBoxLayout>
#include <QLineEdit>

NumberField::NumberField(int padding, int height, const QFont& font, QWidget* parent)
    : FieldFrame(padding, height, Theme::Radius::control, parent)
    , m_edit(plainLineEdit(font))
{
    setFont(font);
    row()->addWidget(m_edit, 1);
    watch(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (isEditing())
            commit();
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (reformatsOnReturn())
            reformat();
    });
}

void NumberField::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    valueChanged();
    if (!isEditing())
        reformat();
}

void NumberField::reformat()
{
    const QString text = display();
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void NumberField::commit()
{
    const std::optional<qint64> number = read(m_edit->text());
    if (!number || *number == m_value)
        return;
    m_value = *number;
    valueChanged();
    emit valueEdited(m_value);
}

void NumberField::editingChanged(bool editing)
{
    if (!editing && reformatsOnLeaving())
        reformat();
}

void NumberField::showEvent(QShowEvent* event)
{
    FieldFrame::showEvent(event);
    if (!m_shown && !isEditing())
        reformat();
    m_shown = true;
}
