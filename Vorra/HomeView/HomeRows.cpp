/*
 * Gives the home screen's cards helpers that keep no state: the name to show for a document's
 * buyer, a painted rule, the emptying of a layout and a counted noun.
 */
#include "HomeRows.h"

#include "Models/Library.h"
#include "Theme/Theme.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

class Hairline : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::color(Theme::rule, this)); }
};

} // namespace

namespace HomeRows {

QString clientName(const Library& library, const Document& document)
{
    if (document.billTo)
        return document.billTo->name;
    if (const std::optional<Client> client = library.client(document.clientID))
        return client->name;
    return u"\u2014"_s;
}

QWidget* hairline()
{
    return new Hairline;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Widgets are deleted at once, so this must not run from a signal of a widget in the
        // layout. A nested layout is its own item: it is emptied first, then freed by the delete
        // below.
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

QString counted(qint64 count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace HomeRows
