#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <optional>

namespace BoundedPDF {

// Whether a reading is still wanted by whoever asked for it (a thumbnail whose tile has gone is
// not): copies share one state. Once dropped, the reading no longer waits for its turn, and a helper
// already reading for it is stopped.
class Interest {
public:
    Interest();
    void drop() const;
    bool dropped() const { return m_dropped->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_dropped;
};

// The turn of the one PDF reading that runs at a time in the whole program: a reading of a PDF from
// outside (the checks made here and the helper process) waits for the readings asked for before
// it, in order, and holds the turn until it ends. So no two helpers ever run side by side, each
// holding up to a gigabyte, and a file is held in the program's memory by one reading at a time.
class ReaderTurn {
public:
    // Waits for the turn; absent when the reading is dropped first.
    static std::optional<ReaderTurn> take(const Interest& interest);
    // How many readings hold the turn or wait for it now.
    static int asked();

    ReaderTurn(ReaderTurn&& other) noexcept;
    ReaderTurn& operator=(ReaderTurn&&) = delete;
    ReaderTurn(const ReaderTurn&) = delete;
    ReaderTurn& operator=(const ReaderTurn&) = delete;
    // Hands the turn to the next reading waiting.
    ~ReaderTurn();

private:
    ReaderTurn() = default;
    friend class Interest;
    // Wakes the readings waiting, for one dropped to see that it is.
    static void wake();

    bool m_held = false;
};

} // namespace BoundedPDF
