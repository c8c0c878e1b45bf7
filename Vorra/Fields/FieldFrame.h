#pragma once

#include "Theme/Theme.h"

#include <QWidget>

class QHBoxLayout;
class TextBox;

// The frame every input control shares: a rounded panel of fixed height with its content in a row
// padded left and right, and an outline drawn inside the edge, so a wider outline never changes the
// size. Subclasses say which outline shows; the frame repaints when the watched box gains or loses
// the focus.
class FieldFrame : public QWidget {
    Q_OBJECT
public:
    struct Border {
        Theme::ColorName color;
        qreal width;
    };

    FieldFrame(int padding, int height, qreal radius, QWidget* parent = nullptr);

    // Whether the watched box has the keyboard focus, as its focus events said. A menu or pop-up
    // opened over the box (its context menu, a menu beside it) does not end the editing.
    bool isEditing() const { return m_editing; }

protected:
    QHBoxLayout* row() const { return m_row; }
    // Watches a box for focus and paints it without a frame or background of its own.
    void watch(QWidget* box);
    virtual Border border() const = 0;
    // A focus change of the watched box, after the frame noted it.
    virtual void editingChanged(bool editing) { Q_UNUSED(editing); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    qreal m_radius;
    bool m_editing = false;
};

// A single-line box without frame or background, for the fields' insides.
TextBox* plainLineEdit(const QFont& font, QWidget* parent = nullptr);
