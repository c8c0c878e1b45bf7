#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// The modal sheet open over the main window and what it is about. Two sheets are the same sheet
// when their ids are equal: the same case about the same record.
struct Sheet {
    enum class Kind { payment, creditNote, reminder, rebill, recurring, exportYear, onboarding, rates };

    Kind kind = Kind::onboarding;
    QUuid record; // the invoice, document or client of payment, creditNote, reminder and rebill

    static Sheet payment(const QUuid& invoice) { return { Kind::payment, invoice }; }
    static Sheet creditNote(const QUuid& invoice) { return { Kind::creditNote, invoice }; }
    static Sheet reminder(const QUuid& document) { return { Kind::reminder, document }; }
    static Sheet rebill(const QUuid& client) { return { Kind::rebill, client }; }
    static Sheet recurring() { return { Kind::recurring, {} }; }
    static Sheet exportYear() { return { Kind::exportYear, {} }; }
    static Sheet onboarding() { return { Kind::onboarding, {} }; }
    static Sheet rates() { return { Kind::rates, {} }; }

    // "pay-" and the invoice's id in upper case, "export", "onboarding", …
    QString id() const;

    bool operator==(const Sheet& other) const { return id() == other.id(); }
};

namespace SheetKinds {
// Every kind of sheet the window can show, in the order they are declared: a kind declared is in
// it, with nothing to add by hand.
const QList<Sheet::Kind>& all();

// The title of the sheet's window, where the sheet sets none of its own.
QString title(Sheet::Kind kind);

// The name its picture is saved under.
QString pictureName(Sheet::Kind kind);

// Whether a sheet of the kind is about a record (and its id names the record).
bool aboutARecord(Sheet::Kind kind);
} // namespace SheetKinds
