/*
 * Gives EditControl a plain text form: values show as their text, and typed text is taken
 * unchanged.
 */
#include "platform/widgets/DBEdit.h"

#include "platform/db/FieldType.h"

namespace widgets {

DBEdit::DBEdit(QWidget* parent)
    : EditControl(parent)
{
}

QString DBEdit::textOf(const QVariant& value, bool) const
{
    return db::toText(value);
}

std::optional<QVariant> DBEdit::parse(const QString& text) const
{
    return QVariant(text);
}

} // namespace widgets
