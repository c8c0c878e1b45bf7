/*
 * Makes a plain widget act as a button: Tab focuses it, FacePress's callback emits clicked().
 */
#include "ClickArea.h"

#include "FacePress.h"
#include "FocusMark.h"

ClickArea::ClickArea(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    new FocusMark(this);
    new FacePress(this, [this] { emit clicked(); });
}
