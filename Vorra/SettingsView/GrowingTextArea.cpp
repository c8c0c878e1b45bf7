#include "GrowingTextArea.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>

GrowingTextArea::GrowingTextArea(const QString& placeholder, int minimumLines, int maximumLines, QWidget* parent)
    : KTextArea(placeholder, 0, parent)
    , m_minimumLines(minimumLines)
    , m_maximumLines(maximumLines)
{
    // A plain text box's layout measures its document in lines, wrapped ones included.
    connect(editor()->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &GrowingTextArea::fit);
    fit();
}

void GrowingTextArea::fit()
{
    const int needed = int(editor()->document()->documentLayout()->documentSize().height());
    // While every line shows, nothing scrolls; past the last line that fits, the text does.
    editor()->setVerticalScrollBarPolicy(needed > m_maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int lines = std::clamp(needed, m_minimumLines, m_maximumLines);
    if (lines == m_lines)
        return;
    m_lines = lines;
    const int frame = 8 + 2 * int(editor()->document()->documentMargin()) + 2 * editor()->frameWidth() + 2;
    setFixedHeight(lines * editor()->fontMetrics().lineSpacing() + frame);
}
