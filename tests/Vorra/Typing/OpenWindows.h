#pragma once

#include "Typist.h"
#include "support/ChildByName.h"

#include "AppModel/AppModel.h"
#include "RootView/SheetHost.h"
#include "SettingsView/SettingsWindow.h"
#include "support/Patience.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The windows over the main one, opened as a person finds them: shown, active, and the keyboard
// wherever they put it.
namespace OpenWindows {

// The model's sheet, as the window's sheet host shows it; none when it did not open.
inline QDialog* sheet(AppModel& model, QWidget* window, const Sheet& sheet)
{
    model.screenState().setSheet(sheet);
    Typist::settle();
    QDialog* dialog = child<SheetHost>(window, u"sheetHost"_s)->dialog();
    if (!dialog)
        return nullptr;
    QApplication::setActiveWindow(dialog);
    (void)QTest::qWaitForWindowActive(dialog, kPatientMs);
    Typist::settle();
    return dialog;
}

// The settings window (without the self-update's tab) on a page, made when there is none.
inline SettingsWindow* settings(AppModel& model, std::unique_ptr<SettingsWindow>& held, int page)
{
    if (!held)
        held = std::make_unique<SettingsWindow>(model, SettingsWindow::Updates {});
    held->setCurrentIndex(page);
    held->show();
    QApplication::setActiveWindow(held.get());
    (void)QTest::qWaitForWindowActive(held.get(), kPatientMs);
    Typist::settle();
    return held.get();
}

} // namespace OpenWindows
