#pragma once

#include "Fields/KTextArea.h"

// A multi-line text box that grows with its text: at least `minimumLines` lines high, at most
// `maximumLines`; beyond that its text scrolls inside it. Lines are counted as they wrap.
class GrowingTextArea : public KTextArea {
    Q_OBJECT
public:
    GrowingTextArea(const QString& placeholder, int minimumLines, int maximumLines, QWidget* parent = nullptr);

    // The lines the box is high now.
    int shownLines() const { return m_lines; }

private:
    void fit();

    int m_minimumLines;
    int m_maximumLines;
    int m_lines = 0;
};
