#pragma once

#include <QTextOption>

namespace sheet::look {

// How the text of a wrapped cell breaks into lines: between words, and inside
// a word too long for the cell's width, as spreadsheets break it. The one
// rule by which a row's height is measured and its text painted, so that a
// row fitted to a text shows all of it.
inline QTextOption wrappedTextOption(Qt::Alignment alignment = {})
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace sheet::look
