/*
 * Keeps the record kind as an int in a dynamic property on the editor's widget.
 */
#include "RecordEditor.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kMark = "vorraRecordEditor";
} // namespace

namespace RecordEditor {

void mark(QWidget* editor, Edits edits)
{
    editor->setProperty(kMark, int(edits));
}

std::optional<Edits> markOf(const QWidget* widget)
{
    const QVariant marked = widget ? widget->property(kMark) : QVariant();
    // Edits::expense is stored as 0, so validity, not the number, tells a marked widget.
    if (!marked.isValid())
        return std::nullopt;
    return Edits(marked.toInt());
}

} // namespace RecordEditor
