#pragma once

#include "platform/widgets/FieldLink.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;

namespace db {
class DataSource;
class Field;
} // namespace db

namespace widgets {

class ControlEvents;
class EditButtons;

// A one-line edit of a value, bound to a field or not: the common part of
// DBEdit, DBNumberEdit and DBDateEdit.
//
// Bound, the control shows its field and follows it. Typing puts the query
// into edit state (refused, and the text put back, when the field cannot
// change); the typed value is stored when the control is left, on Enter, or
// when the query posts or leaves the record. A text that is not a value is
// refused: the text returns to the stored value and nothing is stored. A
// value out of the control's limits (refusalOf) is refused too, but its text
// stays, marked, until it is corrected or Escape drops it (or the field
// moves to another record or value); the user is told why once per typed
// text, by the refusal notifier, after the event that refused it (and, when
// a modal window other than the control's own is open, once it is gone,
// never over it), and the focus then returns to the text. Escape puts the
// stored value back.
// Unbound, the control keeps its value itself by the same rules.
//
// Subclasses give the text of a value and read a value from a text.
class EditControl : public QWidget {
    Q_OBJECT
public:
    ~EditControl() override;
    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.dataField(); }
    db::Field* field() const { return link_.field(); }

    // The value shown; while a text is being typed, the value it reads as
    // (null when empty or not a value).
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // Sets the value as if it had been typed and stored at once: through the
    // field when bound (the query enters edit state), passing the same
    // checks of kind. A bound control whose field cannot change shows the
    // value until the field is shown again. The control's limits are the
    // caller's to keep (refusalOf): code may set a value and bring it back
    // itself.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    // Why a value may not be stored (out of range, for example), in the
    // user's words; empty when it may.
    virtual QString refusalOf(const QVariant&) const { return QString(); }

    // Who tells the user why a typed value was refused (control, text). The
    // default shows a modal warning box captioned with the application's
    // display name; null restores it.
    using RefusalNotifier = std::function<void(QWidget*, const QString&)>;
    static void setRefusalNotifier(RefusalNotifier notifier);

    QString text() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setAlignment(Qt::Alignment alignment);

    // Stores a typed value now, as leaving the control does. False when the
    // text was refused.
    bool commit();
    bool isModified() const { return modified_; }

    QLineEdit* lineEdit() const { return edit_; }
    EditButtons* editButtons() const { return buttons_; }
    ControlEvents* events() const { return events_; }

signals:
    // The shown value changed: typed, set by code, or through the field.
    void changed();
    // A value is about to be stored (typed, chosen or stepped); a handler
    // may replace it.
    void updateData(QVariant& value);

protected:
    explicit EditControl(QWidget* parent);

    // The text of a value: for editing (focused) or for display.
    virtual QString textOf(const QVariant& value, bool forEditing) const = 0;
    // The value a text reads as (null for no value); nothing when the text
    // is not a value.
    virtual std::optional<QVariant> parse(const QString& text) const = 0;

    // Puts a value into the edit as if typed (a calculator result, a step).
    // False when the field cannot change.
    bool typeValue(const QVariant& value);
    // Shows the field again (bound) or the control's own value, dropping a
    // typed text.
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool beginTyping();
    void onTextEdited();
    void typed();
    void store(const QVariant& value);
    void showText(const QString& text);
    // Raises changed() when the value differs from the last one told.
    void announce();
    // Keeps and marks a typed text that was refused, and has the user told.
    void refuse(const QString& why);
    void tellRefusal();
    void dropRefusal();

    // A typed text that was refused, and where: it stays while its field
    // stands on the same record with the same stored value.
    struct Refusal {
        QString text;
        QString why;
        FieldLink::Place place;
        QVariant stored;
        bool told = false;
    };

    QLineEdit* edit_;
    EditButtons* buttons_;
    ControlEvents* events_;
    FieldLink link_;
    QVariant announced_; // the value last told by changed()
    bool modified_ = false;
    std::optional<Refusal> refusal_;
    QAction* refusalMark_ = nullptr; // created with the first refusal
    bool tellingQueued_ = false;
};

} // namespace widgets
