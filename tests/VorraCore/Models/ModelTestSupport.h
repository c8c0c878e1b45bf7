#pragma once

#include "Models/Library.h"
#include "Models/LibraryJSON.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <gtest/gtest.h>

namespace ModelTest {

using namespace Qt::Literals::StringLiterals;

// A fixed id ending in the given number: 1 is 00000000-0000-4000-8000-000000000001.
inline QUuid fixedID(int number)
{
    return QUuid(0, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, uchar(number >> 8), uchar(number));
}

inline QDateTime utc(int y, int m, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms), Qt::UTC);
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString testData(const QString& name)
{
    return QStringLiteral(VORRA_TEST_DATA) + u'/' + name;
}

// The description of the DecodeError that reading the bytes throws; empty when they read.
inline QString decodeError(const QByteArray& bytes)
{
    try {
        LibraryJSON::decode(bytes);
    } catch (const LibraryJSON::DecodeError& error) {
        return error.description();
    }
    return QString();
}

// The written library as a JSON object, changed by `change`, written again.
inline QByteArray edited(const QByteArray& bytes, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject top = QJsonDocument::fromJson(bytes).object();
    change(top);
    return QJsonDocument(top).toJson();
}

// Changes one object inside a list of the top object, such as the first expense.
inline void editElement(
    QJsonObject& top, const QString& list, qsizetype index, const std::function<void(QJsonObject&)>& change)
{
    QJsonArray array = top.value(list).toArray();
    QJsonObject element = array.at(index).toObject();
    change(element);
    array[index] = element;
    top[list] = array;
}

// Changes a nested object member, such as "bank" inside "business".
inline void editMember(QJsonObject& object, const QString& key, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject member = object.value(key).toObject();
    change(member);
    object[key] = member;
}

// A small library with one record of every kind and both forms of every optional field, all
// ids and instants fixed: the library of the golden file.
Library smallLibrary();

} // namespace ModelTest
