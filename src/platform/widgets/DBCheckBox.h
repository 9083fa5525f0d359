#pragma once

#include "platform/widgets/FieldLink.h"

#include <QCheckBox>

namespace db {
class DataSource;
}

namespace widgets {

class ControlEvents;

// A check box, bound to a boolean field or not. Checked means true; a null
// field shows unchecked.
//
// Its click event, checkClick(), is raised on every change of its state:
// clicked by the user, set by code (setChecked), or because its field
// changed (another record, a rule setting the field). A user click or a
// setChecked on a bound box first puts the query into edit state, then
// writes the field, then raises checkClick(). The user cannot change a box
// whose field cannot change; a state set by code on such a box stays shown
// until the field is shown again.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.dataField(); }

    // Key and mouse events for handlers (key up, mouse up).
    ControlEvents* events() const { return events_; }

signals:
    void checkClick();

protected:
    void nextCheckState() override;

private:
    void refresh();
    void onToggled(bool checked);

    ControlEvents* events_;
    FieldLink link_;
    bool refreshing_ = false;
};

} // namespace widgets
