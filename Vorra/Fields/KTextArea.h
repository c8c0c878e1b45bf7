#pragma once

#include <QWidget>

class QPlainTextEdit;

// The multi-line text box of fixed height (longer text scrolls inside it), with a placeholder while
// empty. Every edit goes to the caller through textEdited; setText changes the box only when the
// text differs from the box's as the books keep it (a joiner typed last stays). Text dragged from another box is
// copied, as every box of the program takes it: the box it came from keeps its text. Whatever way text comes in, the
// box keeps its line breaks and tabs and, of the characters no one sees, only the joiners and variation selectors that
// change how it is drawn (UnseenText::printable), as the books read such a text; the cleaning is part of the edit that
// brought the text, and is undone with it. A joiner typed last waits for the next letter only until the box is left
// or a press that acts comes.
class KTextArea : public QWidget {
    Q_OBJECT
public:
    KTextArea(const QString& placeholder, int height, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }

signals:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes out of the text what no one sees, where the last edit brought it; a joiner right before the
    // caret stays while it is being typed (`typing`). Whether the text changed.
    bool keepWhatIsSeen(bool typing);
    // Left, or a press that acts coming: the box keeps what it shows, and the caller hears of it.
    void commit();

    QPlainTextEdit* m_editor;
    bool m_settingText = false;
    bool m_forwarding = false; // a drag event passed on to the box, changed to a copy once it has it
};
