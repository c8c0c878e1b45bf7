/*
 * Makes a plain widget focusable by Tab and has FacePress turn presses into clicked.
 */
#include "ClickArea.h"

#include "Focus/FocusMark.h"
#include "Presses/FacePress.h"

ClickArea::ClickArea(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    new FocusMark(this);
    new FacePress(this, [this] { emit clicked(); });
}
