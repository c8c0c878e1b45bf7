/*
 * Puts one text box in a frame and passes its edits on through textEdited. It judges no text
 * itself: the caller gives its verdict through setInvalid(), which changes the outline and leaves
 * the text alone.
 */
#include "KField.h"

#include "TextBox.h"

#include "Theme/Typo.h"

#include <QHBoxLayout>

KField::KField(const QString& placeholder, Font font, QWidget* parent)
    : FieldFrame(8, 26, Theme::Radius::control, parent)
    , m_edit(plainLineEdit(font == Font::mono ? monoFont() : Theme::Typo::body()))
{
    setFont(m_edit->font());
    m_edit->setPlaceholderText(placeholder);
    row()->addWidget(m_edit, 1);
    watch(m_edit);
    connect(m_edit, &TextBox::edited, this, &KField::textEdited);
}

const QFont& KField::monoFont()
{
    // Made on the first call and kept, so the reference handed out stays valid.
    static const QFont f = Theme::font(12.5, QFont::Normal, Theme::Design::mono);
    return f;
}

QLineEdit* KField::lineEdit() const
{
    return m_edit;
}

void KField::keepAs(TextRule rule)
{
    m_edit->keepAs(rule);
}

QString KField::text() const
{
    return m_edit->text();
}

void KField::setText(const QString& text)
{
    m_edit->showText(text);
}

void KField::setInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

FieldFrame::Border KField::border() const
{
    // The verdict comes before the editing: an invalid box stays brick while edited.
    if (m_invalid)
        return { Theme::brick, 1.4 };
    return isEditing() ? Border { Theme::coin, 1.4 } : Border { Theme::ruleStrong, 1 };
}
