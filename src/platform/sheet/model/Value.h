#pragma once

#include "platform/sheet/model/ErrorCode.h"

#include <QString>

namespace sheet {

enum class ValueType : std::uint8_t { Empty, Number, Text, Boolean, Error };

// The value of a cell or of an evaluation step: empty, a number, a text, a
// boolean or an error. A small tagged value; a number, boolean or error
// never allocates, a text shares its QString data.
class Value {
public:
    Value() {} // empty; user-provided, so that clang accepts a default-initialized const Value
    Value(const Value& other)
        : type_(other.type_)
        , number_(other.number_)
        , text_(other.text_)
    {
    }
    Value(Value&& other) noexcept
        : type_(other.type_)
        , number_(other.number_)
        , text_(std::move(other.text_))
    {
    }
    // Touches the text only when one side holds one: copying numbers is the
    // evaluator's most frequent step.
    Value& operator=(const Value& other)
    {
        if (type_ == ValueType::Text || other.type_ == ValueType::Text)
            text_ = other.text_;
        type_ = other.type_;
        number_ = other.number_;
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (type_ == ValueType::Text || other.type_ == ValueType::Text)
            text_.swap(other.text_);
        type_ = other.type_;
        number_ = other.number_;
        return *this;
    }

    static Value fromNumber(double number);
    static Value fromText(QString text);
    static Value fromBoolean(bool boolean);
    static Value fromError(ErrorCode error);

    ValueType type() const { return type_; }
    bool isEmpty() const { return type_ == ValueType::Empty; }
    bool isNumber() const { return type_ == ValueType::Number; }
    bool isText() const { return type_ == ValueType::Text; }
    bool isBoolean() const { return type_ == ValueType::Boolean; }
    bool isError() const { return type_ == ValueType::Error; }

    // Each accessor requires the matching type; otherwise it gives 0, an
    // empty text, false or #VALUE!.
    double number() const { return type_ == ValueType::Number ? number_ : 0.0; }
    const QString& text() const { return text_; }
    bool boolean() const { return type_ == ValueType::Boolean && number_ != 0.0; }
    ErrorCode error() const
    {
        return type_ == ValueType::Error ? static_cast<ErrorCode>(static_cast<int>(number_)) : ErrorCode::Value;
    }

    // Turns the value into a number in place (cheaper than assigning a new
    // Value on the evaluator's hot path).
    void assignNumber(double number)
    {
        if (type_ == ValueType::Text)
            text_ = QString();
        type_ = ValueType::Number;
        number_ = number;
    }

    // Same type and same content; texts compared exactly, numbers by ==.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // For test messages: 1.5, "abc", TRUE, #N/A, <empty>.
    QString debugText() const;

private:
    ValueType type_ = ValueType::Empty;
    // The number, or a boolean as 0/1, or an error's code: one plain field
    // that copies whatever the kind. text_ is null unless the value is a text.
    double number_ = 0.0;
    QString text_;
};

} // namespace sheet
