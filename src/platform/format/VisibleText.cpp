#include "platform/format/VisibleText.h"

namespace format {

QString visibleText(const QString& text, qsizetype maxLength)
{
    const bool cut = text.size() > maxLength;
    QString shown = cut ? text.left(maxLength) : text;
    for (QChar& c : shown) {
        // The Control Pictures block has one for each C0 character and DEL.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
    }
    return cut ? shown + QChar(0x2026) : shown;
}

} // namespace format
