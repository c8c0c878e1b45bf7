#pragma once

#include <QString>

class QLayout;
class QWidget;

// Small pieces the screens share.
namespace ScreenPieces {

// Deletes every item of the layout, widgets and nested layouts alike.
void clear(QLayout* layout);
// "1 expense", "2 expenses": the count and the noun, with an "s" unless the count is 1.
QString counted(qint64 count, const QString& noun);

} // namespace ScreenPieces
