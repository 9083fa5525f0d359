#include "platform/sheet/numfmt/NumberFormat.h"

#include "platform/format/NumberText.h"

namespace sheet {

struct NumberFormat::Parsed {
};

NumberFormat::NumberFormat(const QString& code)
    : code_(code)
{
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;

bool NumberFormat::isGeneral() const
{
    return code_.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

bool NumberFormat::isDateTime() const
{
    return false;
}

QString NumberFormat::format(const Value& value, bool date1904) const
{
    switch (value.type()) {
    case ValueType::Number:
        return formatNumber(value.number(), date1904);
    case ValueType::Text:
        return value.text();
    case ValueType::Boolean:
        return value.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Error:
        return errorText(value.error());
    case ValueType::Empty:
        return {};
    }
    return {};
}

QString NumberFormat::formatNumber(double value, bool) const
{
    return format::floatToStr(value);
}

double NumberFormat::roundAsDisplayed(double value) const
{
    return value;
}

} // namespace sheet
