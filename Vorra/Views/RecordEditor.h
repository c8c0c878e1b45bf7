#pragma once

#include <optional>

class QWidget;

// The editor of one record, marked as such on its widget, with the kind of record it edits: the
// fields inside it write that record as they are edited, and its buttons that make, move or remove
// records come after every field. What walks a window by its keys knows the editor a control
// belongs to by the mark, whatever the editor's class or name.
namespace RecordEditor {

enum class Edits { expense, document, client, item };

void mark(QWidget* editor, Edits edits);
// What the widget edits, when it is marked as a record's editor.
std::optional<Edits> markOf(const QWidget* widget);

} // namespace RecordEditor
