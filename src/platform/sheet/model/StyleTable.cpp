/*
 * Maps each style index to a number format, with General for any index never set; styleForFormat
 * reuses or appends a user style by its format code.
 */
#include "platform/sheet/model/StyleTable.h"

namespace sheet {

namespace {

// "General" parsed once for the process; formats share their parsed form.
const NumberFormat& generalFormat()
{
    static const NumberFormat general;
    return general;
}

} // namespace

StyleTable::StyleTable()
    : general_(generalFormat())
{
}

void StyleTable::clear()
{
    formats_.clear();
}

void StyleTable::setFormatCode(std::uint16_t xf, const QString& code)
{
    setFormat(xf, NumberFormat(code));
}

void StyleTable::setFormat(std::uint16_t xf, const NumberFormat& format)
{
    // Growth pads the skipped indices with General: setting index 20 on a 16-slot table leaves
    // slots 16 to 19 as General.
    if (xf >= formats_.size())
        formats_.resize(static_cast<std::size_t>(xf) + 1, general_);
    formats_[xf] = format;
}

QString StyleTable::formatCode(std::uint16_t xf) const
{
    return format(xf).code();
}

std::uint16_t StyleTable::styleForFormat(const QString& code)
{
    for (std::size_t i = firstUserStyle(); i < formats_.size(); ++i)
        if (formats_[i].code() == code)
            return static_cast<std::uint16_t>(i);
    // On an empty table this gives 16, and slots 0 to 15 are padded with General.
    const std::size_t index = std::max<std::size_t>(formats_.size(), firstUserStyle());
    setFormatCode(static_cast<std::uint16_t>(index), code);
    return static_cast<std::uint16_t>(index);
}

} // namespace sheet
