/*
 * Picks the sentence shown for an exception by its run-time type, going from the program's own
 * errors to the standard library's and ending with a general sentence.
 */
#include "UserError.h"

#include <QFile>

#include <filesystem>
#include <new>

using namespace Qt::Literals::StringLiterals;

QString UserError::textOf(const std::exception& error)
{
    if (dynamic_cast<const UserError*>(&error))
        return QString::fromUtf8(error.what());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return u"There wasn’t enough memory to finish that."_s;
    if (const auto* files = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // The system words this message in the local encoding, not UTF-8.
        const QString reason = QString::fromLocal8Bit(files->code().message());
        return files->path1().empty() ? reason : QFile::decodeName(files->path1().c_str()) + u": "_s + reason;
    }
    return u"Vorra couldn’t finish that because of an unexpected error."_s;
}
