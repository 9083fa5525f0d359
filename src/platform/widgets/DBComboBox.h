#pragma once

#include "platform/widgets/FieldLink.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;

namespace db {
class DataSource;
class Field;
} // namespace db

namespace widgets {

class ControlEvents;
class EditButtons;

// A list selector: a combo box with an item list (the texts shown) and a
// parallel key list (the values stored), bound to a field or not. Without
// keys the items are the values.
//
// The field's value shows as the item whose key equals it (numbers compared
// as numbers, keys read with either decimal separator, so the key "1,15"
// shows for 1.15 on any desktop). Limited to the list, a value with no item shows
// the empty text ("Нет"); not limited, the value's own text shows, and any
// text may be typed and is stored as typed.
//
// Choosing an item (click, arrow keys, search by typing) puts the query into
// edit state and stores the item's key at once, after updateData() handlers
// had their say. changed() is raised whenever the shown text changes: by the
// user, by code, through the field, or because the lists changed.
// dropDown() comes before the list opens (a handler may refill it), and
// closeUp() after it closed and a choice in it was stored.
//
// Key handlers (events()->keyDown/keyUp) may replace a key before the box
// handles it; the keys of its edit buttons come before them (EditButtons).
class DBComboBox : public QWidget {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    ~DBComboBox() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.dataField(); }
    db::Field* field() const { return link_.field(); }

    // Replacing a list keeps the stored value and shows its item anew.
    // setLists() replaces both in one step, so that no mismatched pair of
    // lists is ever shown.
    void setItems(const QStringList& items);
    QStringList items() const;
    void setKeys(const QStringList& keys);
    void setLists(const QStringList& items, const QStringList& keys);
    const QStringList& keys() const { return keys_; }
    void setLimitToList(bool limit);
    bool limitToList() const { return limitToList_; }
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

    // The shown item, -1 for none. Setting an item stores its key.
    int itemIndex() const;
    void setItemIndex(int index);
    // The key of the shown item, or the text typed when not limited; null
    // when nothing is shown.
    QVariant value() const;
    // Stores a value (a key or a number) as if chosen.
    void setValue(const QVariant& value);
    QString text() const;
    // Stores a typed text now, as leaving the control does.
    void commit();

    QComboBox* comboBox() const { return combo_; }
    EditButtons* editButtons() const { return buttons_; }
    ControlEvents* events() const { return events_; }

signals:
    void changed();
    void updateData(QVariant& value);
    void dropDown();
    void closeUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString keyOf(int index) const;
    // The value that choosing an item stores: its key, read as a number
    // with either decimal separator when the field is numeric.
    QVariant keyValue(int index) const;
    int indexOfValue(const QVariant& value) const;
    void refresh();
    void show(const QVariant& value);
    // typed: the text was typed, not chosen from the list.
    void choose(const QVariant& value, bool typed);
    void onActivated(int index);
    void onTextEdited();
    // Raises changed() when the shown text differs from the last one told.
    void announce();

    QComboBox* combo_;
    EditButtons* buttons_;
    ControlEvents* events_;
    FieldLink link_;
    QStringList keys_;
    QString emptyText_;
    bool limitToList_ = true;
    QString announced_; // the text last told by changed()
    bool modified_ = false;
};

} // namespace widgets
