#pragma once

#include "ViewFactory.h"

// Every screen and sheet of the program, one case each: a screen or sheet kind without its case
// does not build.
class StandardViews : public ViewFactory {
public:
    QWidget* screen(Screen screen, AppModel& model) const override;
    QDialog* sheet(const Sheet& sheet, AppModel& model, QWidget* parent) const override;
};
