#include "FuzzFail.h"

#include "Receipts/EmailReceipt.h"

#include <cstdint>

// An attachment's name from any Content-Disposition and Content-Type values (the text before the
// first line feed and the text after it): there is always a name to file it under, a given name
// (without control characters and white space at its ends) is kept at its start unless nothing
// or nothing but an extension was left of it, and an extension is added only to a name that had
// none.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = text.indexOf(u'\n');
    const QString disposition = split < 0 ? text : text.first(split);
    const QString type = split < 0 ? QString() : text.sliced(split + 1);
    const std::optional<QString> given = EmailReceipt::partName(disposition, type);
    if (given && given->isEmpty())
        fuzzFail("an empty name given");
    const QString name = EmailReceipt::attachmentFileName(given, type.toLower());
    if (name.isEmpty())
        fuzzFail("an attachment without a name");
    if (!given)
        return 0;
    QString kept = *given;
    kept.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    kept = kept.trimmed();
    if ((kept.isEmpty() || kept.startsWith(u'.')) && name.startsWith(u"receipt"))
        return 0; // nothing, or nothing but an extension: named by the type
    if (!name.startsWith(kept))
        fuzzFail("a given name that was changed");
    if (name.size() > kept.size() + 9)
        fuzzFail("more than an extension added");
    return 0;
}
