#pragma once

#include "platform/sheet/biff/crypto/EncryptionKey.h"

namespace sheet::biff {

// The RC4 CryptoAPI scheme (what later Excel versions write by default):
// SHA-1 over salt and password, key length from the header (40 to 128 bits).
class Rc4CryptoApiKey : public EncryptionKey {
public:
    Rc4CryptoApiKey(const QString& password, const QByteArray& salt, int keyBits);

    bool verifies(const QByteArray& encryptedVerifier, const QByteArray& encryptedHash) const;

    static std::unique_ptr<Rc4CryptoApiKey> generate(const QString& password, int keyBits = 128);

    // The body after the encryption type and version: flags, header, verifier.
    static std::unique_ptr<EncryptionKey> fromFilePass(const QByteArray& rest, uint16_t major, const QString& password);

    QByteArray blockKey(uint32_t block) const override;
    QByteArray filePassData() const override;

private:
    QByteArray salt_;
    QByteArray baseHash_;  // SHA-1 of salt + password
    int keyBits_;
    QByteArray verifier_;
};

} // namespace sheet::biff
