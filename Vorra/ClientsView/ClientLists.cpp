/*
 * Decides which records of a library a search finds, their order, and the short texts of their
 * rows. The functions keep no state: they take the library or a record and return positions or
 * strings, so a position holds only for the library it was computed from. Clients are filtered and
 * then sorted, while items are filtered alone and keep the library's order.
 */
#include "ClientLists.h"

#include "Fields/Countries.h"
#include "Support/CodePointOrder.h"
#include "Support/ComposedText.h"
#include "Support/Graphemes.h"
#include "Support/SearchText.h"
#include "Tax/IndianState.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace ClientLists {

namespace {

const QString kSeparator = u" \u00B7 "_s;

} // namespace

QList<qsizetype> clients(const Library& library, const QString& search)
{
    const QString query = SearchText::comparable(search);
    struct Entry {
        qsizetype position;
        bool archived;
        QString key;
    };
    // The sort key is worked out once per client here, not again in each comparison of the sort.
    std::vector<Entry> found;
    found.reserve(size_t(library.clients.size()));
    for (qsizetype i = 0; i < library.clients.size(); ++i) {
        const Client& client = library.clients.at(i);
        if (!query.isEmpty() && !SearchText::holds(client.name, query) && !SearchText::holds(client.email, query)
            && !SearchText::holds(client.taxID, query))
            continue;
        found.push_back({ i, client.archived, ComposedText::of(client.name.toLower()) });
    }
    // Archived clients sink below active ones whatever their names: active "Zed", archived "Abe"
    // and active "bob" come out as bob, Zed, Abe. The sort must be stable for clients with equal
    // keys to keep the library's order.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.archived != b.archived)
            return !a.archived;
        return codePointLess(a.key, b.key);
    });
    QList<qsizetype> positions;
    positions.reserve(qsizetype(found.size()));
    for (const Entry& entry : found)
        positions.append(entry.position);
    return positions;
}

QList<qsizetype> items(const Library& library, const QString& search)
{
    const QString query = SearchText::comparable(search);
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < library.items.size(); ++i) {
        const CatalogItem& item = library.items.at(i);
        // The code is searched as stored, for a plain run of characters: the query 9983 finds
        // 998314.
        if (query.isEmpty() || SearchText::holds(item.name, query) || item.hsn.contains(query))
            positions.append(i);
    }
    return positions;
}

QString secondLine(const Client& client)
{
    // Tested first, so a state code or tax ID still held by a client abroad does not show.
    if (client.isForeign())
        return Countries::name(client.country) + kSeparator + client.currency;
    if (const std::optional<IndianState> state = IndianState::of(client.stateCode))
        return state->name;
    if (client.isRegistered())
        return client.taxID;
    return u"\u2014"_s;
}

QString secondLine(const CatalogItem& item)
{
    QStringList parts;
    if (!item.hsn.isEmpty())
        parts.append(item.hsn);
    if (!item.unit.isEmpty())
        parts.append(item.unit);
    return parts.join(kSeparator);
}

QString monogram(const QString& name)
{
    QString letters;
    int words = 0;
    // "Rao & Sons Ltd" gives R, passes over "&", gives S and stops: "RS". A skipped word does not
    // count towards the two, so "24 Hour Print" gives "HP".
    for (const QStringView word : QStringView(name).split(u' ', Qt::SkipEmptyParts)) {
        // "&", a number or an emoji is no one's initial.
        const QStringView first = Graphemes::first(word, 1);
        if (!QChar::isLetter(Graphemes::firstCodePoint(first)))
            continue;
        letters += first;
        if (++words == 2)
            break;
    }
    return letters.isEmpty() ? u"?"_s : letters.toUpper();
}

} // namespace ClientLists
