#include "LibraryFileRuns.h"

#include "FastRecordReader.h"
#include "Support/FindMark.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace RecordCodec {

namespace {

// The marks of the writer's layout, as the reader of a whole text finds them.
constexpr std::string_view kListClose = "\n  ]";
constexpr std::string_view kRecordEnd = "\n    },\n    {";
constexpr std::string_view kFirstRecord = "\n    {";
constexpr std::array<std::string_view, 3> kListKeys
    = { "\n  \"documents\": [", "\n  \"expenses\": [", "\n  \"transactions\": [" };
// The bytes at the end of what is in hand that may start a list's key and its first record, whose
// end is not yet in hand.
constexpr qsizetype kKeyReach = qsizetype(std::string_view("\n  \"transactions\": [").size() + kFirstRecord.size());

void bracket(FileWindow& window, size_t close)
{
    window.data()[0] = '[';
    window.data()[close] = ']';
}

} // namespace

void FileWindow::holdUpTo(qsizetype count, qsizetype fileSize, const ReadFilePart& read)
{
    count = std::min(count, fileSize - m_offset);
    if (count <= m_held)
        return;
    const qsizetype needed = count + qsizetype(simdjson::SIMDJSON_PADDING);
    if (needed > m_capacity) {
        const qsizetype capacity = std::max(needed, m_capacity * 2);
        auto bytes = std::make_unique_for_overwrite<char[]>(size_t(capacity));
        if (m_held > 0)
            std::memcpy(bytes.get(), m_bytes.get(), size_t(m_held));
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    read(m_bytes.get() + m_held, count - m_held, m_offset + m_held);
    m_held = count;
}

std::unique_ptr<RunReader> RunReaders::take()
{
    const std::lock_guard lock(m_mutex);
    if (m_free.empty())
        return std::make_unique<RunReader>();
    std::unique_ptr<RunReader> reader = std::move(m_free.back());
    m_free.pop_back();
    return reader;
}

void RunReaders::giveBack(std::unique_ptr<RunReader> reader)
{
    const std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(reader));
}

LibraryFileRuns::LibraryFileRuns(qsizetype from, qsizetype size, const ReadFilePart& read)
    : m_offset(from)
    , m_size(size)
    , m_read(read)
{
}

qsizetype LibraryFileRuns::mostTasks() const
{
    return (m_size - m_offset) / qsizetype(kQuickRunBytes) + qsizetype(kListKeys.size()) + 2;
}

LibraryFileRuns::Run LibraryFileRuns::take(qsizetype index, FileWindow& window)
{
    {
        std::unique_lock lock(m_mutex);
        m_turn.wait(lock, [&] { return m_turnOf == index; });
    }
    // The next task goes on once this one has its run, however the taking ends: after a failure,
    // with nothing more to take.
    struct Handover {
        LibraryFileRuns& file;
        qsizetype next;
        bool taken = false;
        ~Handover()
        {
            {
                const std::lock_guard lock(file.m_mutex);
                file.m_failed = file.m_failed || !taken;
                file.m_turnOf = next;
            }
            file.m_turn.notify_all();
        }
    } handover { *this, index + 1 };
    Run run;
    if (!m_failed)
        run = takeRun(window);
    handover.taken = true;
    return run;
}

simdjson::padded_string_view LibraryFileRuns::rest()
{
    m_rest.reserve(m_rest.size() + simdjson::SIMDJSON_PADDING);
    return simdjson::padded_string_view(m_rest.data(), m_rest.size(), m_rest.capacity());
}

LibraryFileRuns::Run LibraryFileRuns::takeRun(FileWindow& window)
{
    while (m_offset < m_size) {
        window.moveTo(m_offset);
        if (m_list >= 0)
            return Run { m_list, takeListRun(window) };
        takeOutsideLists(window);
    }
    if (m_ended)
        return {};
    m_ended = true;
    return Run { -1, 0, true };
}

// Takes what stands before the next long list, or the rest of the file, into the rest.
void LibraryFileRuns::takeOutsideLists(FileWindow& window)
{
    window.holdUpTo(qsizetype(kQuickRunBytes), m_size, m_read);
    const std::string_view text = window.text();
    size_t key = std::string_view::npos;
    int list = -1;
    for (int candidate = m_nextList; candidate < int(kListKeys.size()); ++candidate) {
        const size_t at = findMark(text, 0, kListKeys[size_t(candidate)]);
        if (at < key) {
            key = at;
            list = candidate;
        }
    }
    const bool atEnd = window.reachesEnd(m_size);
    if (key != std::string_view::npos && (atEnd || qsizetype(key) + kKeyReach <= window.held())) {
        // A list of any other form than the writer's stays in the rest, and so does a list whose
        // key comes after a later list's.
        m_nextList = list + 1;
        const size_t start = key + kListKeys[size_t(list)].size();
        m_rest.append(text.substr(0, start));
        if (text.substr(start, kFirstRecord.size()) == kFirstRecord) {
            m_list = list;
            m_offset += qsizetype(start) - 1; // the list's "[" opens its first run
        } else {
            m_offset += qsizetype(start);
        }
        return;
    }
    // A key cut off by the end of what is in hand is looked for again with what follows it.
    const qsizetype taken = atEnd ? window.held() : window.held() - kKeyReach;
    m_rest.append(text.substr(0, size_t(taken)));
    m_offset += taken;
}

// Takes the next run of the list being read, which starts at the window's first byte (the list's
// "[", or the line break after the comma that ended the run before), and returns its length.
qsizetype LibraryFileRuns::takeListRun(FileWindow& window)
{
    // A record longer than what is in hand, or a list's end just past it, is waited for by taking
    // more.
    for (qsizetype wanted = qsizetype(kQuickRunBytes) + 64 * 1024;; wanted *= 2) {
        window.holdUpTo(wanted, m_size, m_read);
        const std::string_view text = window.text();
        const size_t close = findMark(text, 0, kListClose);
        const std::string_view list = text.substr(0, close);
        const size_t recordEnd
            = list.size() > kQuickRunBytes ? findMark(list, kQuickRunBytes, kRecordEnd) : std::string_view::npos;
        if (recordEnd != std::string_view::npos) {
            const size_t comma = recordEnd + 6; // just after the "}" that ends a record
            bracket(window, comma);
            m_offset += qsizetype(comma) + 1;
            return qsizetype(comma) + 1;
        }
        if (close != std::string_view::npos) {
            bracket(window, close);
            m_offset += qsizetype(close); // the line of the list's "]" starts the rest again
            m_list = -1;
            return qsizetype(close) + 1;
        }
        if (window.reachesEnd(m_size))
            fastPathFailed();
    }
}

} // namespace RecordCodec
