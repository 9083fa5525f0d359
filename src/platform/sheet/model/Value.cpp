/*
 * Builds Values of each kind, then compares and prints them; booleans and errors keep their
 * payload in the numeric field, so one double comparison serves three kinds.
 */
#include "platform/sheet/model/Value.h"

#include <utility>

namespace sheet {

Value Value::fromNumber(double number)
{
    Value v;
    v.type_ = ValueType::Number;
    v.number_ = number;
    return v;
}

Value Value::fromText(QString text)
{
    Value v;
    v.type_ = ValueType::Text;
    v.text_ = std::move(text);
    return v;
}

Value Value::fromBoolean(bool boolean)
{
    Value v;
    v.type_ = ValueType::Boolean;
    // The 1/0 lets operator== compare booleans the way it compares numbers.
    v.number_ = boolean ? 1.0 : 0.0;
    return v;
}

Value Value::fromError(ErrorCode error)
{
    Value v;
    v.type_ = ValueType::Error;
    v.number_ = static_cast<int>(error);
    return v;
}

bool Value::operator==(const Value& other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case ValueType::Empty:
        return true;
    case ValueType::Number:
    case ValueType::Boolean:
    case ValueType::Error:
        // Plain double ==: a NaN number never equals itself, and 0 equals -0.
        return number_ == other.number_;
    case ValueType::Text:
        return text_ == other.text_;
    }
    // Reached only for a type_ outside the enumerators.
    return false;
}

QString Value::debugText() const
{
    switch (type_) {
    case ValueType::Empty:
        return QStringLiteral("<empty>");
    case ValueType::Number:
        // 17 significant digits, so two different doubles never print the same.
        return QString::number(number_, 'g', 17);
    case ValueType::Text:
        return QLatin1Char('"') + text_ + QLatin1Char('"');
    case ValueType::Boolean:
        return boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Error:
        return errorText(error());
    }
    return {};
}

} // namespace sheet
