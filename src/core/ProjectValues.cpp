/*
 * Checks a project query's values before use. For each numeric, flag or date column it looks up
 * the range the estimate needs from the query and field name. It then tests every record's
 * non-null value for kind, finiteness and range, and stops at the first bad one.
 */
#include "core/ProjectValues.h"

#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Query.h"
#include "platform/format/VisibleText.h"

#include <cmath>
#include <optional>

namespace {

// The ranges of the numbers the estimate is calculated from.
std::optional<ValueRange> rangeOf(const QString& query, const QString& field)
{
    // Quantity fields are FieldVal1 to FieldVal9, and the digits after the prefix pick the
    // chapter: FieldVal4 gives 0 to 999999. A suffix that is not a number from 1 to 9 falls back
    // to 0 to kMaxQuantity.
    const QString quantity = QStringLiteral("FieldVal");
    if (query == quantity && field.startsWith(quantity)) {
        bool isChapter = false;
        const int chapter = field.mid(quantity.size()).toInt(&isChapter);
        return isChapter && chapter >= 1 && chapter <= 9 ? QuantityRange(chapter) : ValueRange{0, kMaxQuantity};
    }
    // Apart from the quantities, only the project record P has ranged fields; other queries are
    // checked for kind and finiteness only.
    if (query != QStringLiteral("P"))
        return std::nullopt;
    if (field == QStringLiteral("НДС"))
        return kVatRateRange;
    if (field == QStringLiteral("Договорный коэфф") || field == QStringLiteral("Действ коэфф инфляции"))
        return kCoefficientRange;
    return std::nullopt;
}

// A flag must hold a real bool, and a date may be a date-time or a number; every other checked
// kind must be a number.
bool ofItsKind(db::FieldType type, const QVariant& value)
{
    // A stored value that does not convert to its column's kind is given as stored.
    switch (type) {
    case db::FieldType::Boolean:
        return value.typeId() == QMetaType::Bool;
    case db::FieldType::DateTime:
        return value.typeId() == QMetaType::QDateTime || db::isNumber(value);
    default:
        return db::isNumber(value);
    }
}

} // namespace

ValueRange QuantityRange(int chapter)
{
    switch (chapter) {
    case 4:
        return {0, 999999};
    case 6:
        return {0, 4};
    default:
        return {0, kMaxQuantity};
    }
}

QString ProjectValueFault(db::Query& query)
{
    for (int f = 0; f < query.fieldCount(); ++f) {
        const db::Field& field = query.field(f);
        const db::FieldType type = field.type();
        // Text and other column kinds are not looked at.
        if (type != db::FieldType::Float && type != db::FieldType::Integer && type != db::FieldType::Boolean
            && type != db::FieldType::DateTime)
            continue;
        const std::optional<ValueRange> range = rangeOf(query.name(), field.name());
        for (int r = 1; r <= query.recordCount(); ++r) {
            const QVariant value = field.valueAt(r);
            if (value.isNull())
                continue;
            // A flag or date-time that passed the kind test skips the range test. A number must be
            // finite and, where its field has a range, inside it, so a NaN quantity or an НДС of
            // 150 is refused.
            const bool usable = ofItsKind(type, value)
                && (!db::isNumber(value)
                    || (std::isfinite(value.toDouble()) && (!range || range->contains(value.toDouble()))));
            if (!usable)
                return QStringLiteral("недопустимое значение «%1» в поле «%2»")
                    .arg(format::visibleText(db::toText(value)), field.name());
        }
    }
    // Empty means every value passed.
    return QString();
}
