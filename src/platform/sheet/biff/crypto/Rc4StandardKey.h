#pragma once

#include "platform/sheet/biff/crypto/EncryptionKey.h"

namespace sheet::biff {

// The "standard" RC4 scheme of Office 97 binary files (what LibreOffice
// writes): MD5 over the password and a 16-byte salt, 128-bit block keys.
class Rc4StandardKey : public EncryptionKey {
public:
    Rc4StandardKey(const QString& password, const QByteArray& salt);

    // True when the verifier and its MD5 hash, as stored encrypted, match this key.
    bool verifies(const QByteArray& encryptedVerifier, const QByteArray& encryptedHash) const;

    // A new key with a random salt and verifier, for writing.
    static std::unique_ptr<Rc4StandardKey> generate(const QString& password);

    // The body after the encryption type and version: salt, verifier, hash.
    static std::unique_ptr<EncryptionKey> fromFilePass(const QByteArray& rest, const QString& password);

    QByteArray blockKey(uint32_t block) const override;
    QByteArray filePassData() const override;

private:
    QByteArray salt_;
    QByteArray truncatedHash_;  // 5 bytes
    QByteArray verifier_;       // set when generated
};

} // namespace sheet::biff
