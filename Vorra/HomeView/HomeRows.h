#pragma once

#include <QString>

class QLayout;
class QWidget;
struct Document;
struct Library;

// Small pieces the home screen's cards share.
namespace HomeRows {

// The buyer frozen into the document when it was issued, else its client's name, else "—".
QString clientName(const Library& library, const Document& document);
// A full-width line 1 high in the rule colour.
QWidget* hairline();
// Deletes every item of the layout, widgets and nested layouts alike.
void clear(QLayout* layout);
// "1 expense", "2 expenses": the count and the noun, with an "s" unless the count is 1.
QString counted(qint64 count, const QString& noun);

} // namespace HomeRows
