#pragma once

#include "platform/sheet/biff/crypto/EncryptionKey.h"

#include <QByteArray>

namespace sheet::biff {

// Encrypts or decrypts (the same XOR) a whole workbook stream in place.
//
// The key stream runs with the stream offset and restarts with a new key at
// every 1024-byte block; record headers, the records that are never
// encrypted (BOF, FILEPASS and the few sharing and revision headers) and the
// sheet offset at the start of each BOUNDSHEET stay plain, but the key
// stream still advances over them.
void applyStreamCipher(QByteArray& stream, const EncryptionKey& key);

} // namespace sheet::biff
