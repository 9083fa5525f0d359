#pragma once

#include "platform/widgets/EditControl.h"

#include <QDate>

namespace widgets {

// A date edit that may be empty, bound to a date field or not (see
// EditControl). Shows the short date form of the process-wide settings and
// reads a typed date in its order; an empty text is no date (null), an
// impossible date is refused.
class DBDateEdit : public EditControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when empty.
    QDate date() const;
    void setDate(const QDate& date) { setValue(date.isValid() ? QVariant(date) : QVariant()); }

protected:
    QString textOf(const QVariant& value, bool forEditing) const override;
    std::optional<QVariant> parse(const QString& text) const override;
};

} // namespace widgets
