#include "Money/UnicodeNumeric.h"
#include "ReceiptParser.h"
#include "ReceiptPatterns.h"
#include "Support/Graphemes.h"
#include "Support/TextTrim.h"
#include "Tax/GSTIN.h"

#include <QTextBoundaryFinder>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptParser {

namespace {

// Line openings that are never the shop's name (compared with the lower-cased line).
constexpr std::array<QStringView, 22> kHeaderNoise = { u"tax invoice", u"invoice", u"receipt", u"bill of supply",
    u"cash memo", u"original", u"duplicate", u"welcome", u"gstin", u"gst no", u"date", u"bill no", u"phone", u"tel",
    u"ph:", u"mob", u"www", u"http", u"@", u"order", u"fssai", u"cin" };

// Decorations around a name: «== CITY BAKERY ==», «*** Cafe ***».
constexpr QStringView kVendorTrim = u" -*=#:|,";

constexpr qsizetype kVendorLines = 6;
constexpr qsizetype kVendorLength = 48;

// The user-perceived characters of a text.
QList<QStringView> graphemes(QStringView text)
{
    QList<QStringView> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        result.append(text.sliced(start, end - start));
        start = end;
    }
    return result;
}

bool isLetter(QStringView character)
{
    return QChar::isLetter(Graphemes::firstCodePoint(character));
}

// Tabs become spaces; blanks (every space separator and the tab) are trimmed, line breaks are not.
QString cleanLine(const QString& line)
{
    QString text = line;
    text.replace(u'\t', u' ');
    return trimmedHorizontally(text).toString();
}

// The first letter of every word (words separated by white space) in upper case, the rest in lower case.
QString capitalised(const QList<QStringView>& characters)
{
    QString result;
    bool awaitingFirstLetter = true;
    for (const QStringView character : characters) {
        if (QChar::isSpace(Graphemes::firstCodePoint(character))) {
            awaitingFirstLetter = true;
            result += character;
        } else if (awaitingFirstLetter && isLetter(character)) {
            awaitingFirstLetter = false;
            result += character.toString().toUpper();
        } else {
            result += character.toString().toLower();
        }
    }
    return result;
}

} // namespace

ReceiptGuess parse(const QStringList& lines, DateOrder order, const Day& today)
{
    QStringList cleaned;
    for (const QString& line : lines) {
        QString text = cleanLine(line);
        if (!text.isEmpty())
            cleaned.append(std::move(text));
    }

    ReceiptGuess guess;
    guess.text = cleaned.join(u'\n');
    guess.vendor = vendor(cleaned);
    guess.gstin = gstin(cleaned);
    guess.date = date(cleaned, order, today);
    guess.currency = currency(guess.text);
    const ReceiptAmounts found = amounts(cleaned);
    guess.total = found.total;
    // The tax stays only when it is a part of the total.
    if (found.total && found.tax && *found.tax > 0 && *found.tax < *found.total) {
        guess.tax = found.tax;
        guess.taxSplit = found.split;
    }
    return guess;
}

QString vendor(const QStringList& lines)
{
    for (qsizetype i = 0; i < std::min(kVendorLines, lines.size()); ++i) {
        const QString& line = lines[i];
        const QString lower = line.toLower();
        // A prefix test: «Telangana Traders» and «Cinema Hall 3» are skipped too.
        if (std::any_of(
                kHeaderNoise.begin(), kHeaderNoise.end(), [&](QStringView noise) { return lower.startsWith(noise); }))
            continue;

        qsizetype letters = 0;
        qsizetype numerals = 0;
        for (const QStringView character : graphemes(line)) {
            const char32_t code = Graphemes::firstCodePoint(character);
            if (QChar::isLetter(code))
                ++letters;
            if (UnicodeNumeric::hasNumericValue(code))
                ++numerals;
        }
        if (letters < 3 || numerals > letters / 2)
            continue;

        qsizetype start = 0;
        qsizetype end = line.size();
        while (start < end && kVendorTrim.contains(line[start]))
            ++start;
        while (end > start && kVendorTrim.contains(line[end - 1]))
            --end;
        QList<QStringView> characters = graphemes(QStringView(line).sliced(start, end - start));
        if (characters.size() > kVendorLength)
            characters.resize(kVendorLength);
        QString name;
        for (const QStringView character : characters)
            name += character;
        if (characters.size() >= 4 && name == name.toUpper())
            return capitalised(characters);
        return name;
    }
    return QString();
}

QString gstin(const QStringList& lines)
{
    static const QRegularExpression pattern
        = ReceiptPatterns::compile(uR"([0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][0-9A-Z]Z[0-9A-Z])");
    QStringList found;
    for (const QString& line : lines) {
        // «29 ABCDE 1234 F1Z5»: groups split by spaces are read as one.
        QString text = line.toUpper();
        text.remove(u' ');
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext())
            found.append(it.next().captured(0));
    }
    for (const QString& candidate : found) {
        if (!GSTIN::validate(candidate))
            return candidate;
    }
    return found.isEmpty() ? QString() : found.first();
}

std::optional<QString> currency(QStringView text)
{
    static const QRegularExpression rupees = ReceiptPatterns::compile(uR"(\bRS\.?\s?\d)");
    const QString upper = text.toString().toUpper();
    const auto has = [&](QStringView part) { return upper.contains(part); };
    if (has(u"₹") || has(u"INR") || rupees.match(upper).hasMatch())
        return u"INR"_s;
    if (has(u"€") || has(u"EUR"))
        return u"EUR"_s;
    if (has(u"£") || has(u"GBP"))
        return u"GBP"_s;
    if (has(u"AED"))
        return u"AED"_s;
    // Before the plain dollar: «S$» and «A$» name their own dollars (so «US$» reads as Singapore's).
    if (has(u"S$") || has(u"SGD"))
        return u"SGD"_s;
    if (has(u"A$") || has(u"AUD"))
        return u"AUD"_s;
    if (has(u"$") || has(u"USD"))
        return u"USD"_s;
    return std::nullopt;
}

} // namespace ReceiptParser
