/*
 * Empties layouts and words counts for the screens.
 */
#include "ScreenPieces.h"

#include <QLayout>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ScreenPieces {

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the widget is deleted by itself.
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clear(inner);
        // A nested layout is its own item, so this deletes it.
        delete item;
    }
}

QString counted(qint64 count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace ScreenPieces
