/*
 * Builds a scroll area holding one column of limited width, and the title field for the head of
 * such a column. The constructor nests a page, a row across it and a width-limited holder, so a
 * subclass adds its widgets to column() and leaves the scrolling alone.
 */
#include "EditorColumn.h"

#include "Fields/FieldFrame.h"
#include "Fields/TextBox.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/PageFit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

EditorColumn::EditorColumn(int maxWidth, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The rows' own controls take the keyboard; the scrolling follows them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* across = new QHBoxLayout(page);
    across->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    holder->setMaximumWidth(maxWidth);
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(28, 28, 28, 28);
    m_column->setSpacing(16);
    // The holder's stretch of 1 takes the width first; past maxWidth the rest goes to the spacer.
    // With a limit of 640, a page 900 wide leaves 260 free at the right.
    across->addWidget(holder, 1);
    across->addStretch(0);
    setWidget(page);
    fitPageToView(this);
}

TextBox* makeTitleField(const QString& placeholder, QWidget* parent)
{
    TextBox* field = plainLineEdit(Theme::Typo::display(), parent);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder); // the big title field has no label of its own
    return field;
}
