#pragma once

#include <initializer_list>

class QWidget;

// Keeps the keyboard focus in a screen's pane when what the pane shows is replaced: an editor by
// the next record's or by a placeholder, a draft by its issued summary, a line by its neighbour.
// Left alone, the focus of a widget that goes away moves on to the next widget of the window, the
// rail's first item, where the next Space would switch screens.
//
//     const PaneFocus focus({ m_editor, m_placeholder }); // before the old content goes
//     ... replace it, show the new content ...
//     focus.handTo(editor->focusTarget());
class PaneFocus {
public:
    explicit PaneFocus(std::initializer_list<const QWidget*> old);

    // Whether the old content held the focus.
    bool held() const { return m_held; }
    // Gives the focus to the target (shown) when the old content held it; a null target leaves it.
    void handTo(QWidget* target) const;
    // Gives the focus to the target wherever it was: the first field of a record the user has just
    // made (New Expense, New Invoice…), where the next keys are meant to go. A box's default text
    // ("New client", "Trip") comes selected, so that those keys replace it, and a scrolled column
    // that holds the target brings it into view.
    static void give(QWidget* target);
    // A target given the focus while it was not on screen, which takes it once it is; none when
    // there is none or it has gone.
    static QWidget* pending();

private:
    enum class Selection { kept, whole };
    static void put(QWidget* target, Selection selection);

    bool m_held = false;
};
