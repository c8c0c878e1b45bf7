/*
 * Turns a failure of the library store into a sentence for the user. The named constructors pair a
 * kind with a detail, the constructor stores both and keeps the finished sentence as UTF-8 in
 * m_utf8, and errorDescription puts the words for the kind around the detail. A detail is
 * therefore a fragment without a closing full stop.
 */
#include "LibraryStore.h"

#include "Models/LibraryJSON.h"

using namespace Qt::Literals::StringLiterals;

LibraryStore::StoreError::StoreError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
    m_utf8 = errorDescription().toUtf8();
}

LibraryStore::StoreError LibraryStore::StoreError::unreadable(QString detail, bool backupExists)
{
    StoreError error(Kind::unreadable, std::move(detail));
    error.m_backupExists = backupExists;
    // The constructor built m_utf8 before m_backupExists was set, so it is built again; otherwise
    // the bytes could lack the sentence about the backup that errorDescription gives.
    error.m_utf8 = error.errorDescription().toUtf8();
    return error;
}

LibraryStore::StoreError LibraryStore::StoreError::unwritable(QString detail)
{
    return StoreError(Kind::unwritable, std::move(detail));
}

LibraryStore::StoreError LibraryStore::StoreError::notAFile()
{
    return StoreError(Kind::notAFile, QString());
}

LibraryStore::StoreError LibraryStore::StoreError::notFound(QString location)
{
    return StoreError(Kind::notFound, std::move(location));
}

LibraryStore::StoreError LibraryStore::StoreError::moveRefused(QString reason)
{
    return StoreError(Kind::moveRefused, std::move(reason));
}

LibraryStore::StoreError LibraryStore::StoreError::notAFolder(QString location)
{
    return StoreError(Kind::notAFolder, std::move(location));
}

LibraryStore::StoreError LibraryStore::StoreError::notALibraryFile(const QString& location, const QString& what)
{
    // errorDescription adds “, not a file.” after this, so “a folder” as what ends the sentence
    // “is a folder, not a file.”
    return StoreError(Kind::notALibraryFile, location + u" is "_s + what);
}

LibraryStore::StoreError LibraryStore::StoreError::tooLarge(qint64 size, qint64 largest)
{
    using LibraryJSON::sizeForPeople;
    // Needs a size above largest, as the middle figure is their difference: 70 against 64 gives 6
    // more.
    return StoreError(Kind::tooLarge,
        sizeForPeople(size) + u", "_s + sizeForPeople(size - largest) + u" more than the "_s + sizeForPeople(largest));
}

QString LibraryStore::StoreError::errorDescription() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return u"Vorra couldn’t read its library: "_s + m_detail
            + (m_backupExists ? u". A daily backup is in the Backups folder."_s : u"."_s);
    case Kind::unwritable:
        return u"Vorra couldn’t save: "_s + m_detail + u"."_s;
    case Kind::notAFile:
        return u"That file couldn’t be added."_s;
    case Kind::notFound:
        return u"Vorra couldn’t find its library at "_s + m_detail + u"."_s;
    case Kind::moveRefused:
        return u"Vorra couldn’t move the books: "_s + m_detail + u"."_s;
    case Kind::notAFolder:
        return u"Vorra couldn’t open its library: "_s + m_detail + u" is a file, not a folder."_s;
    case Kind::notALibraryFile:
        return u"Vorra couldn’t open its library: "_s + m_detail + u", not a file."_s;
    case Kind::tooLarge:
        return u"Vorra couldn’t save: the books have grown to "_s + m_detail
            + u" that Vorra can read back, so the books saved last are kept as they were."_s;
    }
    // Reached only when m_kind matches none of the cases; without a default label, a compiler can
    // warn of a kind left out.
    return {};
}
