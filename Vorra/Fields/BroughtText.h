#pragma once

#include <QString>

#include <functional>

class QDropEvent;
class QLineEdit;

// Text brought into a box whole: pasted (the keys, the menu's Paste), dropped, or pasted with the
// middle button (the primary selection). A paste that brings no plain text (a clipboard holding
// only a picture or a page's HTML) changes nothing, a selection over which it comes included; one
// that does comes in one line (OneLine) as one step of the undo history.
//
// A box whose text is one value (a number field's) takes such a text whole, in place of its own:
// a paste replaces the value, right or wrong, for the caller to judge as it stands; a drop or the
// middle button replaces it only when the caller takes it, and is refused whole otherwise, the drag
// never landing and nothing joining the value. Text dragged from another box is copied, never
// moved: the box it came from keeps its text.
class BroughtText {
public:
    explicit BroughtText(QLineEdit* box)
        : m_box(box)
    {
    }

    // Makes the box one value's: `takes` says whether a text dropped or pasted with the middle
    // button stands for a value the caller keeps; `refused` hears of one that does not.
    void setTakesWhole(std::function<bool(const QString&)> takes, std::function<void(const QString&)> refused);
    bool isOneValue() const { return bool(m_takes); }

    // Pastes the clipboard's text, as said above.
    void paste();
    // Pastes the primary selection into a box of one value, as said above.
    void pasteSelection();

    // How a drag over the box is taken: refused, whole (a box of one value), or as text a box takes
    // where it is dropped.
    enum class Take { refused, whole, asText };
    Take takeOf(const QDropEvent* event) const;
    // Puts a dropped text the box takes whole in place of its own.
    void dropWhole(QDropEvent* event);

private:
    // Puts a value's whole text in place of the box's, as one step of the undo history.
    void replaceWhole(const QString& text);

    QLineEdit* m_box;
    std::function<bool(const QString&)> m_takes;
    std::function<void(const QString&)> m_refused;
};
