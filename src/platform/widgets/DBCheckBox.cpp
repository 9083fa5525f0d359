/*
 * Binds a check box to a field through FieldLink: the link calls refresh() to show the field, and
 * each toggle writes the new state back and raises checkClick(). A user click asks the link to
 * start an edit in nextCheckState() before the box changes.
 */
#include "platform/widgets/DBCheckBox.h"

#include "platform/widgets/ControlEvents.h"

#include <QScopedValueRollback>

namespace widgets {

DBCheckBox::DBCheckBox(QWidget* parent)
    : DBCheckBox(QString(), parent)
{
}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
    , events_(new ControlEvents(this))
    , link_([this] { refresh(); }, [] {})
{
    events_->watch(this);
    connect(this, &QCheckBox::toggled, this, &DBCheckBox::onToggled);
}

void DBCheckBox::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
}

void DBCheckBox::setDataField(const QString& name)
{
    link_.setDataField(name);
}

void DBCheckBox::refresh()
{
    if (!link_.isBound() || !link_.reload())
        return;
    // Marks the toggle that setChecked may raise as shown, not chosen, so onToggled skips the
    // store but still raises checkClick().
    const QScopedValueRollback<bool> guard(refreshing_, true);
    setChecked(link_.value().toBool());
}

void DBCheckBox::nextCheckState()
{
    // The edit starts before the box changes, as a record's edit must.
    if (link_.isBound() && !link_.edit())
        return;
    QCheckBox::nextCheckState();
}

void DBCheckBox::onToggled(bool checked)
{
    if (!refreshing_ && link_.isBound())
        link_.store(checked);
    emit checkClick();
}

} // namespace widgets
