/*
 * Measures each stream by running its data, decoded piece by piece where it has filters, through a
 * DrawCounter, and keeps the outcome in m_counted under the stream's index. Both measuring calls
 * go through read(), then countedNames(), which moves the counter's names into lists shared by all
 * streams. Those lists only grow, so the runs and name numbers handed out stay good. A stream must
 * be measured before its record in counted() says anything about it.
 */
#include "DrawingStreams.h"
#include "SaturatingCounts.h"
#include "StreamLayers.h"

#include <algorithm>

namespace {

constexpr qsizetype kMostNames = 65'536; // names counted in the instructions, each stream's all together

// How often a counter counted forms and patterns drawn by a name that cannot be made out.
qint64 unnamedOf(const DrawCounter& counter)
{
    return SaturatingCounts::sum(counter.unnamed(DrawCounter::Kind::form), counter.unnamed(DrawCounter::Kind::pattern));
}

} // namespace

// m_counted gets its size here, once, and is indexed without a check, so the streams must have
// been found before this object is made.
DrawingStreams::DrawingStreams(
    PDFObjects::Objects& objects, StreamFilters::Decoder& decoder, qint64 largestStream, qint64 largestTotal)
    : m_objects(objects)
    , m_decoder(decoder)
    , m_largestStream(largestStream)
    , m_largestTotal(largestTotal)
    , m_counted(objects.streams().size())
{
}

bool DrawingStreams::measure(qint32 stream)
{
    if (m_counted[size_t(stream)].measured)
        return true;
    DrawCounter counter = counterOf(DrawCounter::Reading::instructions);
    const std::optional<qint64> given = read(stream, counter);
    if (!given)
        return false;
    Counted& counted = m_counted[size_t(stream)];
    counted.measured = true;
    counted.names = countedNames(counter);
    counted.unnamed = unnamedOf(counter);
    counted.given = *given;
    counted.endsClean = counter.endsClean();
    counted.givesAtEnd = counter.givesAtEnd();
    const std::optional<QByteArray> atEnd = counter.nameGivenAtEnd();
    // The name is given a number even if no operator in this stream draws it, since a following
    // drawing may begin with the operator that does.
    counted.nameAtEnd = atEnd ? nameNumber(*atEnd) : -1;
    counted.beginning = counter.beginning();
    // Each drawing is drawn once at least.
    m_once = SaturatingCounts::sum(m_once, *given);
    return m_once <= m_largestTotal && !m_objects.work().ended();
}

bool DrawingStreams::measureAsWords(qint32 stream)
{
    if (m_counted[size_t(stream)].measuredAsWords)
        return true;
    DrawCounter counter = counterOf(DrawCounter::Reading::wordsAlone);
    if (!read(stream, counter))
        return false;
    Counted& counted = m_counted[size_t(stream)];
    counted.measuredAsWords = true;
    // Kept as a run apart from the names read as instructions, so both readings of one stream
    // stand side by side.
    counted.wordNames = countedNames(counter);
    counted.wordUnnamed = unnamedOf(counter);
    return !m_objects.work().ended();
}

DrawCounter DrawingStreams::counterOf(DrawCounter::Reading reading) const
{
    // With 65,000 records kept, a new counter has room for 536 names. Records are what is counted,
    // so a name drawn in two streams takes two places though its text is stored once.
    return DrawCounter(std::max<qsizetype>(kMostNames - qsizetype(m_countedNames.size()), 0), reading);
}

std::optional<qint64> DrawingStreams::read(qint32 stream, DrawCounter& counter)
{
    const PDFObjects::Stream& found = m_objects.streams()[size_t(stream)];
    const QByteArrayView data = m_objects.pdf().sliced(found.data, found.end - found.data);
    qint64 given = 0;
    const StreamFilters::Named filters = StreamLayers::of(m_objects, m_objects.dictionary(found));
    if (filters.tooMany)
        return std::nullopt;
    if (filters.filters.isEmpty()) {
        // Written as it is drawn.
        m_objects.work().spend(data.size());
        counter.feed(data);
        given = data.size();
    } else {
        const StreamFilters::Decoding decoding = m_decoder.decode(data, filters, { m_largestStream, m_largestTotal },
            StreamFilters::Keep::nothing, [&counter, this](QByteArrayView piece) {
                m_objects.work().spend(piece.size());
                counter.feed(piece);
            });
        // Other endings are no failure: what the layers gave up to there has been counted and
        // stands.
        if (decoding.ending == StreamFilters::Ending::tooLarge || decoding.ending == StreamFilters::Ending::workEnded)
            return std::nullopt;
        given = decoding.given;
    }
    // Without this, a «Do» that is the very last word of the data, with nothing after it, would
    // not be counted.
    counter.finish();
    return given;
}

DrawingStreams::Run DrawingStreams::countedNames(const DrawCounter& counter)
{
    const qint32 first = qint32(m_countedNames.size());
    for (const DrawCounter::Kind kind : { DrawCounter::Kind::form, DrawCounter::Kind::pattern }) {
        for (auto at = counter.byName(kind).cbegin(); at != counter.byName(kind).cend(); ++at)
            m_countedNames.push_back({ nameNumber(at.key()), kind, at.value() });
    }
    // The records of one counter lie together because nothing else is pushed between: with 10
    // there before and 3 added, the run is { 10, 3 }.
    return { first, qint32(m_countedNames.size()) - first };
}

qint32 DrawingStreams::nameNumber(const QByteArray& name)
{
    if (const auto known = m_nameNumbers.constFind(name); known != m_nameNumbers.cend())
        return *known;
    // A name's number is its index in m_names.
    m_names.push_back(name);
    m_nameNumbers.insert(name, qint32(m_names.size() - 1));
    return qint32(m_names.size() - 1);
}
