#include "ListColumn.h"

#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

ListColumn::ListColumn(const Shape& shape, QWidget* parent)
    : Surface(Theme::paper, parent)
    , m_title(new ThemedLabel(QString(), Theme::Typo::title(), Theme::ink))
    , m_titleRow(new QHBoxLayout)
    , m_header(new QVBoxLayout)
    , m_body(new QVBoxLayout)
{
    setFixedWidth(shape.width);
    m_header->setContentsMargins(shape.side, 30, shape.side, 10);
    m_header->setSpacing(10);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch(1);
    m_header->addLayout(m_titleRow);

    const int inset = shape.listInset ? shape.side : 0;
    m_body->setContentsMargins(inset, 0, inset, 0);
    m_body->setSpacing(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(m_header);
    column->addLayout(m_body, 1);
}

void ListColumn::setNewButton(QWidget* button, Qt::Alignment alignment)
{
    m_titleRow->addWidget(button, 0, alignment);
}

void ListColumn::addControl(QWidget* control, Qt::Alignment alignment)
{
    m_header->addWidget(control, 0, alignment);
}

void ListColumn::setList(QWidget* list, QWidget* nothing)
{
    m_list = list;
    m_nothing = nothing;
    m_body->insertWidget(0, list, 1);
    if (nothing)
        m_body->insertWidget(1, nothing, 1);
}

void ListColumn::setFooter(QWidget* footer)
{
    m_body->addWidget(footer);
}

void ListColumn::showEmpty(bool empty)
{
    if (!m_nothing)
        return;
    // The keyboard stays with the list while the line stands in its place (a delete emptied it, or a
    // search left nothing), and goes back to it as it comes back (the delete's Undo): hidden first,
    // either would hand it on to the next control of the window, the rail.
    QWidget* shown = empty ? m_nothing : m_list;
    QWidget* hidden = empty ? m_list : m_nothing;
    const QWidget* focus = QApplication::focusWidget();
    const bool keeps = focus && (focus == hidden || hidden->isAncestorOf(focus));
    shown->setVisible(true);
    if (keeps)
        shown->setFocus(Qt::OtherFocusReason);
    hidden->setVisible(false);
}
