#pragma once

class QObject;
class QString;

// What the desktop's accessibility bus hears of an edit made through it (a screen reader or voice
// control setting, inserting or deleting text) in a box that judges its text, as a number field
// does. Qt's bridge answers every such edit as done, whatever the box made of it; for such a box the
// program makes the edit itself, hands the text it leaves to the box whole (its `takeText(QString)`
// slot), changed or not, and answers whether the box took it: an edit that leaves the box showing a
// text it refuses is answered as refused.
namespace BusEdits {

// Marks the box (the object a screen reader edits) as one that judges its text, which it takes through
// its takeText(QString) slot.
void judgeEdits(QObject* box);
// Hands the text to the box whole through its takeText(QString) slot; false where it has none.
bool handText(QObject* box, const QString& text);
// Whether the box shows a text it refuses now.
void setRefused(QObject* box, bool refused);
bool isRefused(const QObject* box);

} // namespace BusEdits
