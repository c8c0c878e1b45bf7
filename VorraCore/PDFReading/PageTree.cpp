#include "BoundedPDF.h"
#include "PDFObjects.h"

#include <QSet>

#include <vector>

// A PDF's pages hang from a tree: the catalogue names its root and each node lists its kids. The PDF
// library walks that tree as it opens a file. Kids that lead back to a node on the way down keep it
// going round until the helper's limits stop it, and a node under two parents is walked once for
// each way down to it, twice as many ways with each level. The tree is walked here first, on the
// file's own text; what cannot be made out (a damaged or encrypted file) is left to the helper's
// limits.

namespace BoundedPDF {

bool pageTreeLoops(QByteArrayView pdf)
{
    using PDFObjects::Value;
    PDFObjects::Objects objects(pdf);
    if (objects.tooMany())
        return false;
    const std::optional<Value> root = PDFObjects::catalogue(pdf);
    const std::optional<QByteArrayView> catalog = root ? objects.dictionary(*root) : std::nullopt;
    const std::optional<Value> pages = catalog ? PDFObjects::member(*catalog, "Pages") : std::nullopt;
    if (!pages || pages->kind != Value::Kind::reference)
        return false;

    // Depth first. Each node that has kids is entered once: met again, it is either on the way down
    // to itself or under a second parent. A page may be listed twice; it has no kids to walk.
    QSet<qint64> entered { pages->number };
    QSet<qint64> leaves;
    std::vector<QList<Value>> way; // the kids still to walk at each level
    if (const std::optional<QByteArrayView> top = objects.dictionary(*pages)) {
        if (const std::optional<Value> kids = PDFObjects::member(*top, "Kids"))
            way.push_back(objects.list(*kids));
    }
    while (!way.empty()) {
        if (way.back().isEmpty()) {
            way.pop_back();
            continue;
        }
        const Value kid = way.back().takeFirst();
        const bool referred = kid.kind == Value::Kind::reference;
        if (referred && entered.contains(kid.number))
            return true;
        if (referred && leaves.contains(kid.number))
            continue;
        const std::optional<QByteArrayView> node = objects.dictionary(kid);
        const std::optional<Value> kids = node ? PDFObjects::member(*node, "Kids") : std::nullopt;
        if (objects.tooMany())
            return false;
        if (referred)
            (kids ? entered : leaves).insert(kid.number);
        if (kids)
            way.push_back(objects.list(*kids));
    }
    return false;
}

} // namespace BoundedPDF
