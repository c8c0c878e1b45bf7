// The library written whole or in parts, read the thorough way, and every record's equality and hash,
// all by the records' field tables. The quick reader of the writer's layout is FastLibraryReader.

#include "RecordTables.h"

// The tables name each field's quick reading too, which is made here with them.
#include "FastRecordReader.h"
#include "RecordFieldLists.h"
#include "Support/ParallelTasks.h"

#include <vector>

namespace RecordCodec {

void writeLibrary(JSONWriter& writer, const Library& library)
{
    writeRecord(writer, library);
}

namespace {

// A long list is cut into runs of about this many bytes, each of at least kFewestInRun records:
// small enough that the few runs written ahead of the disk cost little memory, large enough that
// each is worth handing to a thread.
constexpr qsizetype kBytesInRun = 1024 * 1024;
constexpr qsizetype kFewestInRun = 256;
// Runs written ahead of the one on its way to the disk, at most.
constexpr qsizetype kRunsAhead = 8;

// A guess of a record's bytes in the file, for the size of a run's buffer; room never written
// costs no memory.
template <typename T>
constexpr qsizetype kBytesGuess = 512;
template <>
constexpr qsizetype kBytesGuess<Expense> = 2048;
template <>
constexpr qsizetype kBytesGuess<Document> = 4096;

// The text of the library, in order: pieces of the library written here, and runs of a long
// list's records, each written later into its slot.
class PartedLibrary {
public:
    explicit PartedLibrary(JSONWriter& writer)
        : m_writer(writer)
    {
    }

    template <typename T>
    void list(std::string_view key, const RecordList<T>& records)
    {
        m_writer.key(key);
        m_writer.beginArray();
        const qsizetype inRun = std::max(kFewestInRun, kBytesInRun / kBytesGuess<T>);
        const qsizetype runs = (records.size() + inRun - 1) / inRun;
        if (runs > 0) {
            m_parts.push_back(m_writer.takeWritten());
            for (qsizetype run = 0; run < runs; ++run) {
                const qsizetype from = records.size() * run / runs;
                const qsizetype to = records.size() * (run + 1) / runs;
                const size_t slot = m_parts.size();
                m_parts.emplace_back();
                m_runSlots.push_back(slot);
                m_runs.push_back([this, &records, from, to, slot, first = run == 0, depth = m_writer.depth()] {
                    JSONWriter part(depth, first, (to - from) * kBytesGuess<T>);
                    for (qsizetype index = from; index < to; ++index) {
                        part.element();
                        writeValue(part, records.at(index));
                    }
                    m_parts[slot] = part.finishPart();
                });
            }
            m_writer.elementsWrittenElsewhere();
        }
        m_writer.endArray();
    }

    // Hands every part to onPart in order, dropping each once handed over.
    void finish(const std::function<void(const QByteArray&)>& onPart)
    {
        m_parts.push_back(m_writer.finish());
        size_t handedOver = 0;
        const auto handOver = [&](size_t end) {
            for (; handedOver < end; ++handedOver) {
                onPart(m_parts[handedOver]);
                m_parts[handedOver] = QByteArray();
            }
        };
        // Every slot exists before the runs start, so none moves while they write.
        runInParallel(
            qsizetype(m_runs.size()), [this](qsizetype run) { m_runs[size_t(run)](); },
            [&](qsizetype run) { handOver(m_runSlots[size_t(run)] + 1); },
            ParallelRun { .mostAhead = kRunsAhead, .background = true });
        handOver(m_parts.size());
    }

private:
    JSONWriter& m_writer;
    std::vector<QByteArray> m_parts;
    std::vector<std::function<void()>> m_runs;
    std::vector<size_t> m_runSlots; // the slot of each run's text
};

} // namespace

void writeLibraryInParts(const Library& library, const std::function<void(const QByteArray&)>& onPart)
{
    JSONWriter writer;
    PartedLibrary parted(writer);
    writer.beginObject();
    for (const quint8 index : KeyOrder<Library>::sorted) {
        const auto& field = KeyOrder<Library>::fields[index];
        if (field.key == "expenses")
            parted.list(field.key, library.expenses);
        else if (field.key == "documents")
            parted.list(field.key, library.documents);
        else if (field.key == "transactions")
            parted.list(field.key, library.transactions);
        else
            field.write(writer, library, field.key);
    }
    writer.endObject();
    parted.finish(onPart);
}

Library readLibrary(const Element& root)
{
    SharedTexts sharedTexts;
    Library library = blank<Library>();
    const Path top;
    readRecord(root, library, top);
    return library;
}

} // namespace RecordCodec

#define VORRA_RECORD_HASH(Type)                                                                                        \
    size_t qHash(const Type& record, size_t seed) noexcept                                                             \
    {                                                                                                                  \
        return RecordCodec::hashRecord(record, seed);                                                                  \
    }                                                                                                                  \
    bool Type::operator==(const Type& other) const                                                                     \
    {                                                                                                                  \
        return RecordCodec::equalRecord(*this, other);                                                                 \
    }

VORRA_RECORD_HASH(BankDetails)
VORRA_RECORD_HASH(Business)
VORRA_RECORD_HASH(PartySnapshot)
VORRA_RECORD_HASH(Client)
VORRA_RECORD_HASH(Project)
VORRA_RECORD_HASH(CatalogItem)
VORRA_RECORD_HASH(Line)
VORRA_RECORD_HASH(Payment)
VORRA_RECORD_HASH(Document)
VORRA_RECORD_HASH(Attachment)
VORRA_RECORD_HASH(Expense)
VORRA_RECORD_HASH(RecurringExpense)
VORRA_RECORD_HASH(Category)
VORRA_RECORD_HASH(CategoryRule)
VORRA_RECORD_HASH(NumberSeries)
VORRA_RECORD_HASH(BankAccount)
VORRA_RECORD_HASH(BankTransaction)
VORRA_RECORD_HASH(FXRate)
VORRA_RECORD_HASH(Library)
