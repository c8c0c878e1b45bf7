#include "Sheet.h"

#include <optional>

namespace {

// What each kind of sheet is called.
struct Names {
    QStringView id; // the whole id, or, for a sheet about a record, what comes before the record's
    QStringView title;
    QStringView picture;
    bool aboutRecord = false;
};

// The names of every kind, in one row each. A new kind does not build until it has its row here;
// no kind is given a number of its own, so the kinds are the values from 0 up to the first that has
// no row, and the list of every kind holds a new one by itself.
constexpr std::optional<Names> namesOf(Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
        return Names { u"pay-", u"Record Payment", u"payment", true };
    case Sheet::Kind::creditNote:
        return Names { u"cn-", u"Credit Note", u"credit", true };
    case Sheet::Kind::reminder:
        return Names { u"rem-", u"Send Reminder", u"reminder", true };
    case Sheet::Kind::rebill:
        return Names { u"rebill-", u"Re-bill Expenses", u"rebill", true };
    case Sheet::Kind::recurring:
        return Names { u"recurring", u"Recurring Expenses", u"recurring" };
    case Sheet::Kind::exportYear:
        return Names { u"export", u"Year-End Bundle", u"export" };
    case Sheet::Kind::onboarding:
        return Names { u"onboarding", u"Welcome", u"onboarding" };
    case Sheet::Kind::rates:
        return Names { u"rates", u"Exchange Rates", u"rates" };
    }
    return std::nullopt;
}

Names names(Sheet::Kind kind)
{
    return *namesOf(kind);
}

} // namespace

QString Sheet::id() const
{
    const Names row = names(kind);
    if (!row.aboutRecord)
        return row.id.toString();
    return row.id.toString() + record.toString(QUuid::WithoutBraces).toUpper();
}

namespace SheetKinds {
const QList<Sheet::Kind>& all()
{
    static const QList<Sheet::Kind> kinds = [] {
        QList<Sheet::Kind> made;
        for (int value = 0; namesOf(Sheet::Kind(value)); ++value)
            made.append(Sheet::Kind(value));
        return made;
    }();
    return kinds;
}

QString title(Sheet::Kind kind)
{
    return names(kind).title.toString();
}

QString pictureName(Sheet::Kind kind)
{
    return names(kind).picture.toString();
}

bool aboutARecord(Sheet::Kind kind)
{
    return names(kind).aboutRecord;
}
} // namespace SheetKinds
