#pragma once

#include "Enumerations.h"

#include <QMap>
#include <QString>
#include <QUuid>

// A numbering series of one kind of document: a pattern and a counter per period.
struct NumberSeries {
    QUuid id = QUuid::createUuid();
    DocKind kind = DocKind::invoice;
    QString name;
    QString pattern; // "{FY}", "{YYYY}", "{YY}", "{MM}" and a run of "#" between braces for the counter
    QMap<QString, qint64> next; // period key → the counter the next document of that period takes

    NumberSeries() = default;
    NumberSeries(DocKind docKind, QString seriesName, QString numberPattern)
        : kind(docKind)
        , name(std::move(seriesName))
        , pattern(std::move(numberPattern))
    {
    }

    // Field by field; texts compare as Unicode text, so canonically equivalent spellings are equal.
    bool operator==(const NumberSeries&) const;
};

size_t qHash(const NumberSeries& series, size_t seed = 0) noexcept;
