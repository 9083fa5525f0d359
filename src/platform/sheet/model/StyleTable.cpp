#include "platform/sheet/model/StyleTable.h"

namespace sheet {

StyleTable::StyleTable() = default;

void StyleTable::clear()
{
    formats_.clear();
}

void StyleTable::setFormatCode(std::uint16_t xf, const QString& code)
{
    if (xf >= formats_.size())
        formats_.resize(static_cast<std::size_t>(xf) + 1);
    formats_[xf] = NumberFormat(code);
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
    const std::size_t index = std::max<std::size_t>(formats_.size(), firstUserStyle());
    setFormatCode(static_cast<std::uint16_t>(index), code);
    return static_cast<std::uint16_t>(index);
}

} // namespace sheet
