#pragma once

#include "Models/Library.h"

#include <QKeySequence>
#include <QList>
#include <QString>

// What the detail pane offers for a document, by its kind, state and status: one or two action
// buttons for the next step, and the "More actions" menu with the rest. Worked out afresh from the
// document at every refresh; nothing here is ever disabled, the model reports what cannot be done.
namespace DocActions {

enum class Command {
    emailDraft, // issue, then hand an e-mail with the PDF to the mail program
    issue,
    remind, // the reminder (e-mail) sheet
    recordPayment,
    makeInvoice,
    savePDF,
    print,
    reveal,
    duplicate,
    creditNote,
    markAccepted,
    markDeclined,
    openLinked,
    deleteDraft,
    voidDocument,
};

struct Button {
    Command command;
    QString title;
    bool primary = false;
    QString tooltip;
    QKeySequence shortcut;

    bool operator==(const Button&) const = default;
};

struct MenuItem {
    Command command;
    QString title;
    bool destructive = false;

    bool operator==(const MenuItem&) const = default;
};

// The menu's two groups are parted by a separator, and so is the last item; a group may be empty.
struct Menu {
    QList<MenuItem> files; // save, print, show the archived PDF
    QList<MenuItem> changes; // duplicate, credit, answer, open the linked document
    QList<MenuItem> ending; // delete the draft or void

    bool operator==(const Menu&) const = default;
};

QList<Button> buttons(const Library& library, const Document& document, DocStatus status);
Menu menu(const Library& library, const Document& document);

} // namespace DocActions
