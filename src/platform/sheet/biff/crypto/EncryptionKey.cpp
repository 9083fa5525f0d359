/*
 * Chooses and builds the decryption key of an encrypted workbook from the contents of its FILEPASS
 * record and a password. The record's type and version select either the standard RC4 key or the
 * CryptoAPI RC4 key. A key that cannot be made from the password is reported as a wrong password.
 * The helpers give the password as UTF-16LE bytes and produce random bytes from the system
 * generator.
 */
#include "platform/sheet/biff/crypto/EncryptionKey.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/crypto/Rc4CryptoApiKey.h"
#include "platform/sheet/biff/crypto/Rc4StandardKey.h"
#include "platform/sheet/biff/stream/ByteReader.h"

#include <QRandomGenerator>

namespace sheet::biff {

// Each UTF-16 unit is written low byte first, so "ab" becomes 61 00 62 00.
QByteArray passwordBytes(const QString& password) {
    QByteArray out;
    out.reserve(password.size() * 2);
    for (QChar c : password) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray randomBytes(int n) {
    QByteArray out(n, '\0');
    for (char& c : out) c = char(QRandomGenerator::system()->bounded(256));
    return out;
}

std::unique_ptr<EncryptionKey> keyFromFilePass(const QByteArray& filePass, const QString& password) {
    ByteReader in(filePass, "the encryption record");
    const uint16_t type = in.u16();
    if (type == 0)
        throw BiffError(BiffError::Kind::Unsupported,
                        QStringLiteral("The workbook uses the old XOR password obfuscation, which is not supported."));
    if (type != 1)
        throw BiffError(BiffError::Kind::Unsupported, QStringLiteral("The workbook uses an unknown encryption (%1).").arg(type));
    const uint16_t major = in.u16();
    const uint16_t minor = in.u16();
    const QByteArray rest = in.rest();
    std::unique_ptr<EncryptionKey> key;
    if (major == 1 && minor == 1)
        key = Rc4StandardKey::fromFilePass(rest, password);
    else if (major >= 2 && major <= 4 && minor == 2)
        key = Rc4CryptoApiKey::fromFilePass(rest, major, password);
    else
        throw BiffError(BiffError::Kind::Unsupported,
                    QStringLiteral("The workbook uses an unknown encryption version (%1.%2).").arg(major).arg(minor));
    // A null key from either builder means the password did not verify. An empty password gets a
    // message asking for one.
    if (!key)
        throw BiffError(BiffError::Kind::WrongPassword,
                        password.isEmpty() ? QStringLiteral("The workbook is protected with a password.")
                                           : QStringLiteral("The password of the workbook is wrong."));
    return key;
}

} // namespace sheet::biff
