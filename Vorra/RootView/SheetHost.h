#pragma once

#include "AppModel/Sheet.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AppModel;
class QWidget;
class ViewFactory;

// Shows the model's sheet: while AppModel::sheet holds a value, a window-modal dialog made for it
// by the window's view factory is open over the window, opened with open(); closing it
// (its own buttons, Escape, the window's close button) sets the model's sheet back to none, and
// setting the model's sheet to none or to another sheet closes it (the other sheet opens fresh).
// The host gives every dialog the window as parent, deletes it on close and lets it follow the
// window's appearance; the dialog fixes its own size.
//
// As the sheet goes the keyboard goes back where it was in the window; where that, or the control
// the sheet was opened from, has gone with what the sheet did (Record, settling an invoice, takes its
// own button away; Draft Credit Note shows the note in place of the invoice), to the record the sheet
// acted on or made, as `toRecord` puts it there at once on what the screen shows (its list, on the
// record's row): never to the window's first stop, the rail, nor anywhere on the way. The opener
// counts however it was pressed: a screen reader presses a control where the keyboard is not.
class SheetHost : public QObject {
    Q_OBJECT
public:
    SheetHost(AppModel& model, const ViewFactory& views, QWidget* window, std::function<void()> toRecord);
    ~SheetHost() override;

    // The dialog open now, or null.
    QDialog* dialog() const { return m_dialog; }

private:
    void sheetChanged();
    void closeDialog();
    // The window the sheet was over takes the keyboard back as the sheet goes: where it was, else on
    // the record.
    void giveKeyboardBack(const QDialog* sheet);

    AppModel& m_model;
    const ViewFactory& m_views;
    QWidget* m_window;
    std::function<void()> m_toRecord;
    QPointer<QDialog> m_dialog;
    QString m_shownID;
    // What had the keyboard in the window as the dialog opened; none when nothing of it had it.
    std::optional<QPointer<QWidget>> m_keyboardWas;
    // The control the press that opened the dialog came from; none when no press is known.
    std::optional<QPointer<QWidget>> m_openedFrom;
};
