/*
 * Walks Qt's territory enum twice, once to map codes to territories and once to order the codes,
 * and keeps both results in function-local statics. Sorting the list calls name(), which builds
 * the map on its first use, so the map must never depend on the list.
 */
#include "Countries.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace Countries {

namespace {

const QHash<QString, QLocale::Territory>& territories()
{
    static const QHash<QString, QLocale::Territory> map = [] {
        QHash<QString, QLocale::Territory> m;
        for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
            const auto territory = QLocale::Territory(t);
            const QString code = QLocale::territoryToCode(territory);
            // Codes of other lengths, such as 001 for the whole world, are left out. Where two
            // territories share a code, the first in enum order keeps it.
            if (code.size() == 2 && !m.contains(code))
                m.insert(code, territory);
        }
        return m;
    }();
    return map;
}

} // namespace

QString name(const QString& code)
{
    const auto it = territories().constFind(code);
    if (it == territories().constEnd())
        return code;
    const QString english = QLocale::territoryToString(*it);
    // The lookup is exact, so "in" finds nothing and comes back as "in".
    return english.isEmpty() ? code : english;
}

const QStringList& codes()
{
    static const QStringList list = [] {
        const QStringList pinned { QStringLiteral("IN"), QStringLiteral("US"), QStringLiteral("GB"),
            QStringLiteral("AE"), QStringLiteral("SG"), QStringLiteral("AU"), QStringLiteral("CA"),
            QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("NL"), QStringLiteral("IE"),
            QStringLiteral("NZ"), QStringLiteral("JP") };
        QStringList rest;
        for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
            const QString code = QLocale::territoryToCode(QLocale::Territory(t));
            if (code.size() == 2 && !pinned.contains(code) && !rest.contains(code))
                rest.append(code);
        }
        // Plain QString order goes by code unit, not by the user's locale: a name starting with Å
        // comes after Zimbabwe. Normalizing makes composed and decomposed accents compare alike.
        std::stable_sort(rest.begin(), rest.end(), [](const QString& a, const QString& b) {
            return name(a).normalized(QString::NormalizationForm_C) < name(b).normalized(QString::NormalizationForm_C);
        });
        return pinned + rest;
    }();
    return list;
}

} // namespace Countries
