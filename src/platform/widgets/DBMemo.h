#pragma once

#include "platform/widgets/FieldLink.h"

#include <QPlainTextEdit>

namespace db {
class DataSource;
}

namespace widgets {

class ControlEvents;

// A multi-line text, bound to a text field or not. Bound, typing puts the
// query into edit state (refused when the field cannot change); the text
// is stored when the memo is left or the query posts or leaves the record.
// Tab and Shift+Tab move the focus on, as on any control of a form; a tab
// character is not typed.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    ~DBMemo() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.dataField(); }

    QString text() const { return toPlainText(); }
    // Sets the text and, when bound, stores it at once.
    void setText(const QString& text);
    void commit();

    ControlEvents* events() const { return events_; }

private:
    void refresh();
    void onTextChanged();
    void show(const QString& text);

    ControlEvents* events_;
    FieldLink link_;
    bool modified_ = false;
    bool showing_ = false;
};

} // namespace widgets
