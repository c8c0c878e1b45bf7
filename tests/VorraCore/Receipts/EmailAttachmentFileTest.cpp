#include "Receipts/EmailAttachmentFile.h"
#include "EmailTestSupport.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Hostile attachment names from a saved e-mail: each is written as one safe file name inside a
// private folder of its own, whatever it says, and the folder is gone afterwards.
TEST(EmailAttachmentFile, HostileNamesStayInsideAPrivateFolder)
{
    const EmailReceipt::Message message = EmailReceipt::parse(mailFixture(u"hostile-names.eml"_s));
    const QString longName = u"x"_s.repeated(196) + u".pdf"_s;
    const std::pair<QString, QString> expected[] = {
        // A name without an extension takes its type's.
        { u"../../x.pdf"_s, u"x.pdf"_s }, { u"/etc/passwd.pdf"_s, u"passwd.pdf"_s }, { u"CON.pdf"_s, u"CON.pdf"_s },
        { u".."_s, u"attachment"_s },
        { u".hidden.pdf"_s, u".hidden.pdf"_s }, // after the prefix, so never a hidden file
        { u"a\\b\\c.pdf"_s, u"c.pdf"_s },
        { u"x"_s.repeated(300) + u".pdf"_s, longName }, // at most 200 bytes, the extension kept
        { u"receipt.pdf"_s, u"receipt.pdf"_s }, // an empty name
    };
    ASSERT_EQ(message.attachments.size(), qsizetype(std::size(expected)));

    const QRegularExpression form(u"^vorra-eml-[0-9A-F]{8}-(.+)$"_s);
    for (qsizetype i = 0; i < message.attachments.size(); ++i) {
        const EmailReceipt::Part& part = message.attachments[i];
        SCOPED_TRACE(part.name.left(40).toStdString());
        EXPECT_EQ(part.name, expected[i].first); // the message keeps the name as received, completed
        QString folder;
        {
            const EmailAttachmentFile file(part);
            const QFileInfo info(file.path());
            folder = info.absolutePath();
            EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
            struct stat status { };
            ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            const QRegularExpressionMatch match = form.match(info.fileName());
            ASSERT_TRUE(match.hasMatch()) << info.fileName().toStdString();
            EXPECT_EQ(match.captured(1), expected[i].second);
            EXPECT_LE(info.fileName().toUtf8().size(), 255);
            QFile written(file.path());
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), kFixturePDF);
        }
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST(EmailAttachmentFile, NamesLoseControlCharactersAndAreCutAtCharacters)
{
    const QString devanagari = u"\u0915\u093E"_s.repeated(60) + u".pdf"_s; // 360 bytes before the extension
    const std::pair<QString, QString> cases[] = {
        { u"bill\n"_s + QChar(0) + QChar(0x7F) + u".pdf"_s, u"bill.pdf"_s }, { u"\u0001"_s, u"attachment"_s },
        { u"dir/"_s, u"attachment"_s },
        { devanagari, u"\u0915\u093E"_s.repeated(32) + u"\u0915.pdf"_s }, // 195 bytes and ".pdf"
    };
    for (const auto& [name, component] : cases) {
        const EmailAttachmentFile file({ name, "x", u"application/pdf"_s });
        EXPECT_EQ(QFileInfo(file.path()).fileName().mid(19), component);
    }
}

TEST(EmailAttachmentFile, AFolderThatCannotBeMadeIsAFileError)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/dev/null/vorra");
    EXPECT_THROW(EmailAttachmentFile({ u"bill.pdf"_s, "x", u"application/pdf"_s }), FileError);
    qputenv("TMPDIR", saved);
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
}
