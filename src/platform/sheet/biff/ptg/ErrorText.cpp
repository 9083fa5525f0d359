/*
 * Maps the seven error codes to their texts and back, through one shared table.
 */
#include "platform/sheet/biff/ptg/Ptg.h"

namespace sheet::biff {
namespace {

struct ErrorName {
    uint8_t code;
    const char* text;
};
constexpr ErrorName kErrors[] = {
    {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
    {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"},
};

} // namespace

QString errorText(uint8_t code) {
    for (const ErrorName& e : kErrors)
        if (e.code == code) return QString::fromLatin1(e.text);
    // Unknown codes give an empty string; errorCode matches case-insensitively and gives -1 for
    // unknown text.
    return {};
}

int errorCode(const QString& text) {
    for (const ErrorName& e : kErrors)
        if (text.compare(QLatin1String(e.text), Qt::CaseInsensitive) == 0) return e.code;
    return -1;
}

} // namespace sheet::biff
