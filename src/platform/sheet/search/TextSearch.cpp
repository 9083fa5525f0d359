#include "platform/sheet/search/TextSearch.h"

#include "platform/sheet/model/Sheet.h"

namespace sheet {

TextSearch::TextSearch(const Sheet& sheet, QString key)
    : sheet_(sheet)
    , key_(std::move(key))
{
}

std::optional<CellAddress> TextSearch::next()
{
    return std::nullopt;
}

bool TextSearch::contains(const QString&, const QString&)
{
    return false;
}

} // namespace sheet
