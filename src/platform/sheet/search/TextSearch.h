#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <QString>

#include <optional>

namespace sheet {

class Sheet;

// Finds a text in the cells of a sheet, hit after hit: through the used area
// row by row, in each row column by column, in each cell's text (what
// Sheet::text shows, a formula's result included), each search continuing
// after the previous hit. The letters a to z match without regard to case;
// every other character, Cyrillic included, must match exactly.
//
// The search may run while cells change: it goes on from the cell after the
// last hit, and reads each cell's text when it reaches it. The sheet must
// outlive the search.
class TextSearch {
public:
    TextSearch(const Sheet& sheet, QString key);

    // The next cell whose text contains the key; nothing when there is none
    // (and on every later call). An empty key finds nothing.
    std::optional<CellAddress> next();

    // Whether `text` contains `key` under the rule above.
    static bool contains(const QString& text, const QString& key);

private:
    const Sheet& sheet_;
    QString key_;
    std::optional<CellAddress> last_;
    bool done_ = false;
};

} // namespace sheet
