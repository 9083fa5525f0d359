/*
 * Picks the separators for a notation. Invariant gets fixed ones; Local takes the current decimal
 * separator and chooses the argument and array-row separators so that none collide.
 */
#include "platform/sheet/formula/Notation.h"

#include "platform/format/FormatSettings.h"

namespace sheet::formula {

Separators Separators::of(Notation notation)
{
    if (notation == Notation::Invariant)
        return {u'.', u',', u',', u';'};
    const QChar decimal = format::settings().decimalSeparator;
    const QChar argument = decimal == u',' ? QChar(u';') : QChar(u',');
    const QChar arrayRow = argument == u';' ? QChar(u'|') : QChar(u';');
    return {decimal, argument, argument, arrayRow};
}

} // namespace sheet::formula
