#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

// A scroll area as assistive technology reads it: its view, each scroll bar it shows (in the
// container the area keeps it in) and its corner widget, as Qt's own interface gives them. The bars
// come and go as what the area holds grows and shrinks, while a screen reader may still be walking
// the children it counted before: asked for one past the last, this answers none, where Qt's own
// reads past the end of its list and takes the program down.
class AccessibleScrollArea : public QAccessibleWidget {
public:
    explicit AccessibleScrollArea(QAbstractScrollArea* area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QWidgetList shownChildren() const;
};
