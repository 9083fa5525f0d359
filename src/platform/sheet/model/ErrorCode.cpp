/*
 * Maps the seven spreadsheet errors to their texts and back by a linear scan of one table, and
 * checks a file's raw code against the same table.
 */
#include "platform/sheet/model/ErrorCode.h"

#include <array>

namespace sheet {

namespace {

struct ErrorName {
    ErrorCode code;
    const char16_t* text;
};

constexpr std::array<ErrorName, 7> kErrors{{
    {ErrorCode::Null, u"#NULL!"},
    {ErrorCode::Div0, u"#DIV/0!"},
    {ErrorCode::Value, u"#VALUE!"},
    {ErrorCode::Ref, u"#REF!"},
    {ErrorCode::Name, u"#NAME?"},
    {ErrorCode::Num, u"#NUM!"},
    {ErrorCode::NA, u"#N/A"},
}};

} // namespace

QString errorText(ErrorCode code)
{
    for (const ErrorName& e : kErrors)
        if (e.code == code)
            return QString::fromUtf16(e.text);
    // A code not found in the table reads as "#VALUE!" rather than empty text.
    return QStringLiteral("#VALUE!");
}

std::optional<ErrorCode> errorFromText(QStringView text)
{
    for (const ErrorName& e : kErrors)
        if (text.compare(QStringView(e.text), Qt::CaseInsensitive) == 0)
            return e.code;
    return std::nullopt;
}

std::optional<ErrorCode> errorFromCode(std::uint8_t code)
{
    for (const ErrorName& e : kErrors)
        if (static_cast<std::uint8_t>(e.code) == code)
            return e.code;
    return std::nullopt;
}

} // namespace sheet
