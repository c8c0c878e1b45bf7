#include "DocumentState.h"

#include "BankImport/BankImport.h"
#include "BankImport/BankLines.h"
#include "BankImport/Matcher.h"

using namespace Qt::Literals::StringLiterals;

// Bank statements into the books: read, added without duplicates, matched where the match is
// clear, and summed up in one toast per file.

namespace {

FileTypes statementTypes()
{
    return { FileType::commaSeparatedText(), FileType::plainText(), FileType::json(), FileType::withExtension(u"ofx"_s),
        FileType::withExtension(u"qfx"_s), FileType::withExtension(u"qif"_s) };
}

QString summary(const AddedLines& lines, qint64 matched, const BankImport::Parsed& parsed)
{
    QString text = QString::number(lines.added) + u" transaction"_s + (lines.added == 1 ? u""_s : u"s"_s)
        + u" added from "_s + parsed.format;
    if (lines.duplicates > 0)
        text += u", "_s + QString::number(lines.duplicates) + u" already here"_s;
    if (matched > 0)
        text += u", "_s + QString::number(matched) + u" matched"_s;
    if (parsed.skipped > 0)
        text += u" ("_s + QString::number(parsed.skipped) + u" rows skipped)"_s;
    return text;
}

} // namespace

void AppModel::importStatement()
{
    if (!pickFiles)
        return;
    importStatements(pickFiles(chooserTypes(u"Bank statements"_s, statementTypes())));
}

void AppModel::importStatements(const QStringList& files)
{
    for (const QString& file : files)
        importStatement(file);
}

QString AppModel::importStatement(const QString& file)
{
    BankImport::Parsed parsed;
    try {
        // Only a regular file is read (a pipe or a device would hold the window for good).
        parsed = BankImport::read(file, m_lib.business.receiptDateOrder, m_lib.home());
    } catch (const std::exception& error) {
        const QString text = ModelActions::userText(error);
        ModelActions::showError(*this, text);
        return text;
    }

    const std::optional<QUuid> account
        = m_lib.accounts.isEmpty() ? std::nullopt : std::optional<QUuid>(m_lib.accounts.first().id);
    AddedLines lines;
    changeLib([&](Library& library) { lines = addTransactions(library, parsed.transactions, account); });
    qint64 matched = 0;
    changeLib([&matched](Library& library) { matched = autoMatch(library); });

    const QString text = summary(lines, matched, parsed);
    m_toast->show(text, u"tray.and.arrow.down"_s, std::nullopt, nullptr);
    setScreen(Screen::bank);
    return text;
}
