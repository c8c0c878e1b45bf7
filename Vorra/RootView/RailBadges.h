#pragma once

#include "AppModel/Screen.h"

#include "Models/Library.h"
#include "Money/Day.h"

#include <QHash>
#include <QString>

#include <optional>

class AppModel;

// The small counts beside three rail entries: expenses still without an amount, overdue invoices
// (urgent) and bank lines not dealt with yet.
struct RailBadge {
    QString text;
    bool urgent = false;

    bool operator==(const RailBadge&) const = default;
};

namespace RailBadges {

struct Counts {
    qint64 expensesWithoutAmount = 0;
    qint64 overdueInvoices = 0;
    qint64 openBankLines = 0;

    bool operator==(const Counts&) const = default;
};

// One pass over the books on a day, counting as the model's book figures count.
Counts count(const Library& library, const Day& today);
// The badge of a screen for these counts: none for a count of 0 and for the screens that count nothing.
std::optional<RailBadge> badge(const Counts& counts, Screen screen);

} // namespace RailBadges

// The counts of the model's books, kept until the books or the day change: redrawing the rail costs
// nothing when the books did not change. After a change they are read again from the model's book
// figures, which count again only the lists that changed (an edited expense leaves the documents
// alone).
class RailBadgeCache {
public:
    const RailBadges::Counts& counts(const AppModel& model);
    std::optional<RailBadge> badge(const AppModel& model, Screen screen)
    {
        return RailBadges::badge(counts(model), screen);
    }
    // How many times the counts were brought up to date (for tests and benchmarks).
    int computations() const { return m_computations; }

private:
    RailBadges::Counts m_counts;
    bool m_valid = false;
    const void* m_model = nullptr;
    quint64 m_revision = 0;
    Day m_day;
    int m_computations = 0;
};
