/*
 * Turns a variant into a number: numeric variants directly, strings through dataFileFloat, and
 * anything else into nothing.
 */
#include "chapters/VariantNumber.h"

#include "platform/db/FieldType.h"
#include "platform/format/NumberText.h"

std::optional<double> VariantNumber(const QVariant& value)
{
    if (db::isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return format::dataFileFloat(value.toString());
    return std::nullopt;
}
