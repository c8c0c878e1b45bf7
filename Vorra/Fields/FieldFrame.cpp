/*
 * Draws the rounded panel and outline around an input, and repaints as editing of the box inside
 * begins or ends. A subclass adds its box to row() and hands it to watch(); until then isEditing()
 * is false. Each paint asks border() afresh, so a subclass whose outline changes for another
 * reason must call update() itself.
 */
#include "FieldFrame.h"

#include "TextBox.h"

#include "Theme/Shapes.h"

#include <QHBoxLayout>
#include <QPainter>

FieldFrame::FieldFrame(int padding, int height, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_radius(radius)
{
    m_row->setContentsMargins(padding, 0, padding, 0);
    m_row->setSpacing(4);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

FieldFrame::~FieldFrame()
{
    // The box loses the keyboard as the frame's widget goes: it tells no frame that is half gone.
    if (m_box)
        disconnect(m_box, nullptr, this, nullptr);
}

void FieldFrame::watch(TextBox* box)
{
    m_box = box;
    setFocusProxy(box);
    // update() only queues the repaint, so what editingChanged() then alters in a subclass still
    // shows in it.
    connect(box, &TextBox::editingChanged, this, [this](bool editing) {
        update();
        editingChanged(editing);
    });
}

bool FieldFrame::isEditing() const
{
    return m_box && m_box->isEditing();
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Theme::Appearance a = Theme::appearance(this);
    const QRectF box = QRectF(rect());
    Shapes::fillRounded(p, box, m_radius, Theme::color(Theme::panel, a));
    const Border b = border();
    Shapes::strokeInside(p, box, m_radius, Theme::color(b.color, a), b.width);
}

TextBox* plainLineEdit(const QFont& font, QWidget* parent)
{
    auto* edit = new TextBox(parent);
    edit->setFrame(false);
    edit->setFont(font);
    edit->setTextMargins(0, 0, 0, 0);
    QPalette clear;
    // Without a transparent base the box would paint over the panel the frame draws.
    clear.setBrush(QPalette::Base, Qt::transparent);
    edit->setPalette(clear);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    return edit;
}
