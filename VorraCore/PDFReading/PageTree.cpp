#include "BoundedPDF.h"
#include "ObjectTable.h"
#include "PDFChecks.h"

#include <QSet>

#include <vector>

// A PDF's pages hang from a tree: the catalogue names its root and each node lists its kids. The PDF
// library walks that tree as it opens a file. Kids that lead back to a node on the way down keep it
// going round until the helper's limits stop it, and a node under two parents is walked once for
// each way down to it, twice as many ways with each level. The tree is walked here first, on the
// file's own text; what cannot be made out (a damaged or encrypted file) is left to the helper's
// limits. The walk is bounded as the rest of the reading is: by how much of the file it may read
// (each byte a few times over), by what object streams may inflate to, every layer of their filters,
// by the kids of one node and the depth of the tree, and by the deadline; past any of them the file
// is too complex.

namespace BoundedPDF {

PageTree pageTree(QByteArrayView pdf, const QDeadlineTimer& deadline, const TreeBounds& bounds)
{
    CheckWork work(deadline);
    return pageTree(pdf, work, bounds);
}

PageTree pageTree(QByteArrayView pdf, CheckWork& work, const TreeBounds& bounds)
{
    PDFObjects::Objects objects(pdf, { bounds.largestObjectStream, bounds.objectStreamBytes }, work);
    return walkPages(objects, bounds, [](const PageMet&) { return true; });
}

PageTree walkPages(
    PDFObjects::Objects& objects, const TreeBounds& bounds, const std::function<bool(const PageMet&)>& page)
{
    using PDFObjects::Reader;
    using PDFObjects::Value;
    const auto unlessBeyond
        = [&objects](PageTree answer) { return objects.beyondBounds() ? PageTree::tooComplex : answer; };
    const std::optional<Value> root = objects.catalogue();
    std::optional<Reader> pagesAt = root ? objects.member(*root, "Pages") : std::nullopt;
    const std::optional<Value> pages = pagesAt ? pagesAt->value() : std::nullopt;
    if (!pages || pages->kind != Value::Kind::reference)
        return unlessBeyond(PageTree::sound);

    // Depth first. Each node that has kids is entered once: met again, it is either on the way down
    // to itself or under a second parent. A page may be listed twice; it has no kids to walk. Each
    // list of kids is read a kid at a time, so that a list longer than the bounds is refused as
    // soon as it passes them.
    struct Level {
        Reader kids; // at the kids still to walk
        std::optional<Value> resources; // of the node, or of the nearest above it that has them
        int walked = 0;
    };
    // The resources a node gives the nodes and pages below it.
    const auto resourcesOf = [&objects](const Value& node, const std::optional<Value>& above) {
        std::optional<Reader> own = objects.member(node, "Resources");
        std::optional<Value> resources = own ? own->value() : std::nullopt;
        return resources ? resources : above;
    };
    QSet<qint64> entered { pages->number };
    QSet<qint64> leaves;
    std::vector<Level> way;
    // Walks the kids a node lists next; false when that would go deeper than the bounds.
    const auto descend = [&](const Reader& kids, const std::optional<Value>& resources) {
        if (way.size() >= size_t(bounds.deepest))
            return false;
        way.push_back({ objects.list(kids), resources, 0 });
        return true;
    };
    if (const std::optional<Reader> kids = objects.member(*pages, "Kids"))
        descend(*kids, resourcesOf(*pages, std::nullopt));
    while (!way.empty()) {
        Level& level = way.back();
        const std::optional<Value> kid = level.kids.take("]") ? std::nullopt : level.kids.value();
        if (objects.beyondBounds() || (kid && ++level.walked > bounds.mostKids))
            return PageTree::tooComplex;
        if (!kid) {
            way.pop_back();
            continue;
        }
        const bool referred = kid->kind == Value::Kind::reference;
        if (referred && entered.contains(kid->number))
            return PageTree::loops;
        if (referred && leaves.contains(kid->number)) {
            if (!page({ *kid, level.resources }))
                return PageTree::tooComplex;
            continue;
        }
        const std::optional<Reader> kids = objects.member(*kid, "Kids");
        if (objects.beyondBounds())
            return PageTree::tooComplex;
        if (referred)
            (kids ? entered : leaves).insert(kid->number);
        if (!kids) {
            if (!page({ *kid, level.resources }))
                return PageTree::tooComplex;
            continue;
        }
        if (!descend(*kids, resourcesOf(*kid, level.resources)))
            return PageTree::tooComplex;
    }
    return unlessBeyond(PageTree::sound);
}

} // namespace BoundedPDF
