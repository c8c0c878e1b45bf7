#pragma once

#include "LibraryStore/LibraryStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace StoreTest {

inline Library namedLibrary(const QString& name)
{
    Library library;
    library.business.name = name;
    return library;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The names directly inside a folder, hidden ones included, sorted.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs an operation that must throw a StoreError and returns it.
template <typename Operation>
LibraryStore::StoreError storeError(Operation&& operation)
{
    try {
        operation();
    } catch (const LibraryStore::StoreError& error) {
        return error;
    }
    ADD_FAILURE() << "no StoreError was thrown";
    return LibraryStore::StoreError::notAFile();
}

// A scratch folder per test with the library folder inside it (not yet created).
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }
    QString scratch(const QString& name = QString()) const
    {
        return name.isEmpty() ? m_scratch.path() : m_scratch.path() + u'/' + name;
    }
    QString libraryFolder() const { return scratch(QStringLiteral("Library")); }
    LibraryStore store() const { return LibraryStore(libraryFolder()); }

private:
    QTemporaryDir m_scratch;
};

} // namespace StoreTest
