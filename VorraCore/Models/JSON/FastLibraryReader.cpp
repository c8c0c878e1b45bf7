#include "FastLibraryReader.h"

#include "FastRecordReader.h"
#include "LibraryFileRuns.h"
#include "RecordFieldLists.h"
#include "Support/FindMark.h"
#include "Support/LargePages.h"
#include "Support/ParallelTasks.h"

#include <atomic>
#include <cstring>
#include <tuple>
#include <vector>

namespace RecordCodec {

namespace {

// The records of one run of a long list, read as a list: the run's text between "[" and "]".
template <typename T>
RecordList<T> readFastRun(simdjson::ondemand::parser& parser, simdjson::padded_string_view run)
{
    simdjson::ondemand::document document = fastGet(parser.iterate(run));
    RecordList<T> records;
    simdjson::ondemand::value list = fastGet(document.get_value());
    readFastValue(list, records);
    if (!document.is_alive() || document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fastPathFailed();
    return records;
}

template <typename T>
RecordList<T> readFastRun(simdjson::padded_string_view run)
{
    simdjson::ondemand::parser parser;
    return readFastRun<T>(parser, run);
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
            const size_t cut = end - open > kQuickRunBytes ? endOfRecord(open + kQuickRunBytes) : end;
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

std::optional<QuickRead> readLibraryFast(simdjson::padded_string_view json, char* changeable)
{
    simdjson::ondemand::parser parser;
    try {
        const std::string_view text(json.data(), json.size());
        const std::vector<size_t> closes = listCloses(text);
        SplitList<Document> documents(json, closes, 0, "\n  \"documents\": [", &Library::documents);
        SplitList<Expense> expenses(json, closes, documents.end(), "\n  \"expenses\": [", &Library::expenses);
        SplitList<BankTransaction> transactions(
            json, closes, expenses.end(), "\n  \"transactions\": [", &Library::transactions);
        if (!documents.found() && !expenses.found() && !transactions.found())
            return QuickRead { readLibraryFastWhole(parser, json), 0 };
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
                takeThisThreadsHeapInLargePages();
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
        return QuickRead { std::move(*library), firstTransaction - 1 + transactions.runs() };
    } catch (const FastPathFailed&) {
        return std::nullopt;
    }
}

std::optional<QuickRead> readLibraryFast(qsizetype from, qsizetype size, const ReadFilePart& read)
{
    try {
        LibraryFileRuns file(from, size, read);
        const qsizetype tasks = file.mostTasks();
        // Each task's run, in the list it belongs to.
        std::vector<RecordList<Document>> documents(static_cast<size_t>(tasks));
        std::vector<RecordList<Expense>> expenses(static_cast<size_t>(tasks));
        std::vector<RecordList<BankTransaction>> transactions(static_cast<size_t>(tasks));
        std::optional<Library> library;
        std::atomic<qsizetype> runs = 0;
        RunReaders readers;
        runInParallel(
            tasks,
            [&](qsizetype task) {
                takeThisThreadsHeapInLargePages();
                const struct Reader {
                    RunReaders& readers;
                    std::unique_ptr<RunReader> reader = readers.take();
                    ~Reader() { readers.giveBack(std::move(reader)); }
                } reader { readers };
                FileWindow& window = reader.reader->window;
                simdjson::ondemand::parser& parser = reader.reader->parser;
                const LibraryFileRuns::Run run = file.take(task, window);
                const simdjson::padded_string_view text(window.data(), size_t(run.length), size_t(window.readable()));
                if (run.list >= 0)
                    ++runs;
                // The run is read as records while the next task reads on in the file; its texts are
                // shared while it lies in the window.
                SharedTexts sharedTexts;
                if (run.list == LibraryFileRuns::kDocuments)
                    documents[size_t(task)] = readFastRun<Document>(parser, text);
                else if (run.list == LibraryFileRuns::kExpenses)
                    expenses[size_t(task)] = readFastRun<Expense>(parser, text);
                else if (run.list == LibraryFileRuns::kTransactions)
                    transactions[size_t(task)] = readFastRun<BankTransaction>(parser, text);
                else if (run.last)
                    library = readLibraryFastWhole(parser, file.rest());
            },
            [](qsizetype) {});
        if (!library)
            return std::nullopt;
        for (RecordList<Document>& part : documents)
            library->documents.append(std::move(part));
        for (RecordList<Expense>& part : expenses)
            library->expenses.append(std::move(part));
        for (RecordList<BankTransaction>& part : transactions)
            library->transactions.append(std::move(part));
        return QuickRead { std::move(*library), runs };
    } catch (const FastPathFailed&) {
        return std::nullopt;
    }
}

} // namespace RecordCodec
