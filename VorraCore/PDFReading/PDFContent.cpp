#include "BoundedPDF.h"
#include "DrawCounter.h"
#include "DrawingStreams.h"
#include "FormDictionaries.h"
#include "ObjectTable.h"
#include "PDFChecks.h"
#include "SaturatingCounts.h"
#include "StreamFilters.h"
#include "UndrawnStreams.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>
#include <vector>

// A PDF keeps its drawing instructions compressed, and a few hundred kilobytes can inflate to
// hundreds of megabytes of them: every one is parsed and kept in memory by the PDF library, each
// time it is drawn. The compressed streams are measured before the library sees them, by undoing
// their filters into a scratch buffer and counting, through every layer a stream names: compressed
// twice, a few kilobytes inflate to a gigabyte. Each stream is read as the library reads it: its
// dictionary's values followed where they refer to other objects, its names read outside its
// strings, its data from the line after its keyword. Here the drawings are followed from the pages
// down and counted as often as they are drawn; each drawing's stream is measured once
// (DrawingStreams), and every stream no page draws once too (UndrawnStreams).
//
// A drawing counts each time it is drawn: a page's drawings as often as the page lists them, and a
// form as often as the drawings that draw it do, through forms inside forms (ten to a level, nine
// levels deep, is a hundred million drawings of the deepest). What a page draws is read from the
// page tree and each drawing's own instructions, by the names its resources give its forms; a
// drawing is measured whatever its dictionary says of itself, as the library draws it all the same.
// The drawings a page lists are one run of instructions to the library, a space between each: what
// one leaves unended goes on into the next, and is read so here.
// A form that draws itself, at once or through others, is refused: the library draws it inside
// itself until its nesting ends it, twice as many drawings with each level when it draws itself
// twice. What is read to find all this goes through the table of the objects (each dictionary read
// once, whichever drawings name it), and what is kept is a small record for each stream, each
// dictionary of forms and each drawing, so that a file of many forms costs the checks in proportion
// to its size however its forms share their parts. What this cannot measure (an encrypted file,
// another compression) is bounded by the helper process instead.

namespace BoundedPDF {

namespace {

using PDFObjects::Value;

// Drawings met on the way down from the pages, each a stream drawn with the forms of a page or a
// form: more than any receipt has is too complex to measure.
constexpr qsizetype kMostDrawings = 100'000;
constexpr qsizetype kMostDraws = 1'000'000; // the ways one drawing draws another, all together

using SaturatingCounts::product;
using SaturatingCounts::sum;

// A page and the times it is listed.
struct PageListed {
    PageMet met;
    qint64 times = 0;
};

using Run = DrawingStreams::Run;

// A stream drawn with the forms it names them by: a page's drawing with the page's, a form with its
// own, or else with those of what draws it.
struct Drawing {
    // How a page's drawing is read after those it lists before it: on its own, or as words alone
    // after one that does not end clean; and with one draw more of the name it gives at its end,
    // when the next begins with an operator that draws it.
    enum class Reading : quint8 { alone, thenForm, thenPattern, wordsAlone };
    qint32 stream = -1;
    qint32 forms = -1; // the dictionary of forms, in m_forms; -1 for none
    Reading reading = Reading::alone;
    Run draws; // in m_draws
    qint32 left = -1; // where it was left in the walk
    enum class Walk : quint8 { unseen, entered, left } walk = Walk::unseen;
    qint64 listed = 0; // by pages
    qint64 drawn = 0; // all told
};

// One drawing drawing another so many times: by its name, or by a name that could be any of the
// forms. Drawn only by names that none of the forms has (`strayNames`), counted as though it were
// drawn, it is not drawn at all: met on its own way down that way, it is no drawing of itself.
struct Draw {
    qint32 drawing = 0;
    bool strayNames = false;
    qint64 times = 0;
};

// What a stream's dictionary says of it as a form, read once: a picture, or a form drawn with its
// own forms (`forms`, when it has resources of its own) or those of what draws it.
struct AsForm {
    enum class Known : quint8 { notYet, picture, own, inherits } known = Known::notYet;
    qint32 forms = -1;
};

class Measure {
public:
    Measure(PDFObjects::Objects& objects, qint64 largestStream, qint64 largestTotal)
        : m_objects(objects)
        , m_decoder(objects.work())
        , m_largestStream(largestStream)
        , m_largestTotal(largestTotal)
        , m_forms(objects)
        , m_asForm(objects.streams().size())
        , m_streams(objects, m_decoder, largestStream, largestTotal)
    {
    }

    // Whether the drawings, counted as often as they are drawn, and the other streams, once, pass
    // the bounds; also whether a form draws itself, or they could not be measured in time.
    bool tooLarge(const QList<PageListed>& pages)
    {
        for (const PageListed& page : pages) {
            if (!listPage(page.met, page.times))
                return true;
        }
        if (!walk())
            return true;
        for (const Drawing& drawing : m_drawings)
            m_total = sum(m_total, product(drawing.drawn, m_streams.counted(drawing.stream).given));
        if (m_total > m_largestTotal)
            return true;
        const auto drawn = [this](qsizetype stream) { return m_streams.counted(qint32(stream)).measured; };
        return !UndrawnStreams::withinBounds(m_objects, m_decoder, drawn, m_largestStream, m_largestTotal, m_total)
            || m_objects.beyondBounds();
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
        const qint32 forms = m_forms.of(resources);
        std::vector<qint32> streams;
        for (const Value& listing : std::as_const(drawings)) {
            const qsizetype stream
                = listing.kind == Value::Kind::reference ? m_objects.streamOf(listing.number) : qsizetype(-1);
            if (stream >= 0)
                streams.push_back(qint32(stream));
        }
        const std::optional<std::vector<Drawing::Reading>> readings = readingsOf(streams);
        if (!readings)
            return false;
        for (size_t i = 0; i < streams.size(); ++i) {
            const std::optional<qint32> drawing = drawingOf(streams[i], forms, (*readings)[i]);
            if (!drawing)
                return false;
            m_drawings[size_t(*drawing)].listed = sum(m_drawings[size_t(*drawing)].listed, times);
        }
        return !m_objects.beyondBounds();
    }

    // How each of the drawings a page lists is read, the library reading them as one with a space
    // between each: on its own while those before it end clean, with what it gives at its end drawn
    // once more when the next to begin with anything begins with an operator that draws it, and as
    // words alone from the first after one that does not end clean. Absent when a drawing measured
    // for it is beyond the bounds.
    std::optional<std::vector<Drawing::Reading>> readingsOf(const std::vector<qint32>& streams)
    {
        std::vector<Drawing::Reading> readings(streams.size(), Drawing::Reading::alone);
        if (streams.size() < 2)
            return readings;
        bool clean = true;
        qsizetype giving = -1; // the drawing whose end gives the operator to come what it draws
        for (size_t i = 0; i < streams.size(); ++i) {
            if (!clean) {
                readings[i] = Drawing::Reading::wordsAlone;
                continue;
            }
            if (!m_streams.measure(streams[i]))
                return std::nullopt;
            const DrawingStreams::Counted& counted = m_streams.counted(streams[i]);
            if (giving >= 0 && counted.beginning == DrawCounter::Beginning::form)
                readings[size_t(giving)] = Drawing::Reading::thenForm;
            else if (giving >= 0 && counted.beginning == DrawCounter::Beginning::pattern)
                readings[size_t(giving)] = Drawing::Reading::thenPattern;
            // A drawing of nothing but white space and comments passes on what the one before gave.
            if (counted.beginning != DrawCounter::Beginning::nothing)
                giving = counted.givesAtEnd ? qsizetype(i) : -1;
            clean = counted.endsClean;
        }
        return readings;
    }

    // The drawing of a stream with these forms, read so, made when it is first met; absent past the
    // most.
    std::optional<qint32> drawingOf(qint32 stream, qint32 forms, Drawing::Reading reading = Drawing::Reading::alone)
    {
        const quint64 key = quint64(quint32(stream)) << 34 | quint64(reading) << 32 | quint32(forms);
        if (const auto known = m_drawingAt.constFind(key); known != m_drawingAt.cend())
            return *known;
        if (qsizetype(m_drawings.size()) >= kMostDrawings)
            return std::nullopt;
        Drawing drawing;
        drawing.stream = stream;
        drawing.forms = forms;
        drawing.reading = reading;
        m_drawings.push_back(drawing);
        m_drawingAt.insert(key, qint32(m_drawings.size() - 1));
        m_objects.work().spend(64);
        return qint32(m_drawings.size() - 1);
    }

    // Down from the pages' drawings, depth first: each drawing entered once, what it draws found from
    // its instructions and its forms. A drawing that draws one on the way down to it draws itself,
    // which is refused, unless it does so only by names no form has. Then each counted as often as
    // what draws it, from the pages down.
    bool walk()
    {
        std::vector<qint32> order; // each drawing once all it draws has been left
        std::vector<std::pair<qint32, qint32>> way; // a drawing and the next of its draws to follow
        const qint32 listed = qint32(m_drawings.size());
        for (qint32 start = 0; start < listed; ++start) {
            if (m_drawings[size_t(start)].walk != Drawing::Walk::unseen)
                continue;
            if (!enter(start))
                return false;
            way.push_back({ start, 0 });
            while (!way.empty()) {
                const qint32 at = way.back().first;
                const qint32 next = way.back().second++;
                const Run draws = m_drawings[size_t(at)].draws;
                if (next >= draws.count) {
                    m_drawings[size_t(at)].walk = Drawing::Walk::left;
                    m_drawings[size_t(at)].left = qint32(order.size());
                    order.push_back(at);
                    way.pop_back();
                    continue;
                }
                const Draw draw = m_draws[size_t(draws.first + next)];
                const Drawing::Walk below = m_drawings[size_t(draw.drawing)].walk;
                if (below == Drawing::Walk::entered && !draw.strayNames)
                    return false; // a drawing that draws itself
                if (below == Drawing::Walk::unseen) {
                    if (!enter(draw.drawing))
                        return false;
                    way.push_back({ draw.drawing, 0 });
                }
            }
        }
        // From the pages down: a drawing is counted once all that draw it have been. A draw that
        // leads back up, to one left after it, is no drawing.
        for (Drawing& drawing : m_drawings)
            drawing.drawn = drawing.listed;
        for (auto at = order.crbegin(); at != order.crend(); ++at) {
            const Drawing& drawing = m_drawings[size_t(*at)];
            for (qint32 i = 0; i < drawing.draws.count; ++i) {
                const Draw& draw = m_draws[size_t(drawing.draws.first + i)];
                Drawing& below = m_drawings[size_t(draw.drawing)];
                if (below.left < drawing.left)
                    below.drawn = sum(below.drawn, product(drawing.drawn, draw.times));
            }
        }
        return true;
    }

    // Measures a drawing's stream when it is first met and finds what it draws.
    bool enter(qint32 index)
    {
        m_drawings[size_t(index)].walk = Drawing::Walk::entered;
        const qint32 stream = m_drawings[size_t(index)].stream;
        const qint32 forms = m_drawings[size_t(index)].forms;
        const Drawing::Reading reading = m_drawings[size_t(index)].reading;
        if (!m_streams.measure(stream)
            || (reading == Drawing::Reading::wordsAlone && !m_streams.measureAsWords(stream)))
            return false;
        const DrawingStreams::Counted counted = m_streams.counted(stream);
        const bool asWords = reading == Drawing::Reading::wordsAlone;
        const Run names = asWords ? counted.wordNames : counted.names;
        qint64 unnamed = asWords ? counted.wordUnnamed : counted.unnamed;
        const qint32 first = qint32(m_draws.size());
        qint64 strays = 0; // drawn by a name no form has
        const auto drawNamed = [&](DrawCounter::Kind kind, qint32 name, qint64 times) {
            const qint32 drawn = m_forms.named(forms, kind, m_streams.name(name));
            if (drawn < 0)
                strays = sum(strays, times);
            return drawn < 0 || draw(drawn, forms, times, false);
        };
        for (qint32 i = 0; i < names.count; ++i) {
            const DrawingStreams::CountedName& name = m_streams.countedName(names.first + i);
            if (!drawNamed(name.kind, name.name, name.times))
                return false;
        }
        // What it gives at its end, drawn once more by the first operator of the next drawing.
        if (reading == Drawing::Reading::thenForm || reading == Drawing::Reading::thenPattern) {
            const DrawCounter::Kind kind
                = reading == Drawing::Reading::thenForm ? DrawCounter::Kind::form : DrawCounter::Kind::pattern;
            if (counted.nameAtEnd < 0)
                unnamed = sum(unnamed, 1);
            else if (!drawNamed(kind, counted.nameAtEnd, 1))
                return false;
        }
        // A form drawn by a name that cannot be made out may be any of them.
        const qint64 anyName = sum(unnamed, strays);
        if (anyName > 0) {
            for (qint32 i = 0; i < m_forms.count(forms); ++i) {
                if (!draw(m_forms.streamAt(forms, i), forms, anyName, unnamed == 0))
                    return false;
            }
        }
        m_drawings[size_t(index)].draws = { first, qint32(m_draws.size()) - first };
        return !m_objects.beyondBounds();
    }

    // Notes that the drawing being entered, whose forms are `forms`, draws the stream so many times;
    // a picture is no drawing. False past the most drawings or draws.
    bool draw(qint32 stream, qint32 forms, qint64 times, bool strayNames)
    {
        const AsForm& form = asForm(stream);
        if (form.known == AsForm::Known::picture)
            return true;
        const std::optional<qint32> drawn = drawingOf(stream, form.known == AsForm::Known::own ? form.forms : forms);
        if (!drawn || qsizetype(m_draws.size()) >= kMostDraws)
            return false;
        m_draws.push_back({ *drawn, strayNames, times });
        return true;
    }

    // What a stream's dictionary says of it as a form, read when it is first drawn.
    const AsForm& asForm(qint32 stream)
    {
        AsForm& form = m_asForm[size_t(stream)];
        if (form.known != AsForm::Known::notYet)
            return form;
        const Value head = m_objects.dictionary(m_objects.streams()[size_t(stream)]);
        const std::optional<Value> subtype = m_objects.memberValue(head, "Subtype");
        if (subtype && subtype->kind == Value::Kind::name && subtype->name == "Image") {
            form.known = AsForm::Known::picture;
            return form;
        }
        const std::optional<Value> own = m_objects.memberValue(head, "Resources");
        form.known = own ? AsForm::Known::own : AsForm::Known::inherits;
        form.forms = m_forms.of(own);
        return form;
    }

    PDFObjects::Objects& m_objects;
    StreamFilters::Decoder m_decoder;
    qint64 m_largestStream = 0;
    qint64 m_largestTotal = 0;
    std::vector<Drawing> m_drawings;
    QHash<quint64, qint32> m_drawingAt; // by stream and forms
    std::vector<Draw> m_draws;
    FormDictionaries m_forms;
    std::vector<AsForm> m_asForm; // by stream
    DrawingStreams m_streams;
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
    checked.contentTooLarge = objects.beyondBounds() || Measure(objects, largestStream, largestTotal).tooLarge(pages)
        || objects.work().ended();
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
