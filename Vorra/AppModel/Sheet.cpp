#include "Sheet.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
QString upperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The kind declared after `kind`, none after the last: a new kind does not build until it has its
// place here, so the list of every kind holds it.
std::optional<Sheet::Kind> after(Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
        return Sheet::Kind::creditNote;
    case Sheet::Kind::creditNote:
        return Sheet::Kind::reminder;
    case Sheet::Kind::reminder:
        return Sheet::Kind::rebill;
    case Sheet::Kind::rebill:
        return Sheet::Kind::bankResult;
    case Sheet::Kind::bankResult:
        return Sheet::Kind::recurring;
    case Sheet::Kind::recurring:
        return Sheet::Kind::exportYear;
    case Sheet::Kind::exportYear:
        return Sheet::Kind::onboarding;
    case Sheet::Kind::onboarding:
        return Sheet::Kind::rates;
    case Sheet::Kind::rates:
        return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

QString Sheet::id() const
{
    switch (kind) {
    case Kind::payment:
        return u"pay-"_s + upperId(record);
    case Kind::creditNote:
        return u"cn-"_s + upperId(record);
    case Kind::reminder:
        return u"rem-"_s + upperId(record);
    case Kind::rebill:
        return u"rebill-"_s + upperId(record);
    case Kind::bankResult:
        return u"bank-"_s + text;
    case Kind::recurring:
        return u"recurring"_s;
    case Kind::exportYear:
        return u"export"_s;
    case Kind::onboarding:
        return u"onboarding"_s;
    case Kind::rates:
        return u"rates"_s;
    }
    return {};
}

namespace SheetKinds {
const QList<Sheet::Kind>& all()
{
    static const QList<Sheet::Kind> kinds = [] {
        QList<Sheet::Kind> made;
        for (std::optional<Sheet::Kind> kind = Sheet::Kind::payment; kind; kind = after(*kind))
            made.append(*kind);
        return made;
    }();
    return kinds;
}
} // namespace SheetKinds
