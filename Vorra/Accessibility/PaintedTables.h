#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A widget that paints one or more tables (a report's months, a tax return's rows): their texts as
// assistive technology reads them, a table with its column titles and a row of cell texts each.
class PaintedTables {
public:
    struct Table {
        QString caption;
        QStringList columns;
        QList<QStringList> rows;
    };

    virtual ~PaintedTables() = default;
    virtual QList<Table> accessibleTables() const = 0;
};
