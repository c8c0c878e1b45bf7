/*
 * Wraps widgets in a box with a margin-free layout. The box has no parent until the caller places
 * it, and the widgets become its children.
 */
#include "Stacks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QWidget* sideBySide(int spacing, std::initializer_list<QWidget*> items, bool stretch)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    if (stretch)
        row->addStretch(1);
    return box;
}

QWidget* oneUnderAnother(int spacing, std::initializer_list<QWidget*> items)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* item : items)
        column->addWidget(item, 0, Qt::AlignLeft);
    return box;
}

QWidget* upToItsWidth(QWidget* item)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    item->setSizePolicy(QSizePolicy::Expanding, item->sizePolicy().verticalPolicy());
    row->addWidget(item, 1);
    // The item's stretch of 1 wins the width until its maximum; the spacer takes the rest. Offered
    // 500, an item with a maximum of 300 gets 300 and the spacer 200.
    row->addStretch(0);
    return box;
}
