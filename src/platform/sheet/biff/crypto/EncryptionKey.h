#pragma once

#include "platform/sheet/biff/BiffError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace sheet::biff {

// The password-derived key of an RC4-encrypted workbook. The workbook stream
// is encrypted in blocks of 1024 bytes, each with its own RC4 key.
class EncryptionKey {
public:
    static constexpr qsizetype kBlockSize = 1024;

    virtual ~EncryptionKey() = default;
    virtual QByteArray blockKey(uint32_t block) const = 0;
    // The FILEPASS record body that announces this key (for writing).
    virtual QByteArray filePassData() const = 0;
};

// Reads the FILEPASS record body and derives the key from the password.
// Throws BiffError: WrongPassword when the password does not verify,
// Unsupported for the XOR obfuscation or an unknown scheme, Damaged when short.
std::unique_ptr<EncryptionKey> keyFromFilePass(const QByteArray& filePass, const QString& password);

// The password Excel uses for workbooks encrypted without one of the user's.
inline QString defaultExcelPassword() { return QStringLiteral("VelvetSweatshop"); }

// UTF-16LE bytes of a password, as hashed by both RC4 schemes.
QByteArray passwordBytes(const QString& password);

// Bytes from the system's random source (salts and verifiers).
QByteArray randomBytes(int n);

} // namespace sheet::biff
