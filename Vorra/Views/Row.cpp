/*
 * Builds a form row whose label and content share a first baseline, and keeps the inputs'
 * accessible names equal to the label's text.
 */
#include "Row.h"

#include "Accessibility/Accessible.h"
#include "Baseline.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>

Row::Row(const QString& label, int width, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_label(new ThemedLabel(label, Theme::Typo::small(), Theme::ink2))
{
    m_label->setFixedWidth(width);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (QWidget* target : Accessible::labelTargets(content))
        m_named.append(target);
    // Runs once m_named is filled, so the inputs get their name at construction too.
    setLabel(label);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_label, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Content that cannot grow keeps its own width at the left edge.
    const bool grows = (content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag)
        && content->maximumWidth() >= QWIDGETSIZE_MAX;
    column->addWidget(content, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
    // In a row taller than the content, the stretch takes the spare height below it.
    column->addStretch(1);
    row->addLayout(column, 1);

    // Line the two first baselines up by moving whichever starts higher down.
    const int shift = firstBaseline(content) - firstBaseline(m_label);
    // With first baselines at 20 for the content and 14 for the label, the label's top margin
    // becomes 6; with the two swapped, 6 pixels go above the content.
    if (shift > 0)
        m_label->setContentsMargins(0, shift, 0, 0);
    else if (shift < 0)
        column->insertSpacing(0, -shift);
}

void Row::setLabel(const QString& text)
{
    m_label->setTextIfChanged(text);
    for (QWidget* target : std::as_const(m_named)) {
        // Null once that input has been deleted.
        if (target)
            Accessible::rename(target, text);
    }
}
