#include "BoundedPDF.h"
#include "DrawCounter.h"
#include "PDFChecks.h"
#include "PDFObjects.h"
#include "StreamFilters.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

// A PDF keeps its drawing instructions compressed, and a few hundred kilobytes can inflate to
// hundreds of megabytes of them: every one is parsed and kept in memory by the PDF library, each
// time it is drawn. The compressed streams are measured here, before the library sees them, by
// undoing their filters into a scratch buffer and counting, through every layer a stream names:
// compressed twice, a few kilobytes inflate to a gigabyte. Each stream is read as the library reads
// it: its dictionary's values followed where they refer to other objects, its names read outside
// its strings, its data from the line after its keyword.
//
// A drawing counts each time it is drawn: a page's drawings as often as the page lists them, and a
// form as often as the drawings that draw it do, through forms inside forms (ten to a level, nine
// levels deep, is a hundred million drawings of the deepest). What a page draws is read from the
// page tree and each drawing's own instructions, by the names its resources give its forms; a
// drawing is measured whatever its dictionary says of itself, as the library draws it all the same.
// Every other stream counts once, but pictures, fonts, embedded files and the file's metadata, which
// are not drawing instructions (pictures are limited when they are drawn), and the object streams,
// which are measured with the objects. What this cannot measure (an encrypted file, another
// compression) is bounded by the helper process instead.

namespace BoundedPDF {

namespace {

using PDFObjects::Value;

// Drawings met on the way down from the pages, each a stream drawn with the resources of a page or a
// form: more than any receipt has is too complex to measure.
constexpr qsizetype kMostDrawings = 100'000;
constexpr qsizetype kMostDraws = 1'000'000; // the ways one drawing draws another, all together
constexpr qsizetype kMostNames = 65'536; // names counted in the instructions, all together
// A count past any that the bounds could allow, where counts stop growing.
constexpr qint64 kCountCeiling = qint64(1) << 60;

qint64 product(qint64 a, qint64 b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kCountCeiling / b ? kCountCeiling : a * b;
}

qint64 sum(qint64 a, qint64 b)
{
    return std::min(kCountCeiling, a + b);
}

// A page and the times it is listed.
struct PageListed {
    PageMet met;
    qint64 times = 0;
};

// A stream drawn with the resources it names its forms by: a page's drawing with the page's, a form
// with its own, or else with those of what draws it.
struct Drawing {
    qsizetype stream = -1;
    std::optional<Value> resources;
    qint64 listed = 0; // by pages
    qint64 drawn = 0; // all told
    std::vector<std::pair<qsizetype, qint64>> draws; // the drawings it draws, each so many times
    enum class Walk { unseen, entered, left } walk = Walk::unseen;
    qsizetype left = -1; // where it was left in the walk
};

class Measure {
public:
    Measure(PDFObjects::Objects& objects, qint64 largestStream, qint64 largestTotal)
        : m_objects(objects)
        , m_decoder(objects.work())
        , m_largestStream(largestStream)
        , m_largestTotal(largestTotal)
    {
    }

    // Whether the drawings, counted as often as they are drawn, and the other streams, once, pass
    // the bounds; also whether they could not be measured in time.
    bool tooLarge(const QList<PageListed>& pages)
    {
        for (const PageListed& page : pages) {
            if (!listPage(page.met, page.times))
                return true;
        }
        if (!walk())
            return true;
        for (const Drawing& drawing : m_drawings)
            m_total = sum(m_total, product(drawing.drawn, m_counted.value(drawing.stream).given));
        if (m_total > m_largestTotal)
            return true;
        return !measureTheRest() || m_objects.beyondBounds();
    }

private:
    // The drawings a page lists, each counted once more each time the page is listed.
    bool listPage(const PageMet& page, qint64 times)
    {
        std::optional<Value> resources = m_objects.memberValue(page.page, "Resources");
        if (!resources && page.inherited)
            resources = m_objects.resolved(*page.inherited);
        const std::optional<Value> dictionary = m_objects.resolved(page.page);
        if (!dictionary || dictionary->kind != Value::Kind::dictionary)
            return !m_objects.beyondBounds();
        std::optional<PDFObjects::Reader> contents = m_objects.member(*dictionary, "Contents");
        const std::optional<Value> listed = contents ? contents->value() : std::nullopt;
        if (!listed)
            return !m_objects.beyondBounds();
        // One drawing, or a list of them, each written or referred to.
        QList<Value> drawings { *listed };
        if (listed->kind != Value::Kind::reference || m_objects.streamOf(listed->number) < 0) {
            const std::optional<Value> list = m_objects.resolved(*listed);
            drawings = list && list->kind == Value::Kind::list ? PDFObjects::elements(*list) : QList<Value>();
        }
        for (const Value& listing : std::as_const(drawings)) {
            const qsizetype stream
                = listing.kind == Value::Kind::reference ? m_objects.streamOf(listing.number) : qsizetype(-1);
            if (stream < 0)
                continue;
            const std::optional<qsizetype> drawing = drawingOf(stream, resources);
            if (!drawing)
                return false;
            m_drawings[size_t(*drawing)].listed = sum(m_drawings[size_t(*drawing)].listed, times);
        }
        return !m_objects.beyondBounds() && !m_objects.work().ended();
    }

    // The drawing of a stream with these resources, made when it is first met; absent past the most.
    std::optional<qsizetype> drawingOf(qsizetype stream, const std::optional<Value>& resources)
    {
        const QByteArrayView scope = resources ? resources->text : QByteArrayView();
        const std::pair<qsizetype, const char*> key { stream, scope.data() };
        if (const auto known = m_drawingAt.constFind(key); known != m_drawingAt.cend())
            return *known;
        if (qsizetype(m_drawings.size()) >= kMostDrawings)
            return std::nullopt;
        m_drawings.push_back({ stream, resources, 0, 0, {}, Drawing::Walk::unseen, -1 });
        m_drawingAt.insert(key, qsizetype(m_drawings.size() - 1));
        m_objects.work().spend(64);
        return qsizetype(m_drawings.size() - 1);
    }

    // Down from the pages' drawings, depth first: each drawing entered once, what it draws found from
    // its instructions and its resources. A drawing that draws one on the way down to it is not drawn
    // again, as the library draws none inside itself. Then each counted as often as what draws it,
    // from the pages down.
    bool walk()
    {
        std::vector<qsizetype> order; // each drawing once all it draws has been left
        std::vector<std::pair<qsizetype, size_t>> way; // a drawing and the next of its draws to follow
        const qsizetype listed = qsizetype(m_drawings.size());
        for (qsizetype start = 0; start < listed; ++start) {
            if (m_drawings[size_t(start)].walk != Drawing::Walk::unseen)
                continue;
            if (!enter(start))
                return false;
            way.push_back({ start, 0 });
            while (!way.empty()) {
                const qsizetype at = way.back().first;
                const size_t next = way.back().second++;
                if (next >= m_drawings[size_t(at)].draws.size()) {
                    m_drawings[size_t(at)].walk = Drawing::Walk::left;
                    m_drawings[size_t(at)].left = qsizetype(order.size());
                    order.push_back(at);
                    way.pop_back();
                    continue;
                }
                const qsizetype drawn = m_drawings[size_t(at)].draws[next].first;
                if (m_drawings[size_t(drawn)].walk == Drawing::Walk::unseen) {
                    if (!enter(drawn))
                        return false;
                    way.push_back({ drawn, 0 });
                }
            }
        }
        // From the pages down: a drawing is counted once all that draw it have been. A draw that
        // leads back up, to one left after it, is no drawing.
        for (Drawing& drawing : m_drawings)
            drawing.drawn = drawing.listed;
        for (auto at = order.crbegin(); at != order.crend(); ++at) {
            const Drawing& drawing = m_drawings[size_t(*at)];
            for (const auto& [drawn, times] : drawing.draws) {
                Drawing& below = m_drawings[size_t(drawn)];
                if (below.left < drawing.left)
                    below.drawn = sum(below.drawn, product(drawing.drawn, times));
            }
        }
        return true;
    }

    // Measures a drawing's stream when it is first met and finds what it draws.
    bool enter(qsizetype index)
    {
        m_drawings[size_t(index)].walk = Drawing::Walk::entered;
        const qsizetype stream = m_drawings[size_t(index)].stream;
        if (!measureDrawing(stream))
            return false;
        const Counted& counted = m_counted[stream];
        const std::optional<Value> resources = m_drawings[size_t(index)].resources;
        const QHash<QByteArray, Value> forms = formsOf(resources);
        QList<std::pair<QByteArray, qint64>> named;
        qint64 unnamed = counted.unnamed;
        for (auto at = counted.byName.cbegin(); at != counted.byName.cend(); ++at) {
            if (forms.contains(at.key()))
                named.append({ at.key(), at.value() });
            else
                unnamed = sum(unnamed, at.value());
        }
        // A form drawn by a name that cannot be made out may be any of them.
        if (unnamed > 0) {
            for (auto at = forms.cbegin(); at != forms.cend(); ++at)
                named.append({ at.key(), unnamed });
        }
        for (const auto& [name, times] : std::as_const(named)) {
            const Value form = forms.value(name);
            const qsizetype drawn
                = form.kind == Value::Kind::reference ? m_objects.streamOf(form.number) : qsizetype(-1);
            if (drawn < 0 || isPicture(drawn))
                continue;
            const std::optional<Value> head = m_objects.dictionary(m_objects.streams()[size_t(drawn)]);
            std::optional<Value> own = head ? m_objects.memberValue(*head, "Resources") : std::nullopt;
            const std::optional<qsizetype> child = drawingOf(drawn, own ? own : resources);
            if (!child || ++m_draws > kMostDraws)
                return false;
            m_drawings[size_t(index)].draws.push_back({ *child, times });
        }
        return !m_objects.beyondBounds() && !m_objects.work().ended();
    }

    // The forms resources name, by name; read once for all the drawings drawn with them.
    QHash<QByteArray, Value> formsOf(const std::optional<Value>& resources)
    {
        const char* const scope = resources ? resources->text.data() : nullptr;
        if (const auto known = m_formsOf.constFind(scope); known != m_formsOf.cend())
            return *known;
        const std::optional<Value> xobjects
            = resources ? m_objects.memberValue(*resources, "XObject") : std::optional<Value>();
        const QHash<QByteArray, Value> forms = xobjects ? m_objects.entries(*xobjects) : QHash<QByteArray, Value>();
        m_formsOf.insert(scope, forms);
        return forms;
    }

    // Whether a stream is a picture, drawn as one rather than as instructions.
    bool isPicture(qsizetype stream)
    {
        const std::optional<Value> head = m_objects.dictionary(m_objects.streams()[size_t(stream)]);
        const std::optional<Value> subtype = head ? m_objects.memberValue(*head, "Subtype") : std::nullopt;
        return subtype && subtype->kind == Value::Kind::name && subtype->name == "Image";
    }

    // Measures a drawing's stream once, its forms counted as its instructions come.
    bool measureDrawing(qsizetype stream)
    {
        if (m_counted.contains(stream))
            return true;
        DrawCounter counter(std::max<qsizetype>(kMostNames - m_names, 0));
        const PDFObjects::Stream& found = m_objects.streams()[size_t(stream)];
        const QByteArrayView data = m_objects.pdf().sliced(found.data, found.end - found.data);
        qint64 given = 0;
        bool decoded = false;
        for (const StreamFilters::Named& filters : m_objects.filters(found)) {
            if (filters.tooMany)
                return false;
            if (filters.filters.isEmpty())
                continue;
            decoded = true;
            const StreamFilters::Decoding decoding
                = m_decoder.decode(data, filters, { m_largestStream, m_largestTotal }, StreamFilters::Keep::nothing,
                    [&counter, this](QByteArrayView piece) {
                        m_objects.work().spend(piece.size());
                        counter.feed(piece);
                    });
            if (decoding.ending == StreamFilters::Ending::tooLarge
                || decoding.ending == StreamFilters::Ending::workEnded)
                return false;
            given = std::max(given, decoding.given);
        }
        if (!decoded) {
            // Written as it is drawn.
            m_objects.work().spend(data.size());
            counter.feed(data);
            given = data.size();
        }
        counter.finish();
        m_names += counter.byName().size();
        m_counted.insert(stream, { counter.byName(), counter.unnamed(), given });
        // Each drawing is drawn once at least.
        m_once = sum(m_once, given);
        return m_once <= m_largestTotal && !m_objects.work().ended();
    }

    // Every stream that is not drawn, once, but those that are no drawing instructions.
    bool measureTheRest()
    {
        const std::vector<PDFObjects::Stream>& streams = m_objects.streams();
        for (qsizetype index = 0; index < qsizetype(streams.size()); ++index) {
            if (m_counted.contains(index) || m_objects.isObjectStream(index) || setAside(streams[size_t(index)]))
                continue;
            const PDFObjects::Stream& stream = streams[size_t(index)];
            const QByteArrayView data = m_objects.pdf().sliced(stream.data, stream.end - stream.data);
            for (const StreamFilters::Named& filters : m_objects.filters(stream)) {
                if (filters.tooMany)
                    return false;
                if (filters.filters.isEmpty())
                    continue;
                const StreamFilters::Decoding decoding = m_decoder.decode(data, filters,
                    { m_largestStream, std::max<qint64>(m_largestTotal - m_total, 0) }, StreamFilters::Keep::nothing);
                m_total = sum(m_total, decoding.given);
                if (decoding.ending == StreamFilters::Ending::tooLarge
                    || decoding.ending == StreamFilters::Ending::workEnded || m_total > m_largestTotal)
                    return false;
            }
            if (m_objects.beyondBounds() || m_objects.work().ended())
                return false;
        }
        return true;
    }

    // A stream that is no drawing instructions by what its dictionary says: a picture, a font's
    // program, an embedded file or the file's metadata.
    bool setAside(const PDFObjects::Stream& stream)
    {
        const std::optional<Value> head = m_objects.dictionary(stream);
        if (!head)
            return false;
        const std::optional<Value> subtype = m_objects.memberValue(*head, "Subtype");
        const std::optional<Value> type = m_objects.memberValue(*head, "Type");
        const QByteArray subtypeName = subtype && subtype->kind == Value::Kind::name ? subtype->name : QByteArray();
        const QByteArray typeName = type && type->kind == Value::Kind::name ? type->name : QByteArray();
        if (subtypeName == "Image" || subtypeName == "Type1C" || subtypeName == "CIDFontType0C"
            || subtypeName == "OpenType" || typeName == "EmbeddedFile" || typeName == "Metadata")
            return true;
        for (const QByteArrayView length : { "Length1", "Length2", "Length3" }) {
            PDFObjects::Reader reader(head->text, 0);
            if (reader.seek(length))
                return true;
        }
        return false;
    }

    // A drawing's stream, measured once: the forms it draws, and what its layers gave.
    struct Counted {
        QHash<QByteArray, qint64> byName;
        qint64 unnamed = 0;
        qint64 given = 0;
    };

    PDFObjects::Objects& m_objects;
    StreamFilters::Decoder m_decoder;
    qint64 m_largestStream = 0;
    qint64 m_largestTotal = 0;
    std::vector<Drawing> m_drawings;
    QHash<std::pair<qsizetype, const char*>, qsizetype> m_drawingAt;
    QHash<const char*, QHash<QByteArray, Value>> m_formsOf; // by where their resources are written
    QHash<qsizetype, Counted> m_counted; // by stream
    qsizetype m_names = 0;
    qsizetype m_draws = 0;
    qint64 m_once = 0;
    qint64 m_total = 0;
};

} // namespace

Checked check(PDFObjects::Objects& objects, const TreeBounds& bounds, qint64 largestStream, qint64 largestTotal)
{
    // Each page once, with the times it is listed under the same resources.
    QList<PageListed> pages;
    QHash<std::pair<qint64, const char*>, qsizetype> seen;
    Checked checked;
    checked.tree = walkPages(objects, bounds, [&pages, &seen](const PageMet& page) {
        const qint64 identity = page.page.kind == Value::Kind::reference ? -1 - page.page.number
                                                                         : qint64(quintptr(page.page.text.data()));
        const std::pair<qint64, const char*> key { identity, page.inherited ? page.inherited->text.data() : nullptr };
        if (const auto known = seen.constFind(key); known != seen.cend()) {
            pages[*known].times = sum(pages[*known].times, 1);
            return true;
        }
        if (pages.size() >= kMostDrawings)
            return false;
        seen.insert(key, pages.size());
        pages.append({ page, 1 });
        return true;
    });
    checked.contentTooLarge = objects.beyondBounds() || objects.work().ended()
        || Measure(objects, largestStream, largestTotal).tooLarge(pages) || objects.work().ended();
    return checked;
}

bool contentTooLarge(QByteArrayView pdf, qint64 largestStream, qint64 largestTotal)
{
    CheckWork work;
    return contentTooLarge(pdf, work, largestStream, largestTotal);
}

bool contentTooLarge(
    QByteArrayView pdf, CheckWork& work, qint64 largestStream, qint64 largestTotal, const TreeBounds& bounds)
{
    PDFObjects::Objects objects(pdf, { bounds.largestObjectStream, bounds.objectStreamBytes }, work);
    return check(objects, bounds, largestStream, largestTotal).contentTooLarge;
}

} // namespace BoundedPDF
