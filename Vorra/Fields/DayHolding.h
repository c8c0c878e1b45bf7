#pragma once

#include <QDate>
#include <QObject>

class DayTyping;
class FieldRefusal;
class QDateTimeEdit;

// What a date field holds until the person leaves it: the day the keys typed make (DayTyping), and
// the day stepped to or reached by keys that ended inside the field. It is reported once (chosen),
// when the person leaves it (settle); Escape puts back the day the field had before (putBack). A
// day chosen whole (the calendar, a drop, a paste, a screen reader) is reported at once, and a day
// the caller gives is shown without a report.
//
// While the field holds a day the whole program is watched, and only then: the window closing is
// the field left before the window acts, and a click anywhere (Press::PressComing) is the field
// left before the click acts, but for one on the field itself (where what is typed next begins in
// the part clicked, and the arrow opens the calendar on the day held), and one that would act on
// the day from before while the keys make none, which is stopped and refuses the keys.
class DayHolding : public QObject {
    Q_OBJECT
public:
    DayHolding(QDateTimeEdit* field, DayTyping& typing, FieldRefusal* refusal);

    // From the day the field shows now, a day set by anyone but the field itself is reported as a
    // choice, unless the field holds a day until it is left; Return tells the date again, and only a
    // day other than the one the field had is reported.
    void start();

    // Whether the field holds a day the person has not yet left it with: keys typed, or a day stepped
    // to or reached by keys that ended inside the field.
    bool holds() const;
    // The caller shows a day: what the field held belonged to the day before, and ends (keys that
    // make no day as leaving the field ends them, saying which day it kept); the day the field
    // reported or was given, shown again, keeps what the person holds in the field.
    void give(const QDate& day);
    // The keys typed end inside the field (a move to another part, the calendar): the day they make
    // is held with the rest.
    void hold();
    // The field's day is stepped: held, whatever asked for the step.
    void holdStep();
    // The person leaves what they did in the field: the day it holds is reported, once.
    void settle();
    // Escape: the day the field had before what it holds comes back; false when it holds nothing.
    bool putBack();
    // A day chosen whole: reported at once.
    void choose(const QDate& day);

    // The events that end or keep what the field holds (the typing ended, a press coming or
    // stopped); false for any other.
    bool takesEvent(QEvent* event);

signals:
    // The person chose the day.
    void chosen(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reports the day the field shows, when it differs from the one last reported or given.
    void report();
    // Watches the rest of the program while the field holds a day, and only then.
    void follow();

    QDateTimeEdit* m_field;
    DayTyping& m_typing;
    FieldRefusal* m_refusal;
    // A day stepped to, or reached by keys, is held until the field is left.
    bool m_holding = false;
    bool m_watching = false;
    // The press about to be judged is on the field itself.
    // Where the press being told of went down.
    enum class Press { elsewhere, onField, middleOnField };
    Press m_press = Press::elsewhere;
    // The day the field last reported or was given.
    QDate m_chosen;
};
