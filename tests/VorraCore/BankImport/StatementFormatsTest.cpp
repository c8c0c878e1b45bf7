/*
 * Checks which paths count as bank statements, and that the desktop's files agree with that
 * answer. The second test walks the XML that declares the statement types, comparing each type
 * with the desktop entry and each file pattern with BankImport::takenAsStatement.
 */
#include "BankImport/StatementFormats.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened is recorded as a failure and still returns empty text, so the
// caller runs on with nothing to parse.
QString resourceText(const QString& name)
{
    QFile file(QStringLiteral(VORRA_TEST_DATA) + u"/../../resources/app/"_s + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(StatementFormats, StatementsAreKnownByTheirExtensionInAnyCase)
{
    // BankImport::read does read .tsv and .json files, yet their extensions are not claimed here.
    // The last row shows that a dot in a folder's name is not an extension.
    const struct {
        const char* path;
        bool statement;
    } cases[] = {
        { "/a/march.csv", true },
        { "/a/MARCH.CSV", true },
        { "/a/b.ofx", true },
        { "/a/b.QFX", true },
        { "/a/b.Qif", true },
        { "/a/b.tsv", false },
        { "/a/b.json", false },
        { "/a/receipt.pdf", false },
        { "/a/csv", false },
        { "/a.csv/receipt", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankImport::takenAsStatement(QString::fromUtf8(c.path)), c.statement) << c.path;
}

// The desktop learns the statement types it lacks from a file of its own; each one it learns there
// must be one the program imports when it is opened with it, and the desktop entry must claim it.
TEST(StatementFormats, TheDesktopsStatementTypesAreOnesTheProgramImports)
{
    const QString entry = resourceText(u"vorra.desktop.in"_s);
    QXmlStreamReader xml(resourceText(u"vorra-statements.xml"_s));
    QString type;
    int globs = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type"_s) {
            type = xml.attributes().value(u"type"_s).toString();
            // The semicolon ends an item of the entry's list, so a type that is only the beginning
            // of a longer one does not match.
            EXPECT_TRUE(entry.contains(type + u';')) << type.toStdString();
        } else if (xml.name() == u"glob"_s) {
            const QString pattern = xml.attributes().value(u"pattern"_s).toString();
            ASSERT_TRUE(pattern.startsWith(u"*."_s)) << pattern.toStdString();
            // Dropping the star turns a pattern such as *.ofx into the file name statement.ofx.
            EXPECT_TRUE(BankImport::takenAsStatement(u"statement"_s + pattern.mid(1))) << pattern.toStdString();
            ++globs;
        }
    }
    // Malformed XML also ends the loop, so the error has to be checked afterwards.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Without this count, a file with no glob elements would pass unnoticed.
    EXPECT_EQ(globs, 2);
}
