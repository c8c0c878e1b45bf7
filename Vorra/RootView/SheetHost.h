#pragma once

#include "AppModel/Sheet.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class AppModel;
class QWidget;
class ViewFactory;

// Shows the model's sheet: while AppModel::sheet holds a value, a window-modal dialog made for it
// by the window's view factory is open over the window, opened with open(); closing it
// (its own buttons, Escape, the window's close button) sets the model's sheet back to none, and
// setting the model's sheet to none or to another sheet closes it (the other sheet opens fresh).
// The host gives every dialog the window as parent, deletes it on close and lets it follow the
// window's appearance; the dialog fixes its own size.
class SheetHost : public QObject {
    Q_OBJECT
public:
    SheetHost(AppModel& model, const ViewFactory& views, QWidget* window);
    ~SheetHost() override;

    // The dialog open now, or null.
    QDialog* dialog() const { return m_dialog; }

private:
    void sheetChanged();
    void closeDialog();
    // The window the sheet was over takes the keyboard back as the sheet goes.
    void giveKeyboardBack(const QDialog* sheet);

    AppModel& m_model;
    const ViewFactory& m_views;
    QWidget* m_window;
    QPointer<QDialog> m_dialog;
    QString m_shownID;
};
