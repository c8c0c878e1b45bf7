#pragma once

#include "DayText.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class FieldRefusal;
class QDateTimeEdit;
class QLineEdit;

// The keys typed into a date field since the person began typing in it, read together from the part
// they were begun in (DayText::Typing), or a text a screen reader set that the field refused, with the
// keys typed after it.
//
// While they are typed the field's box shows them as typed, in place of the parts they stand for,
// written past the date edit and its validator, which would read a half-typed text as a date of
// their own («31 Jun» as 30 Jun). Once no more keys can make a real day of them, or Return or a
// press was refused for them, they are refused: the field's outline is brick until the next key,
// and the reason is said under the field and to a screen reader (FieldRefusal, Refusals, BusEdits).
// Their end makes the day they make the field's, or shows the day it had again, saying which.
class DayTyping {
public:
    // `field` shows the keys in its box `box`; `refusal` says why they make no day.
    DayTyping(QDateTimeEdit* field, QLineEdit* box, FieldRefusal* refusal);
    DayTyping(const DayTyping&) = delete;
    DayTyping& operator=(const DayTyping&) = delete;

    // Heard as keys begin or end being typed: what the field holds changes with them.
    void setFollow(std::function<void()> follow) { m_follow = std::move(follow); }

    bool isTyping() const { return !m_keys.isEmpty(); }
    // The real day the keys make, none while they make none or none are typed (the keys typed last,
    // ended, made the field's day, and the day they were typed over is gone with them).
    std::optional<QDate> day() const { return isTyping() ? m_keys.day() : std::nullopt; }
    // Keys typed that make no real day: what would act on the day from before is refused for them.
    bool makesNoDay() const { return isTyping() && !day(); }
    // Whether the keys are refused as they stand, the outline brick.
    bool isRefused() const { return m_refused; }

    // A key typed into the field, with the text it brings; what no one sees in it is left out.
    void type(const QString& key);
    // Backspace: the last key typed taken back; every key taken back, the day the field had.
    void erase();
    // A text set whole (as a box reads one brought in) that makes no day: in the box as set, refused,
    // the day the field had held under it.
    void setWhole(const QString& text);
    // Refuses the keys typed for the key or press that would act on the day from before.
    void refuse();
    // Ends the typing: the day the keys make comes in, or the day the field had shows again, said.
    void end();
    // Forgets the keys typed and their refusal.
    void stop();
    // The field shown again (its window restored): the keys as typed, refused as they were, not the
    // day the date edit shows again as it comes on screen.
    void showAgain();

private:
    // Shows the keys typed so far in place of the parts they stand for (the day the field had when
    // there are none left).
    void show(const QString& typed);
    // Puts the text in the box with the caret at `caret`, as it stands.
    void showText(const QString& text, int caret);
    // Why the keys typed make no day, in the person's words; empty while they make one.
    QString refusal() const;
    // Tells the window and the screen reader what the field refuses now.
    void followRefusal();

    QDateTimeEdit* m_field;
    QLineEdit* m_box;
    FieldRefusal* m_refusal;
    std::function<void()> m_follow = [] {};
    DayText::Typing m_keys;
    // The part the typing has reached.
    int m_at = DayText::dayPart;
    // Return came on keys that make no real day, or the keys typed make no date whatever follows.
    bool m_refused = false;
};
