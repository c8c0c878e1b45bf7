/*
 * Computes how far below a widget's top edge the baseline of its first line of text lies, trying
 * known kinds of widget before a general estimate. The widget must not be null.
 */
#include "Baseline.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

int documentMargin(const QWidget* widget)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return int(plain->document()->documentMargin());
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return int(rich->document()->documentMargin());
    return 0;
}

} // namespace

int firstBaseline(const QWidget* widget)
{
    const QFontMetrics fm = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const int top = label->contentsMargins().top() + label->margin();
        if (label->alignment() & Qt::AlignTop)
            return top + fm.ascent();
    }
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))
        return area->frameWidth() + documentMargin(widget) + fm.ascent();
    if (const auto* column = qobject_cast<const QVBoxLayout*>(widget->layout())) {
        for (int i = 0; i < column->count(); ++i) {
            // Recurses into the first child widget and adds the margins above it. Nested layouts
            // are passed over; a spacer ends the search and leaves the estimate below.
            if (const QWidget* first = column->itemAt(i)->widget())
                return widget->contentsMargins().top() + column->contentsMargins().top() + firstBaseline(first);
            if (column->itemAt(i)->spacerItem())
                break;
        }
    }
    // Assumes one line centred in the hinted height: a hint of 30, font height 17 and ascent 13
    // give 6 + 13 = 19.
    return (widget->sizeHint().height() - fm.height()) / 2 + fm.ascent();
}
