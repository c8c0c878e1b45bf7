/*
 * Picks a vendor name out of a bank narration. The text is cut at separators, and the first piece
 * to pass the filters wins, so the order of the pieces decides. For example, "UPI/DR/412345/GREEN
 * GROCER" loses two noise words and a number and gives "Green Grocer". Lengths are counted in
 * user-perceived characters, and the pieces are views, copied only when compared or returned.
 */
#include "BankImport.h"
#include "Money/UnicodeNumeric.h"
#include "StatementText.h"
#include "Support/Graphemes.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'|' || c == u'\u00B7' || c == u'-' || c == u'*';
}

// The user-perceived characters of a text.
QList<QStringView> characters(QStringView text)
{
    QList<QStringView> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // The finder answers -1 once past the end, which is never above start, so the loop ends there.
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        result.append(text.sliced(start, end - start));
        start = end;
    }
    return result;
}

// More than half of the characters are numbers: a reference, an account or a phone number.
bool isMostlyNumeric(const QList<QStringView>& chars)
{
    const qsizetype numeric = std::count_if(chars.begin(), chars.end(),
        [](QStringView c) { return UnicodeNumeric::hasNumericValue(Graphemes::firstCodePoint(c)); });
    // The halving rounds down, yet exactly half is not enough: "AB12" has 2 of 4 and stays,
    // "AB123" has 3 of 5 and is dropped.
    return numeric > chars.size() / 2;
}

// Every word with its first letter in upper case and the rest in lower case; words are separated
// by white space.
QString capitalised(QStringView text)
{
    QString result;
    bool wordStart = true;
    for (QStringView character : characters(text)) {
        const bool space = QChar::isSpace(Graphemes::firstCodePoint(character));
        result += wordStart && !space ? character.toString().toUpper() : character.toString().toLower();
        wordStart = space;
    }
    return result;
}

} // namespace

const QStringList& noiseWords()
{
    static const QStringList words { u"upi"_s, u"dr"_s, u"cr"_s, u"neft"_s, u"imps"_s, u"rtgs"_s, u"pos"_s, u"ach"_s,
        u"nach"_s, u"ecs"_s, u"atm"_s, u"int"_s, u"txn"_s, u"debit"_s, u"credit"_s, u"card"_s, u"visa"_s,
        u"mastercard"_s, u"rupay"_s };
    return words;
}

const QStringList& bankCodes()
{
    static const QStringList codes { u"YESB"_s, u"HDFC"_s, u"ICIC"_s, u"SBIN"_s, u"UTIB"_s, u"KKBK"_s };
    return codes;
}

QString cleanVendor(QStringView narration)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    // Runs one step past the end so that the last piece is closed as if a separator followed it.
    for (qsizetype at = 0; at <= narration.size(); ++at) {
        if (at < narration.size() && !isSeparator(narration[at]))
            continue;
        if (at > start)
            pieces.append(StatementText::trimSpacesAndTabs(narration.sliced(start, at - start)));
        start = at + 1;
    }

    for (QStringView piece : pieces) {
        if (noiseWords().contains(piece.toString().toLower()))
            continue;
        const QList<QStringView> chars = characters(piece);
        if (chars.size() < 3 || piece.contains(u'@') || isMostlyNumeric(chars))
            continue;
        // The count includes pieces already passed over. In a shorter narration a bank code may be
        // the only name there is, so it is kept.
        if (pieces.size() >= 4 && bankCodes().contains(piece.toString()))
            continue;
        // Three capitals such as "ABC" stay as written, while "ABCD" becomes "Abcd".
        if (chars.size() >= 4 && piece == piece.toString().toUpper())
            return capitalised(piece);
        return piece.toString();
    }
    return StatementText::firstCharacters(narration, 40).toString();
}

} // namespace BankImport
