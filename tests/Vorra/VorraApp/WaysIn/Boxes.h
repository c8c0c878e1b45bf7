#pragma once

// The boxes of a place as a person finds them: the line of text the keys go to, the field it
// belongs to, what kind of value it holds and what changes what a text means there (the currency,
// the unit, the prompt of an empty box), the name a screen reader says for it, and the note a
// refusal shows under it.

#include "Meanings.h"

#include "Vorra/Typing/Typist.h"
#include "Vorra/VorraApp/KeyCensusChanges.h"

#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/NumberField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/SearchField.h"
#include "Fields/TaxIDField.h"
#include "Money/Currency.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "SettingsView/SettingsForm.h"
#include "Views/Row.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <limits>

namespace {

namespace WaysIn {

struct Box {
    QPointer<QWidget> edit; // a QLineEdit, or a QPlainTextEdit for notes
    QPointer<QWidget> field; // the NumberField, DayPicker or KField around it, else the edit
    Kind kind = Kind::text;
    QString name; // as a screen reader says it
    QString key; // the name with its place among boxes of that name, the same in the place opened again
};

// The label of the form row the field stands in, or the name the program gives what holds it.
QString labelOf(QWidget* field, QWidget* edit)
{
    QString label = !field->objectName().isEmpty() ? field->objectName() : edit->objectName();
    for (QWidget* up = field; up && label.isEmpty(); up = up->parentWidget()) {
        if (auto* row = qobject_cast<Row*>(up))
            label = row->label()->text();
        else if (auto* formRow = qobject_cast<FormRow*>(up))
            label = formRow->label()->text();
        else if (!up->objectName().isEmpty() && up != field)
            label = up->objectName() + u" box"_s;
    }
    return label;
}

Kind kindOf(QWidget* field, QWidget* edit)
{
    if (qobject_cast<QPlainTextEdit*>(edit))
        return Kind::lines;
    if (qobject_cast<DayPicker*>(field))
        return Kind::day;
    if (qobject_cast<MoneyField*>(field))
        return Kind::money;
    if (qobject_cast<QuantityField*>(field))
        return Kind::quantity;
    if (qobject_cast<RateField*>(field))
        return Kind::rate;
    for (QWidget* up = field; up; up = up->parentWidget()) {
        if (qobject_cast<TaxIDField*>(up))
            return Kind::code;
    }
    // The boxes of the other codes: the simple regime's tax number, the PAN, the LUT's reference,
    // the bank's account number and codes, the UPI ID, an item's and a line's HSN or SAC code.
    static const QStringList codes { u"taxID"_s, u"pan"_s, u"lutReference"_s, u"bankAccountNumber"_s, u"bankIFSC"_s,
        u"bankSWIFT"_s, u"bankIBAN"_s, u"upiID"_s, u"HSN / SAC"_s, u"lineHSN box"_s };
    if (codes.contains(labelOf(field, edit)))
        return Kind::code;
    return Kind::text;
}

// The box as a person names it: as a screen reader says it, or, for a box that says no name, by
// the label of its row or the name the program gives it.
QString nameOf(QWidget* field, QWidget* edit)
{
    const QString spoken = Census::spoken(field);
    if (!spoken.endsWith(u"''"_s))
        return spoken;
    return QString::fromLatin1(field->metaObject()->className()) + u" '"_s + labelOf(field, edit)
        + u"' (no name said)"_s;
}

// What tells the box from the others of its place, whatever the keyboard is on.
QString idOf(QWidget* field, QWidget* edit)
{
    return QString::fromLatin1(field->metaObject()->className()) + u' ' + labelOf(field, edit);
}

// The boxes of the editors and sheets the window shows, in the order they were made.
QList<Box> boxesIn(QWidget* window)
{
    QList<Box> boxes;
    QHash<QString, int> seen;
    if (!window)
        return boxes;
    for (QWidget* edit : window->findChildren<QWidget*>()) {
        auto* line = qobject_cast<QLineEdit*>(edit);
        auto* area = qobject_cast<QPlainTextEdit*>(edit);
        if ((!line && !area) || !edit->isVisible() || !edit->isEnabled())
            continue;
        if ((line && line->isReadOnly()) || (area && area->isReadOnly()) || !Census::editorOf(edit))
            continue;
        QWidget* field = edit;
        bool picker = false;
        for (QWidget* up = edit->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (qobject_cast<QComboBox*>(up) || qobject_cast<SearchField*>(up))
                picker = true;
            if (qobject_cast<DayPicker*>(up) || qobject_cast<NumberField*>(up) || qobject_cast<KField*>(up)) {
                field = up;
                break;
            }
        }
        if (picker || (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && !qobject_cast<DayPicker*>(field)))
            continue;
        // The text of a new rule is what its button adds, not a value the books keep.
        if (field->objectName() == u"newRule"_s || edit->objectName() == u"newRule"_s)
            continue;
        Box box;
        box.edit = edit;
        box.field = field;
        box.kind = kindOf(field, edit);
        box.name = nameOf(field, edit);
        const QString id = idOf(field, edit);
        box.key = id + u" #"_s + QString::number(seen[id]++);
        boxes.append(box);
    }
    return boxes;
}

// What changes what a text means in the box, as the person sees it: the kind of value it holds and
// the currency its amount is in. (The unit a quantity is counted in is the person's: WaysInAtRandom.)
Traits traitsOf(const Box& box)
{
    Traits traits;
    traits.kind = box.kind;
    if (auto* money = qobject_cast<MoneyField*>(box.field.data())) {
        traits.decimals = int(Currency::of(money->currency()).exponent);
        traits.rupees = money->currency() == u"INR"_s;
    }
    return traits;
}

// What the box holds, as the books keep it: its number, day or text.
QString heldBy(const Box& box)
{
    if (auto* number = qobject_cast<NumberField*>(box.field.data()))
        return QString::number(number->value());
    if (auto* day = qobject_cast<DayPicker*>(box.field.data()))
        return day->day().iso();
    return Typist::shown(box.edit);
}

QString shownIn(const Box& box)
{
    return box.edit ? Typist::shown(box.edit) : QString();
}

// What a screen reader meets for the box: the date field itself, else its line of text.
QObject* heardAt(const Box& box)
{
    return box.kind == Kind::day ? static_cast<QObject*>(box.field.data()) : static_cast<QObject*>(box.edit.data());
}

// Whether any of the widget lies within the view of each scrolled page it stands in.
bool inView(const QWidget* widget)
{
    for (const QWidget* view = widget->parentWidget(); view && !view->isWindow(); view = view->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(view->parentWidget());
        if (area && area->viewport() == view
            && !QRect(widget->mapTo(view, QPoint()), widget->size()).intersects(view->rect()))
            return false;
    }
    return true;
}

// The words of the note a refusal shows under the field (or over it, where the window ends below):
// of the notes on the screen that lie across the field's width, the nearest under it, else the
// nearest over it, the one that starts nearer the field's left edge where two are as near. Empty when
// there is none.
QString noteUnder(const Box& box)
{
    if (!box.field)
        return {};
    QWidget* window = box.field->window();
    Typist::settle(); // the room a note takes is laid out on the next turn
    const QRect field(box.field->mapTo(window, QPoint(0, 0)), box.field->size());
    QString under;
    QString over;
    int underScore = std::numeric_limits<int>::max();
    int overScore = std::numeric_limits<int>::max();
    for (QLabel* label : window->findChildren<QLabel*>(u"refusalNote"_s)) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect note(label->mapTo(window, QPoint(0, 0)), label->size());
        if (note.left() > field.right() || note.right() < field.left())
            continue;
        const int left = std::abs(note.left() - field.left());
        if (note.top() >= field.bottom() - 2) {
            const int score = 4 * (note.top() - field.bottom()) + left;
            if (score < underScore) {
                underScore = score;
                under = label->text();
            }
        } else if (note.bottom() <= field.top() + 2) {
            const int score = 4 * (field.top() - note.bottom()) + left;
            if (score < overScore) {
                overScore = score;
                over = label->text();
            }
        }
    }
    return under.isEmpty() ? over : under;
}

// The value as the person hears it said («Kept ₹486.00.»): its figures, or its day.
QString saidAs(const Box& box, const QString& value)
{
    switch (box.kind) {
    case Kind::money:
        if (auto* money = qobject_cast<MoneyField*>(box.field.data()))
            return MoneyFormat::string(value.toLongLong(), Currency::of(money->currency()));
        break;
    case Kind::quantity:
        return MoneyFormat::quantity(value.toLongLong());
    case Kind::rate:
        return MoneyFormat::fxRate(value.toLongLong());
    case Kind::day:
        if (const std::optional<Day> day = Day::fromIso(value))
            return day->formatted(u"d MMM yyyy");
        break;
    case Kind::text:
    case Kind::code:
    case Kind::lines:
        break;
    }
    return value;
}

} // namespace WaysIn

} // namespace
