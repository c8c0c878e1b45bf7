/*
 * Answers whether a version is newer, whether the system is recent enough and whether an archive
 * is signed, the last with libsodium. The functions keep no state of their own and report bad
 * input through their result instead of throwing. Versions are read by two different rules:
 * `isNewer` walks both texts to the end, letters included, while `systemSupports` compares three
 * numbers only.
 */
#include "UpdateLogic.h"

#include <QList>
#include <QSysInfo>

#include <algorithm>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace UpdateLogic {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compares the digit runs a[from..] and b[from..] by value, whatever their lengths; moves both past them.
int compareDigitRuns(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    const auto run = [](const QString& text, qsizetype& at) {
        qsizetype start = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        // Drops leading zeros but keeps the last digit, so "007" becomes "7" and "000" becomes
        // "0", not an empty run.
        while (start < at - 1 && text[start] == u'0')
            ++start;
        return QStringView(text).mid(start, at - start);
    };
    const QStringView left = run(a, i);
    const QStringView right = run(b, j);
    // Without leading zeros the longer run is the larger number: "10" beats "9" by length alone.
    // Runs of equal length order as text does, so nothing is converted and no run is too long to
    // compare.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

int compareNumerically(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareDigitRuns(a, i, b, j))
                return order < 0 ? -1 : 1;
            // Both indexes are already behind their runs, which may differ in length: "1.02" and
            // "1.2" go on from here and end up equal.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is the start of the other here, and whatever follows makes the longer one later:
    // "1.2-beta" orders after "1.2".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// A piece of a version: an optional sign and decimal digits only, within the 64-bit range.
std::optional<qint64> versionNumber(QStringView piece)
{
    QStringView digits = piece;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    bool ok = false;
    // Only digits are left after the check above, so `ok` is false just for a value out of range.
    // A minus stays in the piece and gives a negative number.
    const qint64 value = (piece.startsWith(u'+') ? digits : piece).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Strict Base64 (standard alphabet, padded): any other character, line breaks and spaces included,
// makes the text undecodable. Texts decoding to more than `capacity` bytes are undecodable too.
std::optional<QByteArray> decodeBase64(const QString& text, size_t capacity)
{
    const QByteArray ascii = text.toUtf8();
    QByteArray bytes(qsizetype(capacity), Qt::Uninitialized);
    size_t length = 0;
    const char* end = nullptr;
    // Given `end`, libsodium can report success after stopping at a character it doesn't take, so
    // the text counts as decoded only when `end` has reached its last byte.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), capacity, ascii.constData(),
            size_t(ascii.size()), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != ascii.constData() + ascii.size())
        return std::nullopt;
    bytes.truncate(qsizetype(length));
    return bytes;
}

} // namespace

bool isNewer(const QString& candidate, const QString& current)
{
    return compareNumerically(candidate, current) > 0;
}

bool systemSupports(const std::optional<QString>& minimum, SystemVersion system)
{
    if (!minimum || minimum->isEmpty())
        return true;
    QList<qint64> numbers;
    for (const QStringView piece : QStringView(*minimum).split(u'.', Qt::SkipEmptyParts)) {
        // A piece that is no number is left out and the ones after it move up.
        if (const std::optional<qint64> number = versionNumber(piece))
            numbers.append(*number);
    }
    // `value` gives 0 past the end of the list, so "6.1" requires 6.1.0; numbers after the third
    // are ignored.
    const qint64 required[3] = { numbers.value(0), numbers.value(1), numbers.value(2) };
    const qint64 running[3] = { system.major, system.minor, system.patch };
    for (int i = 0; i < 3; ++i) {
        // The first difference decides: 6.10.0 meets 6.9.5 because 10 > 9, and the last number is
        // not looked at.
        if (running[i] != required[i])
            return running[i] > required[i];
    }
    return true;
}

SystemVersion runningSystemVersion()
{
    // "6.1.0-18-amd64": the leading numbers of each dotted piece.
    const QList<QString> pieces = QSysInfo::kernelVersion().split(u'.');
    qint64 numbers[3] = { 0, 0, 0 };
    for (qsizetype i = 0; i < std::min<qsizetype>(3, pieces.size()); ++i) {
        qsizetype digits = 0;
        // Stops at the first other character, so "0-18-amd64" gives 0. A piece that starts with no
        // digit gives 0 too.
        while (digits < pieces[i].size() && isDigit(pieces[i][digits]))
            ++digits;
        numbers[i] = pieces[i].left(digits).toLongLong();
    }
    return { numbers[0], numbers[1], numbers[2] };
}

bool verify(const QByteArray& data, const QString& signature, const QString& publicKey)
{
    // `sodium_init` may be called again: it returns 1 when the library is already set up, so only
    // a negative result is a failure.
    if (sodium_init() < 0)
        return false;
    const std::optional<QByteArray> signatureBytes = decodeBase64(signature, crypto_sign_BYTES + 1);
    if (!signatureBytes)
        return false;
    const std::optional<QByteArray> keyBytes = decodeBase64(publicKey, crypto_sign_PUBLICKEYBYTES + 1);
    if (!keyBytes || keyBytes->size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // Both sizes must be exact before the call below, which gets bare pointers and reads 64 and 32
    // bytes whatever the arrays hold. The spare byte in the capacities lets a text one byte too
    // long decode, to be refused by these size checks.
    if (signatureBytes->size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatureBytes->constData()),
               reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
               reinterpret_cast<const unsigned char*>(keyBytes->constData()))
        == 0;
}

} // namespace UpdateLogic
