#pragma once

#include <QPushButton>

class QPainter;

// The application's text button in one of four looks. The text is a button text: a "&" of data
// must be doubled (escapeMnemonic). An optional symbol stands before the text; a button with a
// symbol and no text needs an accessible name from its caller. A disabled button draws faded, but
// for a primary one: a grey plate with a dimmed label that still reads.
class VorraButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary, quiet, danger };

    VorraButton(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A text button of a kind drawn in a rectangle (pressed when `down`), for delegates that paint
    // their rows' buttons themselves; its natural size.
    static void paint(
        QPainter& painter, const QRectF& box, Kind kind, const QString& text, bool down, const QWidget* widget);
    static QSize sizeFor(Kind kind, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int padding() const;
    int symbolSide() const;

    Kind m_kind;
    bool m_keyboardFocus = false; // the focus came with the keys: the button wears the keyboard's mark
    QString m_symbol;
};
