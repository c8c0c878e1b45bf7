#include "ObjectStreams.h"
#include "ObjectTable.h"
#include "PDFCharacters.h"
#include "StreamLayers.h"

namespace PDFObjects {

namespace {

using PDFCharacters::wholeNumber;

} // namespace

ObjectStreams::ObjectStreams(Objects& objects, const Bounds& bounds)
    : m_objects(objects)
    , m_bounds(bounds)
{
}

std::optional<QByteArrayView> ObjectStreams::text(qsizetype index, qint64 number)
{
    if (m_unpacking.contains(index) || (!m_unpacked.contains(index) && !unpack(index)))
        return std::nullopt;
    const auto unpacked = m_unpacked.constFind(index);
    if (unpacked == m_unpacked.cend())
        return std::nullopt;
    const auto at = unpacked->at.constFind(number);
    if (at == unpacked->at.cend())
        return std::nullopt;
    return QByteArrayView(unpacked->text).sliced(*at);
}

bool ObjectStreams::unpack(qsizetype index)
{
    if (m_unpacked.contains(index) || m_unpacking.contains(index))
        return !m_objects.beyondBounds();
    const Stream stream = m_objects.streams()[size_t(index)];
    const Value head = m_objects.dictionary(stream);
    const std::optional<Value> type = m_objects.memberValue(head, "Type");
    if (!type || type->kind != Value::Kind::name || type->name != "ObjStm")
        return !m_objects.beyondBounds();
    // While it is unpacked, what its own dictionary leads to inside it is not found.
    m_unpacking.insert(index);
    const StreamFilters::Named filters = StreamLayers::of(m_objects, head);
    const std::optional<Value> count = m_objects.memberValue(head, "N");
    const std::optional<Value> first = m_objects.memberValue(head, "First");
    const qint64 packed = count ? wholeNumber(count->text.trimmed()).value_or(-1) : -1;
    const qint64 start = first ? wholeNumber(first->text.trimmed()).value_or(-1) : -1;
    const QByteArrayView data = m_objects.pdf().sliced(stream.data, stream.end - stream.data);
    m_unpacking.remove(index);
    Unpacked& unpacked = m_unpacked[index];
    if (filters.tooMany || m_objects.beyondBounds()) {
        m_objects.budget().spend();
        return false;
    }
    const bool objects = filters.all && packed >= 0 && start >= 0;
    if (filters.filters.isEmpty()) {
        // Written as it is: its objects are read where they stand.
        if (objects) {
            unpacked.text = QByteArray::fromRawData(data.data(), data.size());
            this->index(unpacked, packed, start);
        }
        return !m_objects.beyondBounds();
    }
    // Only the filters the PDF library takes, every one of them undone here with its predictor,
    // give objects to unpack; any other is measured.
    const bool keep = objects && m_inflated < m_bounds.objectStreamBytes;
    StreamFilters::Decoder decoder(m_objects.work());
    StreamFilters::Decoding decoding
        = decoder.decode(data, filters, { m_bounds.largestObjectStream, m_bounds.objectStreamBytes - m_inflated },
            keep ? StreamFilters::Keep::data : StreamFilters::Keep::nothing);
    m_inflated += decoding.given;
    if (decoding.ending == StreamFilters::Ending::tooLarge || decoding.ending == StreamFilters::Ending::workEnded) {
        m_objects.budget().spend();
        return false;
    }
    if (keep && decoding.ending == StreamFilters::Ending::whole) {
        unpacked.text = std::move(decoding.data);
        this->index(unpacked, packed, start);
    }
    return !m_objects.beyondBounds();
}

QList<qint64> ObjectStreams::packedIn(qsizetype index) const
{
    const auto unpacked = m_unpacked.constFind(index);
    return unpacked == m_unpacked.cend() ? QList<qint64>() : unpacked->order;
}

void ObjectStreams::index(Unpacked& unpacked, qint64 count, qint64 start)
{
    ReadingBudget& budget = m_objects.budget();
    // What an object stream inflates to may be read as often as the file itself.
    budget.add(Objects::kReadsPerByte * unpacked.text.size());
    const QByteArrayView text(unpacked.text);
    Reader pairs(text, 0, &budget);
    for (qint64 i = 0; i < count && !m_objects.beyondBounds(); ++i) {
        const std::optional<qint64> number = wholeNumber(pairs.word());
        const std::optional<qint64> offset = wholeNumber(pairs.word());
        if (!number || !offset || start + *offset >= text.size())
            break;
        unpacked.at.insert(*number, qsizetype(start + *offset));
        unpacked.order.append(*number);
        if (unpacked.order.size() > Objects::kMostObjects)
            budget.spend();
    }
}

} // namespace PDFObjects
