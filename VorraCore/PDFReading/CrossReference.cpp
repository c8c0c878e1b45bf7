#include "CrossReference.h"
#include "CrossReferenceRebuild.h"
#include "ObjectTable.h"
#include "PDFCharacters.h"
#include "StreamLayers.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace CrossReference {

using PDFCharacters::isDigit;
using PDFCharacters::isWhite;
using PDFCharacters::wholeNumber;
using PDFObjects::Location;
using PDFObjects::Objects;
using PDFObjects::Reader;
using PDFObjects::Value;

namespace {

// How far back from the file's end its last "startxref" is looked for.
constexpr qsizetype kStartWithin = 4096;
// The most rows a section may give, as the library takes them.
constexpr qint64 kMostRows = 1'048'576;
// A row of a table: ten digits of offset, five of generation, its kind and two bytes of line end.
constexpr qsizetype kRowBytes = 20;

// One section of the cross-reference: its rows, the objects it frees, its trailer (a table's
// dictionary after it, or a stream's own), and the section it names before it.
struct Section {
    std::vector<std::pair<qint64, Location>> rows;
    std::vector<qint64> freed;
    std::optional<Value> trailer;
    // The stream a table names beside it, its rows read before the table's, which stand over them.
    std::vector<std::pair<qint64, Location>> besideRows;
};

// Where the last "startxref" near the end leads.
std::optional<qsizetype> lastStart(Objects& objects)
{
    const QByteArrayView pdf = objects.pdf();
    const qsizetype from = std::max<qsizetype>(objects.header(), pdf.size() - kStartWithin - 9);
    objects.work().spend(pdf.size() - from);
    qsizetype at = pdf.lastIndexOf("startxref");
    while (at >= from && !PDFCharacters::wordAt(pdf, at, "startxref"))
        at = at > 0 ? pdf.lastIndexOf("startxref", at - 1) : -1;
    if (at < from)
        return std::nullopt;
    Reader reader(pdf, at + 9, &objects.budget());
    const std::optional<qint64> offset = wholeNumber(reader.word());
    if (!offset || *offset < 9 || objects.header() + *offset >= pdf.size())
        return std::nullopt;
    return objects.header() + *offset;
}

// The leading digits of a row's field, as the library reads them.
qint64 fieldNumber(QByteArrayView field)
{
    qint64 number = 0;
    for (qsizetype i = 0; i < field.size() && isDigit(field[i]) && number < (qint64(1) << 48); ++i)
        number = number * 10 + (field[i] - '0');
    return number;
}

// The table of rows at `at` ("xref", then runs of rows each after its first number and count) and
// the trailer after it; absent when it is none.
std::optional<Section> tableAt(Objects& objects, qsizetype at)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    if (reader.word() != "xref")
        return std::nullopt;
    Section section;
    while (!objects.beyondBounds()) {
        Reader ahead = reader;
        const QByteArrayView word = ahead.word();
        if (word.isEmpty() && ahead.at() >= pdf.size())
            return std::nullopt;
        const std::optional<qint64> first = wholeNumber(word);
        if (!first)
            break;
        const qint64 count = PDFCharacters::integerOf(ahead.word());
        qsizetype rows = ahead.at();
        while (rows < pdf.size() && isWhite(pdf[rows]))
            ++rows;
        if (count < 0 || count > kMostRows || qint64(section.rows.size()) + count > kMostRows
            || count * kRowBytes > pdf.size() - rows)
            return std::nullopt;
        objects.budget().charge(count * kRowBytes);
        for (qint64 i = 0; i < count; ++i) {
            const QByteArrayView row = pdf.sliced(rows + i * kRowBytes, kRowBytes);
            if (row[17] == 'f') {
                if (fieldNumber(row.sliced(11)) > 0)
                    section.freed.push_back(*first + i);
                continue;
            }
            Location location;
            location.at = objects.header() + fieldNumber(row);
            location.generation = quint16(std::min<qint64>(fieldNumber(row.sliced(11)), 0xFFFF));
            section.rows.push_back({ *first + i, location });
        }
        reader = Reader(pdf, rows + count * kRowBytes, &objects.budget());
    }
    if (reader.word() != "trailer")
        return std::nullopt;
    std::optional<Value> trailer = reader.value();
    if (!trailer || trailer->kind != Value::Kind::dictionary)
        return std::nullopt;
    section.trailer = std::move(trailer);
    return section;
}

// The stream of rows whose object is written at `at`; absent when it is none.
std::optional<Section> streamAt(Objects& objects, qsizetype at)
{
    const QByteArrayView pdf = objects.pdf();
    Reader reader(pdf, at, &objects.budget());
    const std::optional<qint64> number = wholeNumber(reader.word());
    if (!number || *number == 0 || !wholeNumber(reader.word()) || reader.word() != "obj")
        return std::nullopt;
    const std::optional<Value> head = reader.value();
    if (!head || head->kind != Value::Kind::dictionary || reader.word() != "stream")
        return std::nullopt;
    const qsizetype data = PDFObjects::dataAfterKeyword(pdf, reader.at());
    const std::optional<qint64> length = directNumber(objects, *head, "Length");
    qsizetype end = BoundedPDF::indexOf(pdf, "endstream", data, objects.work());
    if (length && *length >= 0 && *length <= pdf.size() - data)
        end = data + qsizetype(*length);
    if (end < 0)
        end = pdf.size();
    const std::optional<qint64> size = directNumber(objects, *head, "Size");
    if (directNumber(objects, *head, "Prev").value_or(0) < 0 || (size && (*size < 0 || *size > kMostRows)))
        return std::nullopt;
    // The widths of a row's three fields, and the runs of rows by their first number and count.
    QList<qint64> widths;
    if (const std::optional<Value> listed = objects.memberValue(*head, "W");
        listed && listed->kind == Value::Kind::list) {
        for (const Value& width : PDFObjects::elements(*listed))
            widths.append(std::clamp<qint64>(PDFCharacters::integerOf(width.text.trimmed()), 0, 8));
    }
    if (widths.size() < 3)
        return std::nullopt;
    QList<std::pair<qint64, qint64>> runs;
    if (const std::optional<Value> index = objects.memberValue(*head, "Index");
        index && index->kind == Value::Kind::list) {
        const QList<Value> numbers = PDFObjects::elements(*index);
        for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
            runs.append({ PDFCharacters::integerOf(numbers[i].text.trimmed()),
                PDFCharacters::integerOf(numbers[i + 1].text.trimmed()) });
        }
    }
    if (runs.isEmpty())
        runs.append({ 0, size.value_or(0) });
    StreamFilters::Decoder decoder(objects.work());
    const StreamFilters::Named filters = StreamLayers::of(objects, *head);
    if (filters.tooMany || !filters.all)
        return std::nullopt;
    StreamFilters::Decoding decoding;
    QByteArrayView rows = pdf.sliced(data, end - data);
    if (!filters.filters.isEmpty()) {
        decoding = decoder.decode(rows, filters, { kMostRows * 24, kMostRows * 24 }, StreamFilters::Keep::data);
        if (decoding.ending == StreamFilters::Ending::workEnded || decoding.ending == StreamFilters::Ending::tooLarge) {
            objects.budget().spend();
            return std::nullopt;
        }
        rows = decoding.data;
    }
    const qint64 rowBytes = widths[0] + widths[1] + widths[2];
    Section section;
    qint64 row = 0;
    for (const auto& [first, count] : std::as_const(runs)) {
        if (first < 0 || count < 0 || count > kMostRows || rowBytes == 0 || (row + count) * rowBytes > rows.size())
            continue;
        for (qint64 i = 0; i < count; ++i, ++row) {
            const auto field = [&](int which, qint64 unwritten) {
                if (widths[which] == 0)
                    return unwritten;
                qint64 value = 0;
                const qsizetype from
                    = qsizetype(row * rowBytes + (which > 0 ? widths[0] : 0) + (which > 1 ? widths[1] : 0));
                for (qsizetype b = 0; b < widths[which]; ++b)
                    value = value << 8 | uchar(rows[from + b]);
                return value;
            };
            const qint64 kind = field(0, 1);
            Location location;
            if (kind == 1) {
                location.at = objects.header() + field(1, 0);
                location.generation = quint16(std::min<qint64>(field(2, 0), 0xFFFF));
            } else if (kind == 2) {
                location.kind = Location::Kind::packed;
                location.stream = field(1, 0);
            } else {
                continue;
            }
            section.rows.push_back({ first + i, location });
        }
        objects.work().spend(count * rowBytes);
    }
    section.trailer = head;
    return section;
}

// The catalogue the trailers name, the newest naming one standing.
std::optional<Value> catalogueOf(Objects& objects, const std::vector<Section>& newestFirst)
{
    for (const Section& section : newestFirst) {
        if (std::optional<Value> root = section.trailer ? catalogueNamed(objects, *section.trailer) : std::nullopt)
            return root;
    }
    return std::nullopt;
}

// Reads the cross-reference the last "startxref" leads to, each section before it, and puts their
// rows into the objects; false when it is broken.
bool readSections(Objects& objects)
{
    const std::optional<qsizetype> start = lastStart(objects);
    if (!start)
        return false;
    std::vector<Section> sections; // the newest first
    QSet<qsizetype> seen { *start };
    // The newest is a table, or else a stream; those before it a stream, or else a table.
    std::optional<Section> section = tableAt(objects, *start);
    const bool tables = bool(section);
    if (!section)
        section = streamAt(objects, *start);
    while (section && !objects.beyondBounds()) {
        if (const std::optional<qint64> beside = directNumber(objects, *section->trailer, "XRefStm");
            tables && beside && *beside > 0 && objects.header() + *beside < objects.pdf().size()) {
            if (std::optional<Section> stream = streamAt(objects, objects.header() + *beside))
                section->besideRows = std::move(stream->rows);
        }
        const qint64 before = directNumber(objects, *section->trailer, "Prev").value_or(0);
        sections.push_back(std::move(*section));
        section.reset();
        if (before <= 0)
            break;
        const qsizetype at = objects.header() + before;
        if (seen.contains(at) || at >= objects.pdf().size())
            return false;
        seen.insert(at);
        section = streamAt(objects, at);
        if (!section)
            section = tableAt(objects, at);
        if (!section)
            return false;
    }
    if (sections.empty() || objects.beyondBounds())
        return false;
    for (auto at = sections.crbegin(); at != sections.crend(); ++at) {
        for (const auto& [number, location] : at->besideRows)
            merge(objects, number, location);
        for (const auto& [number, location] : at->rows)
            merge(objects, number, location);
        for (const qint64 number : at->freed)
            objects.locate(number, { Location::Kind::written, 0, -1, -1 });
        // The first row of the oldest table that leads somewhere must lead to its own object.
        if (tables && at == sections.crbegin()) {
            std::optional<qint64> lowest;
            for (const auto& [number, location] : at->rows) {
                if (location.kind == Location::Kind::written && location.at > objects.header()
                    && (!lowest || number < *lowest))
                    lowest = number;
            }
            if (lowest) {
                Reader reader(objects.pdf(), objects.locations().value(*lowest).at, &objects.budget());
                if (wholeNumber(reader.word()) != lowest)
                    return false;
            }
        }
    }
    // Rows past the size the newest trailer gives are none.
    if (const std::optional<qint64> size = directNumber(objects, *sections.front().trailer, "Size");
        size && *size > 0 && *size <= kMostRows) {
        QList<qint64> past;
        for (auto at = objects.locations().cbegin(); at != objects.locations().cend(); ++at) {
            if (at.key() >= *size)
                past.append(at.key());
        }
        for (const qint64 number : std::as_const(past))
            objects.locate(number, { Location::Kind::written, 0, -1, -1 });
    }
    objects.setCatalogue(catalogueOf(objects, sections));
    return true;
}

// Whether the catalogue found leads to pages, as the library asks before it takes the objects as
// found: a dictionary of pages with a count above none, or kids.
bool leadsToPages(Objects& objects)
{
    const std::optional<Value> root = objects.catalogue();
    const std::optional<Value> catalogue = root ? objects.resolved(*root) : std::nullopt;
    if (!catalogue || catalogue->kind != Value::Kind::dictionary)
        return false;
    const std::optional<Value> pages = objects.memberValue(*catalogue, "Pages");
    if (!pages || pages->kind != Value::Kind::dictionary)
        return false;
    if (!objects.written(*pages, "Kids"))
        return true;
    const std::optional<Value> count = objects.memberValue(*pages, "Count");
    if (count && PDFCharacters::integerOf(count->text.trimmed()) > 0)
        return true;
    const QList<Value> kids = objects.listed(objects.memberValue(*pages, "Kids").value_or(Value()));
    return std::any_of(
        kids.cbegin(), kids.cend(), [](const Value& kid) { return kid.kind == Value::Kind::dictionary; });
}

} // namespace

std::optional<qint64> directNumber(Objects& objects, const Value& dictionary, QByteArrayView key)
{
    const std::optional<QByteArrayView> written = objects.written(dictionary, key);
    const Value value = written ? PDFObjects::valueOf(*written) : Value();
    if (!written || value.kind != Value::Kind::other)
        return std::nullopt;
    const QByteArrayView word = value.text.trimmed();
    if (word.isEmpty() || !(isDigit(word[0]) || word[0] == '-' || word[0] == '+'))
        return std::nullopt;
    return PDFCharacters::integerOf(word);
}

std::optional<Value> catalogueNamed(Objects& objects, const Value& trailer)
{
    const std::optional<QByteArrayView> root = objects.written(trailer, "Root");
    const Value value = root ? PDFObjects::valueOf(*root) : Value();
    if (!root || value.kind != Value::Kind::reference)
        return std::nullopt;
    return value;
}

void merge(Objects& objects, qint64 number, const Location& location)
{
    const auto known = objects.locations().constFind(number);
    if (known != objects.locations().cend() && known->kind == Location::Kind::written
        && known->generation > location.generation)
        return;
    objects.locate(number, location);
}

void find(Objects& objects)
{
    if (readSections(objects) && !objects.beyondBounds() && leadsToPages(objects)) {
        objects.fileStreams().find();
        // Every object stream is measured within the bounds of what they may inflate to, whether or
        // not a row names an object in it.
        for (qsizetype index = 0; index < qsizetype(objects.streams().size()) && !objects.beyondBounds(); ++index)
            objects.objectStreams().unpack(index);
        return;
    }
    if (!objects.beyondBounds())
        CrossReferenceRebuild::rebuild(objects);
}

} // namespace CrossReference
