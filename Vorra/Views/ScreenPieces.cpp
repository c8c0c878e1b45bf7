#include "ScreenPieces.h"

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

namespace ScreenPieces {

QWidget* hairline()
{
    return new Hairline;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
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

} // namespace ScreenPieces
