#include "InlinePicture.h"
#include "PDFCharacters.h"

#include <limits>
#include <optional>

namespace {

constexpr quint64 kMostUnsigned = std::numeric_limits<quint32>::max();

// A whole number of the dictionary as the PDF library reads it where it asks for one, in 32 bits
// (a fraction cut off); a value that is no number is 0. Absent when the number is written in a way
// whose reading is not certain here (past 32 bits, or with other characters).
std::optional<qint64> integerOf(const InlinePicture::Value* value)
{
    if (!value)
        return 0;
    if (value->kind != InlinePicture::Value::Kind::number)
        return 0;
    QByteArrayView text = value->text;
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    const qsizetype point = text.indexOf('.');
    const QByteArrayView whole = point < 0 ? text : text.first(point);
    if (whole.size() > 10 || (point >= 0 && text.sliced(point + 1).contains('.')))
        return std::nullopt;
    qint64 number = 0;
    for (const char c : whole) {
        if (!PDFCharacters::isDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    for (const char c : point < 0 ? QByteArrayView() : text.sliced(point + 1)) {
        if (!PDFCharacters::isDigit(c))
            return std::nullopt;
    }
    if (number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return negative ? -number : number;
}

// A number taken as 32 bits without sign, as the library stores the picture's measures.
quint64 unsignedOf(qint64 number)
{
    return quint64(quint32(qint32(number)));
}

// A product or sum within 32 bits without sign; absent past them.
std::optional<quint64> within(quint64 value)
{
    return value > kMostUnsigned ? std::nullopt : std::optional<quint64>(value);
}

// The colour components of a device colour space named, abbreviated or in full; 0 for any other.
int deviceComponents(QByteArrayView name)
{
    if (name == "G" || name == "DeviceGray")
        return 1;
    if (name == "RGB" || name == "DeviceRGB")
        return 3;
    if (name == "CMYK" || name == "DeviceCMYK")
        return 4;
    return 0;
}

} // namespace

void InlinePicture::note(const QByteArray& key, const Value& value)
{
    remove(key);
    m_entries.append({ key, value });
}

void InlinePicture::remove(const QByteArray& key)
{
    m_entries.removeIf([&key](const std::pair<QByteArray, Value>& entry) { return entry.first == key; });
}

const InlinePicture::Value* InlinePicture::entry(QByteArrayView full, QByteArrayView abbreviated, bool& both) const
{
    const Value* found = nullptr;
    int written = 0;
    for (const auto& [key, value] : m_entries) {
        if (key == full || key == abbreviated) {
            found = &value;
            ++written;
        }
    }
    both = both || written > 1;
    return found;
}

InlinePicture::End InlinePicture::end() const
{
    const End unknown;
    bool both = false;
    const Value* width = entry("Width", "W", both);
    const Value* height = entry("Height", "H", both);
    const Value* bits = entry("BitsPerComponent", "BPC", both);
    const Value* colours = entry("ColorSpace", "CS", both);
    const Value* filter = entry("Filter", "F", both);
    if (both)
        return unknown;

    // Without a colour space, one component of one bit; with one, its components of the bits named.
    quint64 components = 1;
    std::optional<qint64> bitsEach = 1;
    if (colours) {
        bitsEach = integerOf(bits);
        if (colours->kind == Value::Kind::name) {
            components = quint64(deviceComponents(colours->text));
        } else if (colours->kind == Value::Kind::list && colours->count >= 4 && colours->first.size() >= 4
            && colours->first[0].first == Value::Kind::name
            && (colours->first[0].second == "I" || colours->first[0].second == "Indexed")
            && colours->first[1].first == Value::Kind::name && deviceComponents(colours->first[1].second) > 0
            && colours->first[3].first == Value::Kind::string) {
            // An indexed colour space over a device one, its table written in place.
            components = 1;
        } else {
            components = 0;
        }
        // Any other colour space is one the resources name, or one read only as the resources are.
        if (components == 0)
            return unknown;
    }
    const std::optional<qint64> across = integerOf(width);
    const std::optional<qint64> down = integerOf(height);
    if (!across || !down || !bitsEach)
        return unknown;
    // Each row in whole bytes, every step within 32 bits, or else no rows at all.
    std::optional<quint64> size = within(unsignedOf(*bitsEach) * components);
    if (size)
        size = within(*size * unsignedOf(*across));
    if (size)
        size = within(*size + 7);
    if (size)
        size = within(*size / 8 * unsignedOf(*down));
    if (!size || *size == 0)
        return { End::Kind::after, 0 };

    // The filter the library decodes it with: the one named, or the first of a list.
    QByteArray decoder;
    if (filter && (filter->kind == Value::Kind::name || filter->kind == Value::Kind::string)) {
        decoder = filter->text;
    } else if (filter && filter->kind == Value::Kind::list) {
        if (!filter->first.isEmpty()) {
            const auto& [kind, text] = filter->first[0];
            if (kind != Value::Kind::name && kind != Value::Kind::string)
                return unknown;
            decoder = text;
        }
    } else if (filter && filter->kind == Value::Kind::number) {
        return { End::Kind::after, 0 };
    } else if (filter) {
        return unknown;
    }
    if (decoder.isEmpty())
        return { End::Kind::after, qint64(*size) };
    if (decoder == "ASCIIHexDecode" || decoder == "AHx")
        return { End::Kind::atGreater, 0 };
    if (decoder == "ASCII85Decode" || decoder == "A85")
        return { End::Kind::afterBase85, 0 };
    // Where the data of these ends, their decoding says.
    for (const QByteArrayView decoded : { "FlateDecode", "Fl", "LZWDecode", "LZW", "DCTDecode", "DCT", "CCITTFaxDecode",
             "CCF", "RunLengthDecode", "RL" }) {
        if (decoder == decoded)
            return unknown;
    }
    // A filter the library does not know ends the data at once.
    return { End::Kind::after, 0 };
}
