/*
 * Tests the RC4 cipher and the keys derived from a password for the standard and CryptoAPI
 * schemes. It also checks that other schemes are refused, and that the stream cipher encrypts a
 * record stream in place while leaving it parseable.
 */
#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/crypto/Rc4CryptoApiKey.h"
#include "platform/sheet/biff/crypto/Rc4StandardKey.h"
#include "platform/sheet/biff/crypto/StreamCipher.h"
#include "platform/sheet/biff/stream/RecordReader.h"
#include "platform/sheet/biff/stream/RecordWriter.h"

#include <gtest/gtest.h>

using namespace sheet::biff;

TEST(Crypto, Rc4KnownAnswers) {
    // The classic test vectors of the cipher.
    EXPECT_EQ(Rc4("Key").apply(QByteArray("Plaintext")).toHex(), QByteArray("bbf316e8d940af0ad3"));
    EXPECT_EQ(Rc4("Wiki").apply(QByteArray("pedia")).toHex(), QByteArray("1021bf0420"));
    EXPECT_EQ(Rc4("Secret").apply(QByteArray("Attack at dawn")).toHex(), QByteArray("4543cb48deea40ac797757fb1333"));
}

TEST(Crypto, PasswordVerifiesOnlyWithItsKey) {
    struct Scheme {
        const char* name;
        std::unique_ptr<EncryptionKey> key;
    };
    Scheme schemes[] = {{"standard", Rc4StandardKey::generate(QStringLiteral("908172"))},
                        {"CryptoAPI 128", Rc4CryptoApiKey::generate(QStringLiteral("908172"), 128)},
                        {"CryptoAPI 40", Rc4CryptoApiKey::generate(QStringLiteral("908172"), 40)}};
    // For each scheme, the data from filePassData() plus the right password must rebuild the
    // generator's key: equal block keys for blocks 0 and 7, and different keys for different
    // blocks.
    for (const Scheme& s : schemes) {
        const QByteArray filePass = s.key->filePassData();
        const auto key = keyFromFilePass(filePass, QStringLiteral("908172"));
        ASSERT_TRUE(key) << s.name;
        EXPECT_EQ(key->blockKey(0), s.key->blockKey(0)) << s.name;
        EXPECT_EQ(key->blockKey(7), s.key->blockKey(7)) << s.name;
        EXPECT_NE(key->blockKey(0), key->blockKey(1)) << s.name;
        // A changed last digit, an empty password and an extra character must each throw
        // WrongPassword rather than yield a key.
        for (const QString& wrong : {QStringLiteral("908173"), QString(), QStringLiteral("9081720")}) {
            try {
                keyFromFilePass(filePass, wrong);
                ADD_FAILURE() << s.name << " accepted " << wrong.toStdString();
            } catch (const BiffError& e) {
                EXPECT_EQ(e.kind(), BiffError::Kind::WrongPassword) << s.name;
            }
        }
    }
}

TEST(Crypto, FortyBitKeysArePaddedToSixteenBytes) {
    const auto key = Rc4CryptoApiKey::generate(QStringLiteral("pw"), 40);
    const QByteArray k = key->blockKey(3);
    ASSERT_EQ(k.size(), 16);
    // A 40-bit key is 5 bytes; the 11 bytes after them are zero, making 16.
    EXPECT_EQ(k.mid(5), QByteArray(11, '\0'));
}

TEST(Crypto, XorObfuscationAndUnknownSchemesAreRefused) {
    // Each of these bodies must be refused as Unsupported, not as a wrong password.
    for (const char* hex : {"0000" "1234" "5678", "0100" "0500" "0100", "0200"}) {
        try {
            keyFromFilePass(QByteArray::fromHex(hex), QStringLiteral("x"));
            ADD_FAILURE() << hex;
        } catch (const BiffError& e) {
            EXPECT_EQ(e.kind(), BiffError::Kind::Unsupported) << hex;
        }
    }
    EXPECT_THROW(keyFromFilePass(QByteArray::fromHex("010001000100aabb"), QStringLiteral("x")), BiffError);  // short
}

TEST(Crypto, StreamCipherLeavesHeadersAndPlainRecordsAlone) {
    RecordWriter out;
    out.write(sid::kBof, QByteArray::fromHex("0006050000000000"));
    out.write(sid::kBoundSheet, QByteArray::fromHex("44332211" "0000" "0100" "41"));
    for (int i = 0; i < 300; ++i) out.write(0x0203, QByteArray(14, char(i)));  // crosses several 1024-byte blocks
    out.write(sid::kEof, {});
    const QByteArray plain = out.stream();

    const auto key = Rc4StandardKey::generate(QStringLiteral("secret"));
    QByteArray encrypted = plain;
    applyStreamCipher(encrypted, *key);
    ASSERT_NE(encrypted, plain);
    // Same records, same headers; BOF and the sheet position stay readable.
    const QList<StreamRecord> a = RecordReader(plain).substream(0);
    const QList<StreamRecord> b = RecordReader(encrypted).substream(0);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0].data, b[0].data);
    // The first 4 bytes of the second record's body stay plain, while the rest of that body
    // changes, and so does the body of record 100, one of the loop's records.
    EXPECT_EQ(a[1].data.left(4), b[1].data.left(4));
    EXPECT_NE(a[1].data.mid(4), b[1].data.mid(4));
    EXPECT_NE(a[100].data, b[100].data);

    // Applying the cipher again with the same key restores the plain stream, since RC4 XORs the
    // same keystream in both directions.
    applyStreamCipher(encrypted, *key);
    EXPECT_EQ(encrypted, plain);
}
