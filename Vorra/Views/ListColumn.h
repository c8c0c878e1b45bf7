#pragma once

#include "Pieces/Surfaces.h"

class QHBoxLayout;
class QVBoxLayout;
class ThemedLabel;

// The left column of a list screen (expenses, invoices, clients): the title with the screen's New
// button beside it, the controls under them (pickers, the search field, filters), then the list, or
// a line saying there is nothing in its place, and what goes under the list. The screen that owns it
// fills it and keeps its state; the column only lays it out.
class ListColumn : public Surface {
    Q_OBJECT
public:
    struct Shape {
        int width;
        // The header's margin at either side; the list's too when it is inset.
        int side;
        // The list keeps the header's side margins instead of running from edge to edge.
        bool listInset = false;
    };

    ListColumn(const Shape& shape, QWidget* parent = nullptr);

    ThemedLabel* titleLabel() const { return m_title; }
    void setNewButton(QWidget* button, Qt::Alignment alignment = {});
    // A control under the title, after those added before it.
    void addControl(QWidget* control, Qt::Alignment alignment = {});
    // The list, and the line shown in its place while it is empty (without one, the list always shows).
    void setList(QWidget* list, QWidget* nothing = nullptr);
    // What goes under the list, across the column.
    void setFooter(QWidget* footer);
    // The list, or the line saying there is nothing.
    void showEmpty(bool empty);

private:
    ThemedLabel* m_title;
    QHBoxLayout* m_titleRow;
    QVBoxLayout* m_header;
    QVBoxLayout* m_body;
    QWidget* m_list = nullptr;
    QWidget* m_nothing = nullptr;
};
