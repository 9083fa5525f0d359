#pragma once

#include "platform/sheet/biff/stream/ByteWriter.h"

#include <QByteArray>
#include <QString>

namespace sheet::biff {

// The data of a FONT record for Arial of the given size in points, normal or
// bold, automatic colour, no other attributes.
inline QByteArray arialFontData(int points, bool bold) {
    ByteWriter w;
    w.u16(uint16_t(points * 20));  // twips
    w.u16(0);                      // no attributes
    w.u16(0x7FFF);                 // automatic colour
    w.u16(bold ? 700 : 400);       // weight
    w.u16(0);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.shortString(QStringLiteral("Arial"));
    return w.take();
}

} // namespace sheet::biff
