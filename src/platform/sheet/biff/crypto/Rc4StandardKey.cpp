/*
 * Derives RC4 block keys with MD5 and reads and writes the standard encryption record: salt,
 * encrypted verifier and encrypted verifier hash, 16 bytes each. fromFilePass returns a key only
 * when the stored verifier decrypts to bytes whose MD5 matches the stored hash.
 */
#include "platform/sheet/biff/crypto/Rc4StandardKey.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"

#include <QCryptographicHash>

namespace sheet::biff {
namespace {

QByteArray md5(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Md5); }


} // namespace

Rc4StandardKey::Rc4StandardKey(const QString& password, const QByteArray& salt) : salt_(salt) {
    const QByteArray h0 = md5(passwordBytes(password)).left(5);
    QByteArray buffer;
    // Sixteen copies of the 5-byte password hash followed by the 16-byte salt: 16 × 21 = 336 bytes
    // are hashed.
    for (int i = 0; i < 16; ++i) buffer += h0 + salt_;
    truncatedHash_ = md5(buffer).left(5);
}

QByteArray Rc4StandardKey::blockKey(uint32_t block) const {
    ByteWriter w;
    w.bytes(truncatedHash_);
    w.u32(block);
    // Nine bytes go in (5 of hash, 4 of block number) and a 16-byte key comes out.
    return md5(w.bytes());
}

bool Rc4StandardKey::verifies(const QByteArray& encryptedVerifier, const QByteArray& encryptedHash) const {
    Rc4 rc4(blockKey(0));
    // The hash is decrypted with key stream bytes 16 to 31, after the verifier, matching the order
    // in which filePassData encrypts them.
    const QByteArray verifier = rc4.apply(encryptedVerifier);
    const QByteArray hash = rc4.apply(encryptedHash);
    return md5(verifier) == hash;
}

std::unique_ptr<Rc4StandardKey> Rc4StandardKey::generate(const QString& password) {
    auto key = std::make_unique<Rc4StandardKey>(password, randomBytes(16));
    key->verifier_ = randomBytes(16);
    return key;
}

std::unique_ptr<EncryptionKey> Rc4StandardKey::fromFilePass(const QByteArray& rest, const QString& password) {
    ByteReader in(rest, "the encryption record");
    const QByteArray salt = in.bytes(16);
    const QByteArray verifier = in.bytes(16);
    const QByteArray hash = in.bytes(16);
    auto key = std::make_unique<Rc4StandardKey>(password, salt);
    if (!key->verifies(verifier, hash)) return nullptr;
    return key;
}

QByteArray Rc4StandardKey::filePassData() const {
    Rc4 rc4(blockKey(0));
    ByteWriter w;
    w.u16(1);  // RC4
    w.u16(1);
    w.u16(1);  // version 1.1: standard RC4
    w.bytes(salt_);
    w.bytes(rc4.apply(verifier_));
    w.bytes(rc4.apply(md5(verifier_)));
    return w.take();
}

} // namespace sheet::biff
