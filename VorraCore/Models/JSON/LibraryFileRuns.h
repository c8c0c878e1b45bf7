#pragma once

// A library file in the writer's layout taken from start to end a run of a long list at a time, by
// tasks in turn, each into memory that earlier runs have used: the quick reader (FastLibraryReader.h)
// reads each run as records while the next task takes the next run, and the whole file never lies in
// memory. Fresh memory costs a fault for each page first touched, and so does a mapping of the file;
// memory used again costs nothing to set up.

#include "FastLibraryReader.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace RecordCodec {

// Bytes of a file from some place on, in memory with room after them for the JSON reader, filled
// again for each run.
class FileWindow {
public:
    char* data() { return m_bytes.get(); }
    std::string_view text() const { return { m_bytes.get(), size_t(m_held) }; }
    qsizetype held() const { return m_held; }
    qsizetype readable() const { return m_capacity; }
    // Starts again at the file's byte `offset`, with nothing in hand.
    void moveTo(qsizetype offset)
    {
        m_offset = offset;
        m_held = 0;
    }
    // Has the `count` bytes from the window's start in hand, or as many as the file has.
    void holdUpTo(qsizetype count, qsizetype fileSize, const ReadFilePart& read);
    bool reachesEnd(qsizetype fileSize) const { return m_offset + m_held >= fileSize; }

private:
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_capacity = 0;
    qsizetype m_offset = 0;
    qsizetype m_held = 0;
};

// What a task takes its run with and reads it with: memory for the run's bytes and a parser, each
// set up by the first run and used again by the later ones.
struct RunReader {
    FileWindow window;
    simdjson::ondemand::parser parser;
};

// The run readers of the tasks running, kept for the next tasks as each ends: no more readers are
// made than tasks ever run at once.
class RunReaders {
public:
    std::unique_ptr<RunReader> take();
    void giveBack(std::unique_ptr<RunReader> reader);

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<RunReader>> m_free;
};

// The file, taken by tasks in turn: task 0 first, then task 1, and so on.
class LibraryFileRuns {
public:
    LibraryFileRuns(qsizetype from, qsizetype size, const ReadFilePart& read);

    // No more than this many tasks take a run or the rest: every run but the last of a list is
    // longer than kQuickRunBytes.
    qsizetype mostTasks() const;

    // The long lists, in the order their runs are numbered.
    static constexpr int kDocuments = 0;
    static constexpr int kExpenses = 1;
    static constexpr int kTransactions = 2;

    // The run that task `index` reads, taken into `window` once every task before has taken
    // theirs (the bytes before it that belong to no long list go to the rest): the list it belongs
    // to and its length, its brackets in place; a list of -1 when the file has no more runs. What
    // `read` throws, or FastPathFailed for a list not in the writer's layout, is thrown here, and
    // the tasks after take nothing.
    struct Run {
        int list = -1;
        qsizetype length = 0;
        bool last = false; // the task that took the end of the file, and reads the rest
    };
    Run take(qsizetype index, FileWindow& window);

    // What lies outside the long lists, each left empty, with room after it for the JSON reader;
    // whole once a task has been told it took the end of the file.
    simdjson::padded_string_view rest();

private:
    Run takeRun(FileWindow& window);
    void takeOutsideLists(FileWindow& window);
    qsizetype takeListRun(FileWindow& window);

    std::mutex m_mutex;
    std::condition_variable m_turn;
    qsizetype m_turnOf = 0;
    bool m_failed = false;
    bool m_ended = false;

    qsizetype m_offset;
    const qsizetype m_size;
    const ReadFilePart& m_read;
    int m_list = -1; // the list whose records m_offset is among
    int m_nextList = 0; // the first list whose key may still come
    std::string m_rest;
};

} // namespace RecordCodec
