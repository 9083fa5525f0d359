#include "platform/widgets/DBMemo.h"

#include "platform/db/FieldType.h"
#include "platform/widgets/ControlEvents.h"

#include <QScopedValueRollback>

namespace widgets {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , events_(new ControlEvents(this))
    , link_([this] { refresh(); }, [this] { commit(); })
{
    setTabChangesFocus(true);
    events_->watch(this);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
    connect(events_, &ControlEvents::exited, this, &DBMemo::commit);
}

DBMemo::~DBMemo()
{
    // Its parts going away (the focus leaving the editor) reach no handler
    // of this half-destroyed control.
    events_->disconnect(this);
}

void DBMemo::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
}

void DBMemo::setDataField(const QString& name)
{
    link_.setDataField(name);
}

void DBMemo::show(const QString& text)
{
    const QScopedValueRollback<bool> guard(showing_, true);
    if (toPlainText() != text)
        setPlainText(text);
}

void DBMemo::refresh()
{
    if (!link_.isBound() || !link_.reload())
        return;
    modified_ = false;
    show(db::toText(link_.value()));
}

void DBMemo::onTextChanged()
{
    if (showing_ || modified_ || !link_.isBound())
        return;
    const QString typed = toPlainText();
    if (!link_.edit()) {
        refresh(); // the field cannot change: the typing is undone
        return;
    }
    show(typed); // starting the edit may have shown the field again
    modified_ = true;
}

void DBMemo::commit()
{
    if (!modified_)
        return;
    modified_ = false;
    link_.store(toPlainText());
}

void DBMemo::setText(const QString& text)
{
    show(text);
    modified_ = false;
    if (link_.isBound())
        link_.store(text);
}

} // namespace widgets
