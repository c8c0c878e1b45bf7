// Every record's fields, in declaration order, with the key each is stored under.

#include "RecordTables.h"

#include "FastRecordReader.h"
#include "Support/FindMark.h"
#include "Support/ParallelTasks.h"

#include <cstring>
#include <tuple>
#include <vector>

namespace RecordCodec {

template <>
struct RecordFields<TaxSplit> {
    static constexpr std::array list = {
        field<&TaxSplit::cgst>("cgst"),
        field<&TaxSplit::sgst>("sgst"),
        field<&TaxSplit::igst>("igst"),
        field<&TaxSplit::other>("other"),
    };
};

template <>
struct RecordFields<BankDetails> {
    static constexpr std::array list = {
        field<&BankDetails::accountName>("accountName"),
        field<&BankDetails::accountNumber>("accountNumber"),
        field<&BankDetails::bankName>("bankName"),
        field<&BankDetails::ifsc>("ifsc"),
        field<&BankDetails::swift>("swift"),
        field<&BankDetails::iban>("iban"),
    };
};

template <>
struct RecordFields<Business> {
    static constexpr std::array list = {
        field<&Business::name>("name"),
        field<&Business::address>("address"),
        field<&Business::stateCode>("stateCode"),
        field<&Business::country>("country"),
        field<&Business::email>("email"),
        field<&Business::phone>("phone"),
        field<&Business::website>("website"),
        field<&Business::regime>("regime"),
        field<&Business::taxID>("taxID"),
        field<&Business::taxName>("taxName"),
        field<&Business::taxIDLabel>("taxIDLabel"),
        field<&Business::pan>("pan"),
        field<&Business::lutReference>("lutReference"),
        field<&Business::homeCurrency>("homeCurrency"),
        field<&Business::fyStartMonth>("fyStartMonth"),
        field<&Business::defaultTaxBP>("defaultTaxBP"),
        field<&Business::defaultDueDays>("defaultDueDays"),
        field<&Business::bank>("bank"),
        field<&Business::upiID>("upiID"),
        field<&Business::showUPIQR>("showUPIQR"),
        field<&Business::logoFile>("logoFile"),
        field<&Business::signatory>("signatory"),
        field<&Business::terms>("terms"),
        field<&Business::footer>("footer"),
        field<&Business::roundTotals>("roundTotals"),
        field<&Business::accentHex>("accentHex"),
        field<&Business::receiptDateOrder>("receiptDateOrder"),
        field<&Business::mileageRateMinor>("mileageRateMinor"),
        field<&Business::distanceUnit>("distanceUnit"),
    };
};

template <>
struct RecordFields<PartySnapshot> {
    static constexpr std::array list = {
        sharedField<&PartySnapshot::name>("name"),
        sharedField<&PartySnapshot::address>("address"),
        sharedField<&PartySnapshot::taxID>("taxID"),
        sharedField<&PartySnapshot::stateCode>("stateCode"),
        sharedField<&PartySnapshot::country>("country"),
        sharedField<&PartySnapshot::email>("email"),
    };
};

template <>
struct RecordFields<Client> {
    static constexpr std::array list = {
        field<&Client::id>("id"),
        field<&Client::name>("name"),
        field<&Client::contact>("contact"),
        field<&Client::email>("email"),
        field<&Client::phone>("phone"),
        field<&Client::address>("address"),
        field<&Client::stateCode>("stateCode"),
        sharedField<&Client::country>("country"),
        field<&Client::taxID>("taxID"),
        field<&Client::sez>("sez"),
        sharedField<&Client::currency>("currency"),
        field<&Client::dueDays>("dueDays"),
        field<&Client::notes>("notes"),
        field<&Client::archived>("archived"),
    };
};

template <>
struct RecordFields<Project> {
    static constexpr std::array list = {
        field<&Project::id>("id"),
        field<&Project::name>("name"),
        field<&Project::clientID>("clientID"),
        field<&Project::archived>("archived"),
    };
};

template <>
struct RecordFields<CatalogItem> {
    static constexpr std::array list = {
        field<&CatalogItem::id>("id"),
        field<&CatalogItem::name>("name"),
        field<&CatalogItem::detail>("detail"),
        field<&CatalogItem::hsn>("hsn"),
        field<&CatalogItem::unit>("unit"),
        field<&CatalogItem::priceMinor>("priceMinor"),
        field<&CatalogItem::taxBP>("taxBP"),
    };
};

template <>
struct RecordFields<Line> {
    static constexpr std::array list = {
        field<&Line::id>("id"),
        sharedField<&Line::name>("name"),
        sharedField<&Line::detail>("detail"),
        sharedField<&Line::hsn>("hsn"),
        field<&Line::qtyMilli>("qtyMilli"),
        sharedField<&Line::unit>("unit"),
        field<&Line::priceMinor>("priceMinor"),
        field<&Line::discountBP>("discountBP"),
        field<&Line::taxBP>("taxBP"),
        field<&Line::expenseID>("expenseID"),
    };
};

template <>
struct RecordFields<Payment> {
    static constexpr std::array list = {
        field<&Payment::id>("id"),
        field<&Payment::date>("date"),
        field<&Payment::amount>("amount"),
        field<&Payment::tds>("tds"),
        field<&Payment::method>("method"),
        field<&Payment::reference>("reference"),
        field<&Payment::bankTxnID>("bankTxnID"),
    };
};

template <>
struct RecordFields<Document> {
    static constexpr std::array list = {
        field<&Document::id>("id"),
        field<&Document::kind>("kind"),
        field<&Document::state>("state"),
        field<&Document::number>("number"),
        field<&Document::seriesID>("seriesID"),
        field<&Document::issueDate>("issueDate"),
        field<&Document::dueDate>("dueDate"),
        field<&Document::clientID>("clientID"),
        field<&Document::billTo>("billTo"),
        field<&Document::seller>("seller"),
        sharedField<&Document::placeOfSupply>("placeOfSupply"),
        field<&Document::lut>("lut"),
        field<&Document::supply>("supply"),
        sharedField<&Document::currency>("currency"),
        field<&Document::rateMicros>("rateMicros"),
        field<&Document::lines>("lines"),
        field<&Document::notes>("notes"),
        sharedField<&Document::terms>("terms"),
        field<&Document::reference>("reference"),
        field<&Document::payments>("payments"),
        field<&Document::roundOff>("roundOff"),
        field<&Document::linkedID>("linkedID"),
        field<&Document::reason>("reason"),
        field<&Document::sentOn>("sentOn"),
        field<&Document::remindersSent>("remindersSent"),
        field<&Document::lastReminder>("lastReminder"),
        field<&Document::createdAt>("createdAt"),
    };
};

template <>
struct RecordFields<Attachment> {
    static constexpr std::array list = {
        field<&Attachment::id>("id"),
        field<&Attachment::path>("path"),
        field<&Attachment::originalName>("originalName"),
        field<&Attachment::addedAt>("addedAt"),
    };
};

template <>
struct RecordFields<Expense> {
    static constexpr std::array list = {
        field<&Expense::id>("id"),
        field<&Expense::kind>("kind"),
        field<&Expense::date>("date"),
        sharedField<&Expense::vendor>("vendor"),
        sharedField<&Expense::vendorTaxID>("vendorTaxID"),
        field<&Expense::amount>("amount"),
        sharedField<&Expense::currency>("currency"),
        field<&Expense::rateMicros>("rateMicros"),
        field<&Expense::tax>("tax"),
        field<&Expense::taxSplit>("taxSplit"),
        field<&Expense::claimTax>("claimTax"),
        field<&Expense::categoryID>("categoryID"),
        field<&Expense::projectID>("projectID"),
        field<&Expense::clientID>("clientID"),
        field<&Expense::method>("method"),
        field<&Expense::billable>("billable"),
        field<&Expense::rebilledInvoiceID>("rebilledInvoiceID"),
        field<&Expense::notes>("notes"),
        field<&Expense::attachments>("attachments"),
        field<&Expense::distanceMilli>("distanceMilli"),
        field<&Expense::mileageRateMinor>("mileageRateMinor"),
        field<&Expense::recurringID>("recurringID"),
        field<&Expense::bankTxnID>("bankTxnID"),
        field<&Expense::ocrText>("ocrText"),
        field<&Expense::createdAt>("createdAt"),
    };
};

template <>
struct RecordFields<RecurringExpense> {
    static constexpr std::array list = {
        field<&RecurringExpense::id>("id"),
        field<&RecurringExpense::template_>("template"),
        field<&RecurringExpense::frequency>("frequency"),
        field<&RecurringExpense::anchorDay>("anchorDay"),
        field<&RecurringExpense::nextDate>("nextDate"),
        field<&RecurringExpense::endDate>("endDate"),
        field<&RecurringExpense::paused>("paused"),
    };
};

template <>
struct RecordFields<Category> {
    static constexpr std::array list = {
        field<&Category::id>("id"),
        field<&Category::name>("name"),
        field<&Category::symbol>("symbol"),
        field<&Category::colorHex>("colorHex"),
        field<&Category::claimsTax>("claimsTax"),
    };
};

template <>
struct RecordFields<CategoryRule> {
    static constexpr std::array list = {
        field<&CategoryRule::id>("id"),
        field<&CategoryRule::contains>("contains"),
        field<&CategoryRule::categoryID>("categoryID"),
        field<&CategoryRule::vendor>("vendor"),
    };
};

template <>
struct RecordFields<NumberSeries> {
    static constexpr std::array list = {
        field<&NumberSeries::id>("id"),
        field<&NumberSeries::kind>("kind"),
        field<&NumberSeries::name>("name"),
        field<&NumberSeries::pattern>("pattern"),
        field<&NumberSeries::next>("next"),
    };
};

template <>
struct RecordFields<BankAccount> {
    static constexpr std::array list = {
        field<&BankAccount::id>("id"),
        field<&BankAccount::name>("name"),
        field<&BankAccount::currency>("currency"),
    };
};

template <>
struct RecordFields<BankTransaction> {
    static constexpr std::array list = {
        field<&BankTransaction::id>("id"),
        field<&BankTransaction::accountID>("accountID"),
        field<&BankTransaction::date>("date"),
        field<&BankTransaction::text>("text"),
        field<&BankTransaction::amount>("amount"),
        field<&BankTransaction::balance>("balance"),
        field<&BankTransaction::reference>("reference"),
        sharedField<&BankTransaction::source>("source"),
        field<&BankTransaction::expenseID>("expenseID"),
        field<&BankTransaction::invoiceID>("invoiceID"),
        field<&BankTransaction::paymentID>("paymentID"),
        field<&BankTransaction::ignored>("ignored"),
        sharedField<&BankTransaction::categoryHint>("categoryHint"),
        sharedField<&BankTransaction::counterparty>("counterparty"),
    };
};

template <>
struct RecordFields<FXRate> {
    static constexpr std::array list = {
        field<&FXRate::currency>("currency"),
        field<&FXRate::rateMicros>("rateMicros"),
        field<&FXRate::updated>("updated"),
    };
};

template <>
struct RecordFields<Library> {
    static constexpr std::array list = {
        field<&Library::version>("version"),
        field<&Library::business>("business"),
        field<&Library::clients>("clients"),
        field<&Library::items>("items"),
        field<&Library::categories>("categories"),
        field<&Library::projects>("projects"),
        field<&Library::expenses>("expenses"),
        field<&Library::recurring>("recurring"),
        field<&Library::documents>("documents"),
        field<&Library::series>("series"),
        field<&Library::accounts>("accounts"),
        field<&Library::transactions>("transactions"),
        field<&Library::rules>("rules"),
        field<&Library::rates>("rates"),
        field<&Library::onboarded>("onboarded"),
    };
};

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

namespace {

// A long list is read in runs of about this many bytes, a few runs at a time: small enough that
// the runs in hand (copies, where the text may not be changed) cost little memory, large enough to
// be worth a start.
constexpr size_t kRunBytes = 4 * 1024 * 1024;

// The records of one run of a long list, read as a list: the run's text between "[" and "]".
template <typename T>
RecordList<T> readFastRun(simdjson::padded_string_view run)
{
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document = fastGet(parser.iterate(run));
    RecordList<T> records;
    simdjson::ondemand::value list = fastGet(document.get_value());
    readFastValue(list, records);
    if (!document.is_alive() || document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fastPathFailed();
    return records;
}

// Bytes of a text changed for a while: each is put back when this ends, however the reading ends.
class ChangedBytes {
public:
    explicit ChangedBytes(char* text)
        : m_text(text)
    {
    }
    ~ChangedBytes()
    {
        for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change)
            m_text[change->first] = change->second;
    }
    ChangedBytes(const ChangedBytes&) = delete;
    ChangedBytes& operator=(const ChangedBytes&) = delete;

    void set(size_t at, char to)
    {
        m_changes.emplace_back(at, m_text[at]);
        m_text[at] = to;
    }

private:
    char* m_text;
    std::vector<std::pair<size_t, char>> m_changes;
};

// Where each line holding only a closing bracket one level in starts: the ends of the library's
// lists. A large file is searched on a few threads, each a stretch of its own, as the search is
// bound by how fast one core reads memory.
std::vector<size_t> listCloses(std::string_view json)
{
    constexpr std::string_view kClose = "\n  ]";
    constexpr size_t kStretch = 16 * 1024 * 1024;
    const qsizetype stretches = qsizetype(json.size() / kStretch) + 1;
    std::vector<std::vector<size_t>> found(static_cast<size_t>(stretches));
    const auto search = [&](qsizetype stretch) {
        const size_t first = size_t(stretch) * kStretch;
        const size_t end = std::min(json.size(), first + kStretch);
        // A close starting in this stretch may end in the next.
        const std::string_view searched = json.substr(0, std::min(json.size(), end + kClose.size() - 1));
        for (size_t at = findMark(searched, first, kClose); at != std::string_view::npos && at < end;
             at = findMark(searched, at + 1, kClose))
            found[size_t(stretch)].push_back(at);
    };
    runInParallel(stretches, search, [](qsizetype) {});
    std::vector<size_t> closes;
    for (const std::vector<size_t>& part : found)
        closes.insert(closes.end(), part.cbegin(), part.cend());
    return closes;
}

// A long list of the library as the writer lays it out: its key at the start of a line indented
// one level, its records each starting on a line indented two levels, and its closing bracket on a
// line indented one level. Raw line breaks stand only between values in JSON, never inside a
// text, so these marks are found without reading the text. Each run is read as a list of its own
// and the rest of the file with the list left empty: the whole is valid JSON exactly when every
// piece is, and any piece in another form sends the file to the thorough road.
template <typename T>
class SplitList {
public:
    // Looks for the list from `from` on: the lists stand in key order, so each search starts where
    // the one before ended. A second list of the same key is left for the reading to refuse: a key
    // twice in the library, or a key no record has. `closes` are the file's listCloses.
    SplitList(simdjson::padded_string_view json, const std::vector<size_t>& closes, size_t from,
        std::string_view marker, RecordList<T> Library::*list)
        : m_json(json)
        , m_list(list)
    {
        m_end = from;
        const std::string_view text(json.data(), json.size());
        const size_t key = text.find(marker, from);
        if (key == std::string_view::npos)
            return;
        const size_t start = key + marker.size();
        if (text.substr(start, 6) != "\n    {")
            return;
        const auto close = std::lower_bound(closes.cbegin(), closes.cend(), start);
        if (close == closes.cend())
            return;
        const size_t end = *close;
        // A record ends where a line two levels in closes it and the next line opens another.
        constexpr std::string_view kRecordEnd = "\n    },\n    {";
        const auto endOfRecord = [&](size_t at) {
            at = findMark(text.substr(0, end), at, kRecordEnd);
            return at != std::string_view::npos ? at + 6 : end; // just after the "}" that ends a record
        };
        // Each run stands between two bytes that are, or can stand in for, its brackets: the
        // list's own "[" or the line break before a record, and the comma after a record or the
        // line break before the list's "]".
        for (size_t open = start - 1; open + 1 < end;) {
            const size_t cut = end - open > kRunBytes ? endOfRecord(open + kRunBytes) : end;
            m_runs.push_back({ open, cut });
            open = cut + 1;
        }
        m_start = start;
        m_end = end;
        m_parts.resize(m_runs.size());
    }

    bool found() const { return !m_runs.empty(); }
    size_t start() const { return m_start; }
    size_t end() const { return m_end; }
    qsizetype runs() const { return qsizetype(m_runs.size()); }
    // Writes each run's brackets into the text itself, which is then read where it lies.
    void bracketInPlace(ChangedBytes& text)
    {
        for (const Run& run : m_runs) {
            if (m_json.data()[run.open] != '[')
                text.set(run.open, '[');
            text.set(run.close, ']');
        }
        m_inPlace = true;
    }
    void readRun(qsizetype index)
    {
        SharedTexts sharedTexts;
        const Run& run = m_runs[size_t(index)];
        const size_t length = run.close + 1 - run.open;
        if (m_inPlace) {
            m_parts[size_t(index)] = readFastRun<T>(
                simdjson::padded_string_view(m_json.data() + run.open, length, m_json.capacity() - run.open));
            return;
        }
        simdjson::padded_string copy(length);
        copy.data()[0] = '[';
        std::memcpy(copy.data() + 1, m_json.data() + run.open + 1, length - 2);
        copy.data()[length - 1] = ']';
        m_parts[size_t(index)] = readFastRun<T>(copy);
    }
    void moveInto(Library& library)
    {
        RecordList<T>& list = library.*m_list;
        for (RecordList<T>& part : m_parts)
            list.append(std::move(part));
        m_parts.clear();
    }

private:
    // The places of a run's brackets.
    struct Run {
        size_t open = 0;
        size_t close = 0;
    };

    simdjson::padded_string_view m_json;
    RecordList<T> Library::*m_list;
    std::vector<Run> m_runs;
    std::vector<RecordList<T>> m_parts;
    size_t m_start = 0;
    size_t m_end = 0;
    bool m_inPlace = false;
};

Library readLibraryFastWhole(simdjson::ondemand::parser& parser, simdjson::padded_string_view json)
{
    SharedTexts sharedTexts;
    simdjson::ondemand::document document = fastGet(parser.iterate(json));
    Library library = blank<Library>();
    readFastRecord(fastGet(document.get_object()), library);
    // Nothing may follow the library object.
    if (!document.is_alive() || document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fastPathFailed();
    return library;
}

} // namespace

std::optional<Library> readLibraryFast(
    simdjson::ondemand::parser& parser, simdjson::padded_string_view json, char* changeable)
{
    try {
        const std::string_view text(json.data(), json.size());
        const std::vector<size_t> closes = listCloses(text);
        SplitList<Document> documents(json, closes, 0, "\n  \"documents\": [", &Library::documents);
        SplitList<Expense> expenses(json, closes, documents.end(), "\n  \"expenses\": [", &Library::expenses);
        SplitList<BankTransaction> transactions(
            json, closes, expenses.end(), "\n  \"transactions\": [", &Library::transactions);
        if (!documents.found() && !expenses.found() && !transactions.found())
            return readLibraryFastWhole(parser, json);
        // The lists stand in key order, which the writer keeps; any other order is left to the
        // thorough road.
        std::vector<std::pair<size_t, size_t>> cuts;
        for (const auto& [found, start, end] : { std::tuple { documents.found(), documents.start(), documents.end() },
                 std::tuple { expenses.found(), expenses.start(), expenses.end() },
                 std::tuple { transactions.found(), transactions.start(), transactions.end() } }) {
            if (!found)
                continue;
            if (!cuts.empty() && cuts.back().second > start)
                return std::nullopt;
            cuts.emplace_back(start, end);
        }
        // The rest of the file, each split list left empty.
        size_t restSize = text.size();
        for (const auto& [start, end] : cuts)
            restSize -= end - start;
        simdjson::padded_string rest(restSize);
        restSize = 0;
        size_t from = 0;
        for (const auto& [start, end] : cuts) {
            std::memcpy(rest.data() + restSize, text.data() + from, start - from);
            restSize += start - from;
            from = end;
        }
        std::memcpy(rest.data() + restSize, text.data() + from, text.size() - from);
        restSize += text.size() - from;

        // The rest is copied; the lists are read where they lie when the text may be changed.
        ChangedBytes changed(changeable);
        if (changeable) {
            documents.bracketInPlace(changed);
            expenses.bracketInPlace(changed);
            transactions.bracketInPlace(changed);
        }
        std::optional<Library> library;
        const qsizetype firstExpense = 1 + documents.runs();
        const qsizetype firstTransaction = firstExpense + expenses.runs();
        runInParallel(
            firstTransaction + transactions.runs(),
            [&](qsizetype task) {
                if (task == 0)
                    library = readLibraryFastWhole(parser, rest);
                else if (task < firstExpense)
                    documents.readRun(task - 1);
                else if (task < firstTransaction)
                    expenses.readRun(task - firstExpense);
                else
                    transactions.readRun(task - firstTransaction);
            },
            [](qsizetype) {});
        documents.moveInto(*library);
        expenses.moveInto(*library);
        transactions.moveInto(*library);
        return library;
    } catch (const FastPathFailed&) {
        return std::nullopt;
    }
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
