#include "Sheet.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString upperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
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
