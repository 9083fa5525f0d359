/*
 * Derives RC4 block keys with SHA-1 and reads and writes the CryptoAPI form of the encryption
 * record. A key hashes salt and password once into baseHash_; each block key hashes that again
 * with the block number and keeps keyBits_/8 bytes. fromFilePass parses the header and builds a
 * key from the stored salt, accepting it only when the stored verifier decrypts to match its
 * stored hash. generate and filePassData form the writing path, where a random verifier is
 * encrypted with block 0's key.
 */
#include "platform/sheet/biff/crypto/Rc4CryptoApiKey.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"

#include <QCryptographicHash>

namespace sheet::biff {
namespace {

QByteArray sha1(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha1); }


constexpr uint32_t kAlgRc4 = 0x6801;
constexpr uint32_t kAlgSha1 = 0x8004;
constexpr uint32_t kFlagCryptoApi = 0x04;
constexpr uint32_t kProviderRc4 = 1;
const char16_t kProviderName[] = u"Microsoft Enhanced Cryptographic Provider v1.0";

} // namespace

// A key length of 0, which fromFilePass accepts, is taken as 40 bits.
Rc4CryptoApiKey::Rc4CryptoApiKey(const QString& password, const QByteArray& salt, int keyBits)
    : salt_(salt), baseHash_(sha1(salt + passwordBytes(password))), keyBits_(keyBits == 0 ? 40 : keyBits) {}

QByteArray Rc4CryptoApiKey::blockKey(uint32_t block) const {
    ByteWriter w;
    w.bytes(baseHash_);
    w.u32(block);
    // For 128 bits this keeps 16 of SHA-1's 20 bytes; for 40 bits it keeps 5, which the next line
    // pads to 16.
    QByteArray key = sha1(w.bytes()).left(keyBits_ / 8);
    // A 40-bit key is used as 128 bits with the rest zero.
    if (keyBits_ == 40) key.append(11, '\0');
    return key;
}

bool Rc4CryptoApiKey::verifies(const QByteArray& encryptedVerifier, const QByteArray& encryptedHash) const {
    // One generator decrypts both fields in this order, so the hash uses key stream bytes 16 to
    // 35; filePassData encrypts them in the same order.
    Rc4 rc4(blockKey(0));
    const QByteArray verifier = rc4.apply(encryptedVerifier);
    const QByteArray hash = rc4.apply(encryptedHash);
    return sha1(verifier) == hash;
}

std::unique_ptr<Rc4CryptoApiKey> Rc4CryptoApiKey::generate(const QString& password, int keyBits) {
    auto key = std::make_unique<Rc4CryptoApiKey>(password, randomBytes(16), keyBits);
    key->verifier_ = randomBytes(16);
    return key;
}

std::unique_ptr<EncryptionKey> Rc4CryptoApiKey::fromFilePass(const QByteArray& rest, uint16_t, const QString& password) {
    ByteReader in(rest, "the encryption record");
    in.u32();  // flags
    const uint32_t headerSize = in.u32();
    // At least 32 bytes are needed because the eight fixed words are read or skipped below, which
    // also keeps headerSize - 20 from going negative.
    if (headerSize < 32 || headerSize > uint32_t(in.remaining()))
        throw BiffError::damaged(QStringLiteral("the encryption header has a wrong size"));
    in.u32();  // flags again
    in.u32();  // size extra
    const uint32_t alg = in.u32();
    in.u32();  // hash algorithm
    const uint32_t keyBits = in.u32();
    in.skip(headerSize - 20);  // provider type, reserved, provider name
    if (alg != kAlgRc4 && alg != 0)
        throw BiffError(BiffError::Kind::Unsupported, QStringLiteral("The workbook is encrypted with an unsupported cipher."));
    if (keyBits != 0 && (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0))
        throw BiffError::damaged(QStringLiteral("the encryption key length is invalid"));
    const uint32_t saltSize = in.u32();
    if (saltSize != 16) throw BiffError::damaged(QStringLiteral("the encryption salt has a wrong size"));
    const QByteArray salt = in.bytes(16);
    const QByteArray verifier = in.bytes(16);
    const uint32_t hashSize = in.u32();
    if (hashSize != 20) throw BiffError::damaged(QStringLiteral("the password verifier has a wrong size"));
    const QByteArray hash = in.bytes(20);
    auto key = std::make_unique<Rc4CryptoApiKey>(password, salt, int(keyBits));
    // A password that does not verify yields nullptr here rather than an exception.
    if (!key->verifies(verifier, hash)) return nullptr;
    return key;
}

QByteArray Rc4CryptoApiKey::filePassData() const {
    ByteWriter header;
    header.u32(kFlagCryptoApi);
    header.u32(0);
    header.u32(kAlgRc4);
    header.u32(kAlgSha1);
    header.u32(uint32_t(keyBits_));
    header.u32(kProviderRc4);
    header.u32(0);
    header.u32(0);
    // The header thus holds eight words plus the name's UTF-16 units, and its byte count is
    // written in front of it below.
    for (char16_t c : kProviderName) header.u16(c);  // includes the terminating zero

    Rc4 rc4(blockKey(0));
    ByteWriter w;
    w.u16(1);  // RC4
    w.u16(4);
    w.u16(2);  // version 4.2: CryptoAPI as later Excel versions write it
    w.u32(kFlagCryptoApi);
    w.u32(uint32_t(header.size()));
    w.bytes(header.bytes());
    w.u32(16);
    w.bytes(salt_);
    w.bytes(rc4.apply(verifier_));
    w.u32(20);
    w.bytes(rc4.apply(sha1(verifier_)));
    return w.take();
}

} // namespace sheet::biff
