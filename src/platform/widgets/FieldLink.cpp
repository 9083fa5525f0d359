/*
 * Ties a control to one named field. field() looks the name up in the active query on each call
 * instead of keeping a pointer. store writes through it while writing_ is set, so the field's own
 * change notice, coming back as refresh_ and then reload, is ignored. Unbound, or when edit fails,
 * value_ just holds what was stored.
 */
#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QScopedValueRollback>

namespace widgets {

FieldLink::FieldLink(std::function<void()> refresh, std::function<void()> write)
    : refresh_(std::move(refresh))
    , write_(std::move(write))
{
}

void FieldLink::setDataField(const QString& name)
{
    fieldName_ = name;
    if (refresh_)
        refresh_();
}

db::Field* FieldLink::field() const
{
    db::Query* q = query();
    if (!q || !q->isActive() || fieldName_.isEmpty())
        return nullptr;
    return q->findField(fieldName_);
}

bool FieldLink::canModify() const
{
    const db::Field* f = field();
    return f && !f->isReadOnly() && f->query().canModify();
}

FieldLink::Place FieldLink::place() const
{
    const db::Query* q = query();
    if (!q || !q->isActive())
        return {};
    return {q, q->openCount(), q->recNo()};
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    db::Query& q = field()->query();
    q.edit();
    return q.isEditing();
}

bool FieldLink::reload()
{
    if (writing_)
        return false;
    if (isBound()) {
        const db::Field* f = field();
        value_ = f ? f->value() : QVariant();
    }
    return true;
}

void FieldLink::store(const QVariant& value)
{
    if (!isBound() || !edit()) {
        value_ = value;
        return;
    }
    db::Field* f = field();
    {
        // The guard resets writing_ even when setValue throws, so a refused value does not block
        // later reloads.
        const QScopedValueRollback<bool> guard(writing_, true);
        f->setValue(value);
    }
    value_ = f->value();
}

void FieldLink::recordChanged(db::Field* changed)
{
    // A null field means the whole record changed.
    if (refresh_ && (!changed || changed == field()))
        refresh_();
}

void FieldLink::updateData()
{
    if (write_)
        write_();
}

} // namespace widgets
