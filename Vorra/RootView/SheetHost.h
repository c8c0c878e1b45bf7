#pragma once

#include "AppModel/Sheet.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class AppModel;
class QWidget;

// Shows the model's sheet: while AppModel::sheet holds a value, a window-modal dialog made for it
// by the factory registered for its kind is open over the window, opened with open(); closing it
// (its own buttons, Escape, the window's close button) sets the model's sheet back to none, and
// setting the model's sheet to none or to another sheet closes it (the other sheet opens fresh).
// The host gives every dialog the window as parent, deletes it on close and lets it follow the
// window's appearance; the dialog fixes its own size.
//
// The sheets register their dialogs once (see registerStandardSheets in StandardSheets.cpp):
//     SheetHost::registerFactory(Sheet::Kind::payment,
//         [](AppModel& m, const Sheet& sheet, QWidget* parent) { return new PaymentSheet(m, sheet.record, parent); });
// A kind without a factory shows a small placeholder.
class SheetHost : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QDialog*(AppModel& model, const Sheet& sheet, QWidget* parent)>;

    static void registerFactory(Sheet::Kind kind, Factory factory);
    static bool hasFactory(Sheet::Kind kind);
    // The factory registered for a kind, or an empty one.
    static Factory factory(Sheet::Kind kind);

    SheetHost(AppModel& model, QWidget* window);
    ~SheetHost() override;

    // A new dialog for the sheet: the one its kind's factory makes, else the placeholder. The
    // screenshot mode draws sheets on their own through it.
    static QDialog* make(AppModel& model, const Sheet& sheet, QWidget* parent);

    // The dialog open now, or null.
    QDialog* dialog() const { return m_dialog; }
    // The placeholder of a kind without its dialog, and the plain view of a bank result.
    static QDialog* placeholder(const Sheet& sheet, QWidget* parent);
    static QDialog* textSheet(const QString& text, QWidget* parent);
    static QString kindName(Sheet::Kind kind);

private:
    void sheetChanged();
    void closeDialog();

    AppModel& m_model;
    QWidget* m_window;
    QPointer<QDialog> m_dialog;
    QString m_shownID;
};

// Registers the dialog of every sheet that exists; runs once, however often it is called.
void registerStandardSheets();
