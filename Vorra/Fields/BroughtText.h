#pragma once

#include "Models/TextRules.h"

#include <QString>
#include <QStringView>
#include <QValidator>

#include <functional>

class QDropEvent;
class QLineEdit;

// Text brought into a box by any way: typed, pasted (the keys, the box's menu, the Edit menu),
// pasted with the middle button (the primary selection), dropped, or set through the accessibility
// interface. Every way is read one way, in one order: the text is made one line of what can be seen
// (OneLine), for a box of one value without the blanks around it (reading); then it is judged: a
// text that adds nothing a person can see to the box (no plain text at all, as a clipboard of HTML
// alone, or only characters no one sees or a line break) changes nothing, a selection it would
// replace included, and nothing is said of it (addsNothing).
//
// What a box takes comes in one line as one step of the undo history of its own, as the box's own
// paste makes it: Ctrl+Z takes it back alone, neither what was done before it nor what is typed
// after it.
//
// A box whose text is one value (a number field's, a date's) takes such a text whole, in place of
// its own: a paste replaces the value, right or wrong, for the caller to judge as it stands, or,
// where the caller says so, only when the caller takes it; a drop or the middle button replaces it
// only when the caller takes it, and is refused whole otherwise, the drag never landing and nothing
// joining the value. Text dragged from another box is copied, never moved: the box it came from
// keeps its text.
//
// A box of a code (a field the books keep as one, TextRules::ruleOf) keeps a text as the books keep
// a code (UnseenText::asCode), however it comes in: no blank of any kind, nothing unseen. A space
// typed into it changes nothing, and a code pasted across two lines comes in as one.
class BroughtText {
public:
    // What a box holds: a text of one line, one value (a number, a date), or a code.
    enum class Kind { text, value, code };

    explicit BroughtText(QLineEdit* box)
        : m_box(box)
    {
    }

    // What a box reads of a text brought in: one line of what can be seen, for a value without the
    // blanks around it, for a code without any blank. Empty for a text that brings nothing a person
    // can see.
    static QString reading(QStringView text, Kind kind);
    // What a box of the kind keeps of its text, however it changed. `caret` moves with the text
    // before it; where the text is being typed (`typing`), a joiner typed last into a box of text
    // waits for the letter typed next.
    static QString kept(QStringView text, Kind kind, int* caret = nullptr, bool typing = true);
    // Whether `brought`, put in place of the part [from, to) of `before`, adds nothing a person can
    // see to what the box reads: such a text changes nothing, the part it would replace included.
    static bool addsNothing(QStringView before, qsizetype from, qsizetype to, QStringView brought, Kind kind);
    // Whether a change of a box's text from `before` to `after`, however it was made, puts in a text
    // that adds nothing a person can see. A change that only takes text out puts nothing in, and is
    // a change. With the caret where typing leaves it (none for a text brought whole), a joiner
    // typed last into a box of text, which waits for the letter typed next, is something a person
    // is writing; in a box of one value it never is.
    static bool changesNothingSeen(QStringView before, QStringView after, int caret = -1, Kind kind = Kind::text);

    // Makes the box one value's: `takes` says whether a text (as read) stands for a value the caller
    // keeps; `refused` hears of one it does not, dropped, pasted with the middle button, or pasted
    // where the caller judges pastes too; `lands` puts a value taken in place (by default its text
    // replaces the box's, as one step of the undo history).
    void setTakesWhole(std::function<bool(const QString&)> takes, std::function<void(const QString&)> refused);
    void setLands(std::function<void(const QString&)> lands) { m_lands = std::move(lands); }
    // A paste into a box of one value is refused whole, as a drop is, unless the caller takes it.
    void setJudgesPastes(bool judges) { m_judgesPastes = judges; }
    bool isOneValue() const { return bool(m_takes); }
    // Makes the box keep its text as the books keep the field it edits: a code, or one line.
    void keepAs(TextRule rule) { m_code = rule == TextRule::code; }

    // Pastes the clipboard's text, as said above.
    void paste();
    // Pastes the primary selection: into a box of text where the caret is, into a box of one value
    // whole or not at all.
    void pasteSelection();

    // Takes a drag over the box (its enter and moves) or a drop on it, by what it brings: a text
    // the box reads nothing of, or a value the caller does not take, is refused (ignored), the drag
    // never landing; a value the caller takes is a copy, put whole in place of the box's as it is
    // dropped; a text into a box of text goes to `asText`, the box's own handler of the event, and
    // is a copy when it comes from elsewhere. A value is not rearranged by dragging inside it.
    void drag(QDropEvent* event, const std::function<void()>& asText);

    // Keeps a box's text to what it can read, however it changes (keys, a screen reader, the box's
    // own paste or drop): a change that puts in only what no one sees changes nothing; any other is
    // made one line (OneLine). The text the program shows (`showing` says when) stays as it is;
    // `before` is the text the box held before the change; `kind` what the box holds; `typing`
    // whether the change is being typed (keys, an input method), where a joiner typed last waits.
    class Validator : public QValidator {
    public:
        struct Box {
            std::function<bool()> showing;
            std::function<QString()> before;
            std::function<Kind()> kind;
            std::function<bool()> typing;
        };
        Validator(QObject* parent, Box box);
        State validate(QString& input, int& caret) const override;

    private:
        Box m_box;
    };

    // What the box holds: a text, one value (isOneValue), or a code.
    Kind kind() const { return isOneValue() ? Kind::value : m_code ? Kind::code : Kind::text; }

private:
    // How a drag over the box is taken: refused, whole (a box of one value), or as text a box takes
    // where it is dropped.
    enum class Take { refused, whole, asText };
    Take takeOf(const QDropEvent* event) const;
    // A text brought whole into a box of one value: taken and put in place, or refused.
    void takeWhole(const QString& text, bool judged);
    // Puts a value's whole text in place of the box's, as one step of the undo history.
    void replaceWhole(const QString& text);
    // Puts the text where the caret is, over the selection, as one step of the undo history.
    void insert(const QString& text);
    // Ends the step of the undo history in hand: what comes next is a step of its own.
    void endStep();

    QLineEdit* m_box;
    std::function<bool(const QString&)> m_takes;
    std::function<void(const QString&)> m_refused;
    std::function<void(const QString&)> m_lands;
    bool m_judgesPastes = false;
    bool m_code = false;
};
