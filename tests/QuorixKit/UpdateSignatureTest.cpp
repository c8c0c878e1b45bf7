/*
 * Checks that UpdateLogic::verify accepts an archive only together with its own signature and
 * public key, all in their exact form. A fresh key pair signs an archive made in memory, and each
 * table row then spoils one of the three values, so a refusal can be traced to that one change.
 */
#include "Updater/UpdateLogic.h"
#include "support/UpdateFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using UpdateFixtures::makeKeyPair;

TEST(UpdateSignature, AcceptsOnlyTheWholeArchiveUnderItsKey)
{
    const UpdateFixtures::KeyPair keys = makeKeyPair();
    const UpdateFixtures::KeyPair other = makeKeyPair();
    const QByteArray archive = QByteArray("PK\x03\x04 an update archive", 24).repeated(100);
    const QString signature = keys.sign(archive);
    // The untouched values have to pass first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(UpdateLogic::verify(archive, signature, keys.publicKey));

    QByteArray changed = archive;
    // Flipping one bit leaves the length as it was, so only the signature can reveal the change.
    changed[10] = char(changed[10] ^ 1);
    // The raw bytes let the length rows cut or add one byte and encode again. Those rows are valid
    // Base64 and must be refused for being one byte off 64 or 32.
    const QByteArray decoded = QByteArray::fromBase64(signature.toLatin1());
    const QByteArray key = QByteArray::fromBase64(keys.publicKey.toLatin1());
    struct Case {
        const char* what;
        QByteArray data;
        QString signature;
        QString key;
    };
    // Qt's default Base64 decoding skips characters outside the alphabet, so a line break or space
    // would pass unnoticed. The rows with such characters require verify to decode strictly.
    const Case rejected[] = {
        { "a byte changed", changed, signature, keys.publicKey },
        { "a byte added", archive + 'x', signature, keys.publicKey },
        { "a byte removed", archive.chopped(1), signature, keys.publicKey },
        { "another key", archive, signature, other.publicKey },
        { "empty signature", archive, QString(), keys.publicKey },
        { "signature with a line break", archive, signature + u'\n', keys.publicKey },
        { "key with a line break", archive, signature, keys.publicKey + u'\n' },
        { "signature with inner spaces", archive, signature.left(8) + u' ' + signature.mid(8), keys.publicKey },
        { "signature not Base64", archive, u"!!!!"_s, keys.publicKey },
        { "63-byte signature", archive, QString::fromLatin1(decoded.left(63).toBase64()), keys.publicKey },
        { "65-byte signature", archive, QString::fromLatin1((decoded + 'x').toBase64()), keys.publicKey },
        { "31-byte key", archive, signature, QString::fromLatin1(key.left(31).toBase64()) },
        { "33-byte key", archive, signature, QString::fromLatin1((key + 'x').toBase64()) },
        { "no key", archive, signature, QString() },
    };
    for (const Case& test : rejected)
        EXPECT_FALSE(UpdateLogic::verify(test.data, test.signature, test.key)) << test.what;
}
