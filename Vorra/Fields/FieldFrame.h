#pragma once

#include "Theme/Theme.h"

#include <QWidget>

class QHBoxLayout;
class TextBox;

// The frame every input control shares: a rounded panel of fixed height with its content in a row
// padded left and right, and an outline drawn inside the edge, so a wider outline never changes the
// size. Subclasses say which outline shows; the frame repaints when the person begins or ends editing
// the watched box.
class FieldFrame : public QWidget {
    Q_OBJECT
public:
    struct Border {
        Theme::ColorName color;
        qreal width;
    };

    FieldFrame(int padding, int height, qreal radius, QWidget* parent = nullptr);
    ~FieldFrame() override;

    // Whether the person is editing the watched box (TextBox::isEditing): a menu or pop-up opened
    // over the box, or another window taking the keyboard for a while, does not end the editing.
    bool isEditing() const;

protected:
    QHBoxLayout* row() const { return m_row; }
    // Follows the editing of a box, which takes the frame's focus.
    void watch(TextBox* box);
    virtual Border border() const = 0;
    // The person began or ended editing the watched box, after the frame repainted.
    virtual void editingChanged(bool editing) { Q_UNUSED(editing); }

    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    qreal m_radius;
    TextBox* m_box = nullptr;
};

// A single-line box without frame or background, for the fields' insides.
TextBox* plainLineEdit(const QFont& font, QWidget* parent = nullptr);
