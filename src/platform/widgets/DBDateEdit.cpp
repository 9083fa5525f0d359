/*
 * Gives EditControl a date form: values show as short dates, and typed text is read back into a
 * QDate. The validator allows only digits, dots, slashes, dashes and spaces, at most ten
 * characters.
 */
#include "platform/widgets/DBDateEdit.h"

#include "platform/db/FieldType.h"
#include "platform/format/DateText.h"

#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace widgets {

DBDateEdit::DBDateEdit(QWidget* parent)
    : EditControl(parent)
{
    lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./\\- ]{0,10}")), this));
}

QDate DBDateEdit::date() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // A null value, or a value of any other type, gives an invalid date.
    return QDate();
}

QString DBDateEdit::textOf(const QVariant& value, bool) const
{
    if (value.typeId() == QMetaType::QDate)
        return format::dateToStr(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return format::dateToStr(value.toDateTime().date());
    // A value that is neither a date nor a date-time shows as its plain text.
    return db::toText(value);
}

std::optional<QVariant> DBDateEdit::parse(const QString& text) const
{
    // An empty or all-space text is a valid null; text that is no date returns nullopt, the
    // refusal.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (const std::optional<QDate> d = format::strToDate(text))
        return QVariant(*d);
    return std::nullopt;
}

} // namespace widgets
