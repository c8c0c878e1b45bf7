#pragma once

// What the key census reads off the window and the books: how a control is spoken, whether it is
// pressed or holds a value, the editor it belongs to, and what a change of the books did.

#include "ClientsView/ItemEditor.h"
#include "SettingsView/SettingsWindow.h"
#include "Views/RecordEditor.h"

#include "AppModel/AppModel.h"
#include "AppModel/Selection.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QPushButton>
#include <QSet>

#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Census {

QString spoken(QWidget* widget)
{
    if (!widget)
        return u"nothing"_s;
    QString name;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
        QAccessibleInterface* focused = accessible->focusChild();
        name = (focused ? focused : accessible)->text(QAccessible::Name);
    }
    if (name.isEmpty()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            name = button->text();
    }
    if (name.isEmpty())
        name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + u" '"_s + name + u"'"_s;
}

// A control pressed rather than typed or chosen in: a push button, a tool button or a link.
// A switch, a check box and a segment of a picker hold a value, as a field does.
bool isButton(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button) {
        // A button painted in a row of a list, which the keyboard reaches inside the list.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface* focused = accessible ? accessible->focusChild() : nullptr;
        return focused && (focused->role() == QAccessible::Button || focused->role() == QAccessible::ButtonMenu);
    }
    if (button->isCheckable() || qobject_cast<QCheckBox*>(button))
        return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (QByteArrayView(up->metaObject()->className()) == "SegmentPicker")
            return false;
    }
    return true;
}

// The editor, sheet or settings page a control belongs to, whose fields must all come before
// its buttons that change the books; none for a control of a screen outside its editor.
QWidget* editorOf(QWidget* control)
{
    if (!control)
        return nullptr;
    QWidget* window = control->window();
    if (qobject_cast<QDialog*>(window))
        return window;
    if (auto* settings = qobject_cast<SettingsWindow*>(window))
        return settings->page(settings->currentIndex());
    QWidget* editor = nullptr;
    for (QWidget* up = control; up && up != window; up = up->parentWidget()) {
        if (RecordEditor::markOf(up))
            editor = up; // the outermost
    }
    return editor;
}

QString editorName(QWidget* editor)
{
    if (!editor)
        return {};
    return QString::fromLatin1(editor->metaObject()->className()) + u' ' + editor->objectName();
}

// The button a key pressed on `focused` presses: in a sheet, Return is the primary button's
// unless the focused one takes it.
QWidget* actingButton(QWidget* focused, Qt::Key key)
{
    auto* dialog = qobject_cast<QDialog*>(focused->window());
    if (key != Qt::Key_Return || !dialog)
        return focused;
    if (auto* push = qobject_cast<QPushButton*>(focused); push && (push->autoDefault() || push->isDefault()))
        return focused;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible())
            return button;
    }
    return focused;
}

// What an editor writes into as its fields are edited: one record, or the business's settings (a
// settings page); nothing for a sheet, whose fields reach the books only through its button.
struct Edited {
    enum class Kind { nothing, expense, document, client, item, settings };
    Kind kind = Kind::nothing;
    QUuid id;
};

Edited editedBy(QWidget* editor, const AppModel& model)
{
    if (!editor || qobject_cast<QDialog*>(editor))
        return {};
    if (qobject_cast<SettingsWindow*>(editor->window()))
        return { Edited::Kind::settings, {} };
    const std::optional<RecordEditor::Edits> edits = RecordEditor::markOf(editor);
    if (!edits)
        return {};
    const Selection& chosen = model.selection();
    switch (*edits) {
    case RecordEditor::Edits::expense:
        if (chosen.selectedExpense())
            return { Edited::Kind::expense, *chosen.selectedExpense() };
        break;
    case RecordEditor::Edits::document:
        if (chosen.selectedDoc())
            return { Edited::Kind::document, *chosen.selectedDoc() };
        break;
    case RecordEditor::Edits::client:
        if (chosen.selectedClient())
            return { Edited::Kind::client, *chosen.selectedClient() };
        break;
    case RecordEditor::Edits::item:
        if (auto* item = qobject_cast<ItemEditor*>(editor))
            return { Edited::Kind::item, item->id() };
        break;
    }
    return {};
}

// Puts the record of `list` with the id back as `before` holds it; false when either lacks it.
template <typename List>
bool putBack(List& list, const List& before, const QUuid& id)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size() && at < 0; ++i) {
        if (list.at(i).id == id)
            at = i;
    }
    for (qsizetype i = 0; at >= 0 && i < before.size(); ++i) {
        if (before.at(i).id == id) {
            list[at] = before.at(i);
            return true;
        }
    }
    return false;
}

// Whether the books changed in what the editor edits alone, as its fields change it: the record
// kept, in the state it was in (a document's lines are its own), or the settings.
bool editsOnly(const Library& before, const Library& after, const Edited& edited)
{
    if (before == after)
        return false;
    Library back = after;
    switch (edited.kind) {
    case Edited::Kind::nothing:
        return false;
    case Edited::Kind::expense:
        if (!putBack(back.expenses, before.expenses, edited.id))
            return false;
        break;
    case Edited::Kind::document: {
        const std::optional<Document> was = before.document(edited.id);
        const std::optional<Document> is = after.document(edited.id);
        if (!was || !is || was->state != is->state || !putBack(back.documents, before.documents, edited.id))
            return false;
        break;
    }
    case Edited::Kind::client:
        if (!putBack(back.clients, before.clients, edited.id))
            return false;
        back.projects = before.projects; // its projects are rows of its editor
        break;
    case Edited::Kind::item:
        if (!putBack(back.items, before.items, edited.id))
            return false;
        break;
    case Edited::Kind::settings:
        back = before;
        back.clients = after.clients;
        back.items = after.items;
        back.projects = after.projects;
        back.expenses = after.expenses;
        back.recurring = after.recurring;
        back.documents = after.documents;
        back.accounts = after.accounts;
        back.transactions = after.transactions;
        back.rates = after.rates;
        break;
    }
    return back == before;
}

// What a change of the books did: records made only, or records removed or rewritten.
struct Change {
    QStringList made;
    QStringList acted; // a document issued or sent, a link made: what the button is for, values kept
    QStringList rewritten; // removed, moved to another record, unlinked, or its values replaced
    bool any() const { return !made.isEmpty() || !acted.isEmpty() || !rewritten.isEmpty(); }
    QString said() const { return (made + acted + rewritten).join(u", "_s); }
};

template <typename List>
void compare(const QString& kind, const List& before, const List& after, Change& change);

// An expense re-billed, matched or made the first of a repeating one gains a link and keeps its
// values, what the button is for; one given another project, client or category has moved.
void compareExpense(const Expense& before, const Expense& after, Change& change)
{
    Expense rest = after;
    if (!before.rebilledInvoiceID && after.rebilledInvoiceID)
        rest.rebilledInvoiceID = before.rebilledInvoiceID;
    if (!before.bankTxnID && after.bankTxnID)
        rest.bankTxnID = before.bankTxnID;
    if (!before.recurringID && after.recurringID)
        rest.recurringID = before.recurringID;
    if (rest == before) {
        change.acted.append(u"expense linked"_s);
        return;
    }
    Expense kept = before;
    kept.rebilledInvoiceID = rest.rebilledInvoiceID;
    kept.bankTxnID = rest.bankTxnID;
    kept.recurringID = rest.recurringID;
    const bool moved = rest.projectID != before.projectID || rest.clientID != before.clientID
        || rest.categoryID != before.categoryID;
    change.rewritten.append(kept == rest ? u"expense unlinked"_s : moved ? u"expense moved"_s : u"expense changed"_s);
}

// A bank line paired with an expense or a payment, or set aside, keeps its values: what the button
// is for. One that loses its pairing is unlinked.
void compareBankLine(const BankTransaction& before, const BankTransaction& after, Change& change)
{
    BankTransaction rest = after;
    if (!before.isMatched() && !before.ignored && (after.isMatched() || after.ignored)) {
        rest.expenseID = before.expenseID;
        rest.invoiceID = before.invoiceID;
        rest.paymentID = before.paymentID;
        rest.ignored = before.ignored;
    }
    if (rest == before)
        change.acted.append(after.ignored ? u"bank line set aside"_s : u"bank line matched"_s);
    else
        change.rewritten.append(
            before.isMatched() || before.ignored ? u"bank line unmatched"_s : u"bank line changed"_s);
}

// A document's lines and payments as records of their own; its issuing or sending, or its link to
// the document made from it, as an act.
void compareDocument(const Document& before, const Document& after, Change& change)
{
    compare(u"line"_s, before.lines, after.lines, change);
    compare(u"payment"_s, before.payments, after.payments, change);
    Document rest = after;
    rest.lines = before.lines;
    rest.payments = before.payments;
    if (rest == before)
        return;
    if (!before.linkedID && after.linkedID) {
        rest.linkedID = before.linkedID;
        if (rest == before) {
            change.acted.append(u"document linked"_s);
            return;
        }
    }
    if (rest.state != before.state) {
        change.acted.append(u"document issued or its state changed"_s);
        return;
    }
    rest.sentOn = before.sentOn;
    rest.remindersSent = before.remindersSent;
    rest.lastReminder = before.lastReminder;
    if (rest == before)
        change.acted.append(u"document sent"_s);
    else
        change.rewritten.append(u"document changed"_s);
}

template <typename List>
void compare(const QString& kind, const List& before, const List& after, Change& change)
{
    QHash<QUuid, qsizetype> was;
    for (qsizetype i = 0; i < before.size(); ++i)
        was.insert(before.at(i).id, i);
    QSet<QUuid> seen;
    for (const auto& record : after) {
        using Record = std::decay_t<decltype(record)>;
        seen.insert(record.id);
        const auto at = was.constFind(record.id);
        if (at == was.constEnd())
            change.made.append(kind);
        else if (!(before.at(*at) == record)) {
            if constexpr (std::is_same_v<Record, Document>)
                compareDocument(before.at(*at), record, change);
            else if constexpr (std::is_same_v<Record, Expense>)
                compareExpense(before.at(*at), record, change);
            else if constexpr (std::is_same_v<Record, BankTransaction>)
                compareBankLine(before.at(*at), record, change);
            else
                change.rewritten.append(kind + u" changed"_s);
        }
    }
    for (const auto& record : before) {
        if (!seen.contains(record.id))
            change.rewritten.append(kind + u" removed"_s);
    }
}

Change changeOf(const Library& before, const Library& after)
{
    Change change;
    if (before == after)
        return change;
    compare(u"expense"_s, before.expenses, after.expenses, change);
    compare(u"document"_s, before.documents, after.documents, change);
    compare(u"client"_s, before.clients, after.clients, change);
    compare(u"item"_s, before.items, after.items, change);
    compare(u"project"_s, before.projects, after.projects, change);
    compare(u"category"_s, before.categories, after.categories, change);
    compare(u"rule"_s, before.rules, after.rules, change);
    compare(u"bank line"_s, before.transactions, after.transactions, change);
    compare(u"recurring expense"_s, before.recurring, after.recurring, change);
    QHash<QString, qint64> rates;
    for (const FXRate& rate : before.rates)
        rates.insert(rate.currency, rate.rateMicros);
    for (const FXRate& rate : after.rates) {
        if (!rates.contains(rate.currency))
            change.made.append(u"rate"_s);
        else if (rates.take(rate.currency) != rate.rateMicros)
            change.rewritten.append(u"rate changed"_s);
    }
    for (qsizetype i = 0; i < rates.size(); ++i)
        change.rewritten.append(u"rate removed"_s);
    // The number series move with the documents they number.
    Library lists = after;
    lists.series = before.series;
    lists.rates = before.rates;
    lists.expenses = before.expenses;
    lists.documents = before.documents;
    lists.clients = before.clients;
    lists.items = before.items;
    lists.projects = before.projects;
    lists.categories = before.categories;
    lists.rules = before.rules;
    lists.transactions = before.transactions;
    lists.recurring = before.recurring;
    if (!(lists == before))
        change.rewritten.append(u"settings changed"_s);
    return change;
}

} // namespace Census

} // namespace
