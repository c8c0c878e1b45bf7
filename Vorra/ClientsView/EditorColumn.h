#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling column of the Clients screen's editors: content padded 28, 16 apart, at most
// `maxWidth` wide and kept to the left of a wider pane.
class EditorColumn : public QScrollArea {
    Q_OBJECT
public:
    EditorColumn(int maxWidth, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

// The width of the labels of an editor's rows, so that the fields of its cards line up.
inline constexpr int editorLabelWidth = 110;

class TextBox;

// The borderless one-line field in the display type that names the record an editor shows; its
// edits come through TextBox::edited and the books' text goes in with showText.
TextBox* makeTitleField(const QString& placeholder, QWidget* parent);
