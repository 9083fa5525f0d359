#include "core/ProjectValues.h"

#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Query.h"
#include "platform/format/VisibleText.h"

#include <cmath>
#include <optional>

namespace {

struct Range {
    double least;
    double most;
};

// The ranges of the numbers the estimate is calculated from.
std::optional<Range> rangeOf(const QString& query, const QString& field)
{
    if (query == QStringLiteral("FieldVal") && field.startsWith(QStringLiteral("FieldVal")))
        return Range{0, kMaxQuantity};
    if (query != QStringLiteral("P"))
        return std::nullopt;
    if (field == QStringLiteral("НДС"))
        return Range{0, 100};
    if (field == QStringLiteral("Договорный коэфф") || field == QStringLiteral("Действ коэфф инфляции"))
        return Range{0, 1000};
    return std::nullopt;
}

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

QString ProjectValueFault(db::Query& query)
{
    for (int f = 0; f < query.fieldCount(); ++f) {
        const db::Field& field = query.field(f);
        const db::FieldType type = field.type();
        if (type != db::FieldType::Float && type != db::FieldType::Integer && type != db::FieldType::Boolean
            && type != db::FieldType::DateTime)
            continue;
        const std::optional<Range> range = rangeOf(query.name(), field.name());
        for (int r = 1; r <= query.recordCount(); ++r) {
            const QVariant value = field.valueAt(r);
            if (value.isNull())
                continue;
            const bool usable = ofItsKind(type, value)
                && (!db::isNumber(value)
                    || (std::isfinite(value.toDouble())
                        && (!range || (value.toDouble() >= range->least && value.toDouble() <= range->most))));
            if (!usable)
                return QStringLiteral("недопустимое значение «%1» в поле «%2»")
                    .arg(format::visibleText(db::toText(value)), field.name());
        }
    }
    return QString();
}
