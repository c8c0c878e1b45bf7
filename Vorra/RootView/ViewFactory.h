#pragma once

#include "AppModel/Screen.h"
#include "AppModel/Sheet.h"

class AppModel;
class QDialog;
class QWidget;

// Makes what the window shows: the widget of each screen and the dialog of each sheet. The window
// is given one when it is made (StandardViews in the program); a test may give its own.
class ViewFactory {
public:
    virtual ~ViewFactory() = default;

    // A new widget for the screen, bound to the model.
    virtual QWidget* screen(Screen screen, AppModel& model) const = 0;
    // A new dialog for the sheet, with `parent` as its parent.
    virtual QDialog* sheet(const Sheet& sheet, AppModel& model, QWidget* parent) const = 0;
};
