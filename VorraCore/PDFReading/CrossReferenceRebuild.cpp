#include "CrossReferenceRebuild.h"
#include "CrossReference.h"
#include "ObjectTable.h"
#include "PDFCharacters.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace CrossReferenceRebuild {

namespace {

using CrossReference::directNumber;
using CrossReference::merge;
using PDFCharacters::isRegular;
using PDFCharacters::isWhite;
using PDFCharacters::wholeNumber;
using PDFObjects::Location;
using PDFObjects::Objects;
using PDFObjects::Reader;
using PDFObjects::Value;

// Reads an object's value written after its "obj" at `at` as the library does while it rebuilds:
// a stream's data passed over by its length written in place, when "endstream" follows it, or else
// to its first "endstream". Where the reading goes on from, and whether the object is a stream of
// rows, whose dictionary is a trailer too.
qsizetype afterObject(Objects& objects, qsizetype at, std::optional<Value>& trailer)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    const std::optional<Value> head = reader.value();
    if (!head)
        return std::max(reader.at(), at + 1);
    Reader keyword = reader;
    if (head->kind != Value::Kind::dictionary || keyword.word() != "stream")
        return reader.at();
    const std::optional<Value> type = objects.memberValue(*head, "Type");
    if (type && type->kind == Value::Kind::name && type->name == "XRef")
        trailer = head;
    const qsizetype data = PDFObjects::dataAfterKeyword(pdf, keyword.at());
    const std::optional<qint64> length = directNumber(objects, *head, "Length");
    if (length && *length >= 0 && *length <= pdf.size() - data) {
        Reader after(pdf, data + qsizetype(*length), &objects.budget());
        if (after.word() == "endstream")
            return after.at();
    }
    const qsizetype end = BoundedPDF::indexOf(pdf, "endstream", data, objects.work());
    return end < 0 ? pdf.size() : end + 9;
}

// Reads the file once from its header for every "12 0 obj", as the library rebuilds its rows: each
// object's own text passed over, and its strings, the trailers noted as they come.
std::vector<Value> scanWritten(Objects& objects)
{
    const QByteArrayView pdf = objects.pdf();
    std::vector<Value> trailers;
    std::vector<std::pair<qint64, qsizetype>> numbers; // the words just before, when numbers
    qsizetype at = objects.header();
    qsizetype charged = at;
    while (at < pdf.size() && !objects.beyondBounds()) {
        if (at - charged > 4096) {
            objects.budget().charge(at - charged);
            charged = at;
        }
        const char c = pdf[at];
        if (isWhite(c)) {
            ++at;
            continue;
        }
        if (c == '%') {
            while (at < pdf.size() && pdf[at] != '\n' && pdf[at] != '\r')
                ++at;
            continue;
        }
        if (isRegular(c)) {
            const qsizetype from = at;
            while (at < pdf.size() && isRegular(pdf[at]))
                ++at;
            const QByteArrayView word = pdf.sliced(from, at - from);
            if (const std::optional<qint64> number = wholeNumber(word)) {
                numbers.push_back({ *number, from });
                if (numbers.size() > 2)
                    numbers.erase(numbers.begin());
                continue;
            }
            objects.budget().charge(at - charged);
            charged = at;
            if (word == "obj" && numbers.size() == 2) {
                std::optional<Value> trailer;
                const qint64 number = numbers[0].first;
                Location location { Location::Kind::written, quint16(std::min<qint64>(numbers[1].first, 0xFFFF)),
                    numbers[0].second, -1 };
                at = afterObject(objects, at, trailer);
                charged = at;
                if (trailer)
                    trailers.push_back(*trailer);
                merge(objects, number, location);
            } else if (word == "trailer") {
                Reader reader(pdf, at, &objects.budget());
                const std::optional<Value> dictionary = reader.value();
                if (dictionary && dictionary->kind == Value::Kind::dictionary)
                    trailers.push_back(*dictionary);
                at = std::max(reader.at(), at);
                charged = at;
            }
        } else if (c == '(' || (c == '<' && at + 1 < pdf.size() && pdf[at + 1] != '<')) {
            // A string, literal or in hex, passed over whole (to the file's end when it has none).
            Reader string(pdf, at);
            string.value();
            at = string.at();
        } else if (c == '/') {
            ++at;
            while (at < pdf.size() && isRegular(pdf[at]))
                ++at;
        } else {
            at += (c == '<' || c == '>') && at + 1 < pdf.size() && pdf[at + 1] == c ? 2 : 1;
        }
        numbers.clear();
    }
    objects.budget().charge(std::max<qsizetype>(at, charged) - charged);
    return trailers;
}

// Unpacks every object stream of a file read from its start, each found object it holds found
// there but where a written one of a generation above 0 stands. One whose dictionary refers to an
// object not found yet, itself or through what it refers to (its filters, their parameters, its
// length, its type), waits until the others are unpacked, so that every object packed is found
// wherever it is packed; once none is unpacked in a round, the rest are unpacked with what they
// refer to that is not found taken as absent.
class PackedObjects {
public:
    explicit PackedObjects(Objects& objects)
        : m_objects(objects)
    {
    }

    void unpackAll()
    {
        std::vector<qsizetype> waiting(m_objects.streams().size());
        for (size_t i = 0; i < waiting.size(); ++i)
            waiting[i] = qsizetype(i);
        bool last = false;
        while (!waiting.empty() && !m_objects.beyondBounds()) {
            std::vector<qsizetype> still;
            for (const qsizetype index : waiting) {
                if (m_objects.beyondBounds())
                    return;
                if (!unpacked(index, last))
                    still.push_back(index);
            }
            if (still.size() == waiting.size())
                last = true;
            waiting = std::move(still);
        }
    }

private:
    // Unpacks the stream at `index` when it is an object stream; false when it must wait for an
    // object not found yet (and `last` is false).
    bool unpacked(qsizetype index, bool last)
    {
        const PDFObjects::Stream stream = m_objects.streams()[size_t(index)];
        const Value head = m_objects.dictionary(stream);
        // A stream whose type is found, and is another, is no object stream whatever else its
        // dictionary refers to; one whose type is not found yet may be one.
        const std::optional<Value> type = m_objects.memberValue(head, "Type");
        const bool objectStream = type && type->kind == Value::Kind::name && type->name == "ObjStm";
        if (type && !objectStream)
            return true;
        if (!last && refersToUnfound(head))
            return false;
        if (!objectStream || !m_objects.objectStreams().unpack(index))
            return true;
        for (const qint64 number : m_objects.objectStreams().packedIn(index)) {
            const auto known = m_objects.locations().constFind(number);
            const bool found = known != m_objects.locations().cend();
            if (found && known->kind == Location::Kind::written && known->generation > 0)
                continue;
            forgetWhatLeadsTo(number, found);
            m_objects.locate(number, { Location::Kind::packed, 0, 0, stream.number });
        }
        return true;
    }

    // Whether a value refers to an object not found yet, itself or through what it holds or refers
    // to, however far. Each object it leads to is read once: what is learnt of it stands for every
    // value that leads to it after, until an object stream unpacked finds an object that was not
    // found or replaces one that was read.
    bool refersToUnfound(const Value& value)
    {
        const QList<qint64> referred = Reader(value.text, 0, &m_objects.budget()).everyReference();
        // The objects not read before that the value leads to, each read once, with the objects it
        // refers to.
        QHash<qint64, QList<qint64>> read;
        std::vector<qint64> toRead(referred.cbegin(), referred.cend());
        while (!toRead.empty() && !m_objects.beyondBounds()) {
            const qint64 number = toRead.back();
            toRead.pop_back();
            if (read.contains(number) || m_leadingToFound.contains(number) || m_leadingToUnfound.contains(number))
                continue;
            const std::optional<QByteArrayView> object = m_objects.text(number);
            if (!object) {
                m_leadingToUnfound.insert(number);
                continue;
            }
            const QList<qint64> ahead = Reader(*object, 0, &m_objects.budget()).everyReference();
            toRead.insert(toRead.end(), ahead.cbegin(), ahead.cend());
            read.insert(number, ahead);
        }
        // Nothing is learnt from a walk the budget cut short.
        if (m_objects.beyondBounds())
            return false;
        // Back from each object that leads to one not found, through those that refer to it.
        QHash<qint64, QList<qint64>> referrers;
        std::vector<qint64> leading;
        for (auto at = read.cbegin(); at != read.cend(); ++at) {
            for (const qint64 ahead : at.value()) {
                referrers[ahead].append(at.key());
                if (m_leadingToUnfound.contains(ahead))
                    leading.push_back(at.key());
            }
        }
        while (!leading.empty()) {
            const qint64 number = leading.back();
            leading.pop_back();
            if (m_leadingToUnfound.contains(number))
                continue;
            m_leadingToUnfound.insert(number);
            const QList<qint64> before = referrers.value(number);
            leading.insert(leading.end(), before.cbegin(), before.cend());
        }
        for (auto at = read.cbegin(); at != read.cend(); ++at) {
            if (!m_leadingToUnfound.contains(at.key()))
                m_leadingToFound.insert(at.key());
        }
        return std::any_of(
            referred.cbegin(), referred.cend(), [this](qint64 number) { return m_leadingToUnfound.contains(number); });
    }

    // Forgets what was learnt of what leads to the object `number`, now that an object stream has
    // found it (`replaced`: found it again, in place of the one found before).
    void forgetWhatLeadsTo(qint64 number, bool replaced)
    {
        // Objects that led to it as one not found may lead only to objects found now; any object
        // read may have led to the one replaced.
        if (replaced && m_leadingToFound.contains(number)) {
            m_leadingToFound.clear();
            m_leadingToUnfound.clear();
        } else if (m_leadingToUnfound.contains(number)) {
            m_leadingToUnfound.clear();
        }
    }

    Objects& m_objects;
    // The objects refersToUnfound() has read: those that lead only to objects found, and those that
    // lead to one not found yet (an object not found leads to itself).
    QSet<qint64> m_leadingToFound;
    QSet<qint64> m_leadingToUnfound;
};

} // namespace

void rebuild(Objects& objects)
{
    objects.forgetLocations();
    const std::vector<Value> trailers = scanWritten(objects);
    objects.fileStreams().find();
    PackedObjects(objects).unpackAll();
    for (auto trailer = trailers.crbegin(); trailer != trailers.crend(); ++trailer) {
        if (std::optional<Value> root = CrossReference::catalogueNamed(objects, *trailer)) {
            objects.setCatalogue(std::move(root));
            return;
        }
    }
}

} // namespace CrossReferenceRebuild
