#include "Sheet.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString upperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Whether the value is a kind declared: a new kind does not build until it has its case here. No
// kind is given a number of its own, so the kinds are the values from 0 up to the first that is
// none, and the list of every kind below holds a new one by itself.
constexpr bool declared(Sheet::Kind kind)
{
    switch (kind) {
    case Sheet::Kind::payment:
    case Sheet::Kind::creditNote:
    case Sheet::Kind::reminder:
    case Sheet::Kind::rebill:
    case Sheet::Kind::recurring:
    case Sheet::Kind::exportYear:
    case Sheet::Kind::onboarding:
    case Sheet::Kind::rates:
        return true;
    }
    return false;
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
        for (int value = 0; declared(Sheet::Kind(value)); ++value)
            made.append(Sheet::Kind(value));
        return made;
    }();
    return kinds;
}
} // namespace SheetKinds
