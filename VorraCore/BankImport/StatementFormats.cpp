#include "StatementFormats.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

bool looksLikeOFX(QStringView text)
{
    return text.contains(u"<OFX>"_s) || text.contains(u"<STMTTRN>"_s);
}

bool looksLikeQIF(QStringView text)
{
    return text.startsWith(u"!Type"_s);
}

bool looksLikeCSV(QStringView text)
{
    return text.contains(u',');
}

Parsed readOFX(const QByteArray&, QStringView text, DateOrder, const Currency& currency, const Day&)
{
    return ofx(text, currency);
}

Parsed readQIF(const QByteArray&, QStringView text, DateOrder order, const Currency& currency, const Day& today)
{
    return qif(text, order, currency, today);
}

Parsed readJSON(const QByteArray& bytes, QStringView, DateOrder order, const Currency& currency, const Day& today)
{
    return gridformJSON(bytes, order, currency, today);
}

Parsed readCSV(const QByteArray&, QStringView text, DateOrder order, const Currency& currency, const Day& today)
{
    return csv(text, order, currency, today);
}

} // namespace

bool StatementFormat::hasExtension(const QString& path) const
{
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

QStringList StatementFormat::patterns() const
{
    QStringList list;
    for (const QString& extension : extensions)
        list.append(u"*."_s + extension);
    return list;
}

const QList<StatementFormat>& statementFormats()
{
    static const QList<StatementFormat> formats {
        { u"CSV file"_s, { u"csv"_s }, true, looksLikeCSV, 4, readCSV },
        { u"Text file"_s, { u"txt"_s, u"text"_s }, false, looksLikeCSV, 4, readCSV },
        { u"JSON file"_s, { u"json"_s }, false, nullptr, 3, readJSON },
        { u"OFX file"_s, { u"ofx"_s }, true, looksLikeOFX, 1, readOFX },
        { u"QFX file"_s, { u"qfx"_s }, true, looksLikeOFX, 1, readOFX },
        { u"QIF file"_s, { u"qif"_s }, true, looksLikeQIF, 2, readQIF },
        { QString(), { u"tsv"_s }, false, looksLikeCSV, 4, readCSV },
    };
    return formats;
}

const StatementFormat* formatOf(const QString& path, QStringView text)
{
    QList<const StatementFormat*> byPrecedence;
    for (const StatementFormat& format : statementFormats())
        byPrecedence.append(&format);
    std::stable_sort(byPrecedence.begin(), byPrecedence.end(),
        [](const StatementFormat* a, const StatementFormat* b) { return a->precedence < b->precedence; });
    for (const StatementFormat* format : byPrecedence) {
        if (format->hasExtension(path) || (format->looksLike && format->looksLike(text)))
            return format;
    }
    return nullptr;
}

bool takenAsStatement(const QString& path)
{
    const QList<StatementFormat>& formats = statementFormats();
    return std::any_of(formats.begin(), formats.end(),
        [&](const StatementFormat& format) { return format.takenAsStatement && format.hasExtension(path); });
}

} // namespace BankImport
