#pragma once

#include <QWidget>

#include <initializer_list>

// A plain widget holding widgets side by side (centred on each other) or one under another
// (leading-aligned), `spacing` apart, with a stretch after the last one unless told otherwise.
QWidget* sideBySide(int spacing, std::initializer_list<QWidget*> items, bool stretch = true);
QWidget* oneUnderAnother(int spacing, std::initializer_list<QWidget*> items);
// A widget that takes the width it is offered up to its own maximum width, at the leading edge.
QWidget* upToItsWidth(QWidget* item);
