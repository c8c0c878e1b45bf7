#pragma once

#include <QHBoxLayout>
#include <QWidget>

#include <initializer_list>

// The width of the label column of the editor's cards.
inline constexpr int kEditorLabelWidth = 110;

// A row of widgets side by side, vertically centred, `spacing` apart, kept to the leading edge.
inline QWidget* sideBySide(int spacing, std::initializer_list<QWidget*> widgets)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* widget : widgets)
        row->addWidget(widget, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return line;
}
