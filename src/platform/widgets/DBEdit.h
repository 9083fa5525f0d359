#pragma once

#include "platform/widgets/EditControl.h"

namespace widgets {

// A text edit, bound to a field or not (see EditControl). A field of another
// kind shows and takes its text form (process-wide formats).
class DBEdit : public EditControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setText(const QString& text) { setValue(text); }

protected:
    QString textOf(const QVariant& value, bool forEditing) const override;
    std::optional<QVariant> parse(const QString& text) const override;
};

} // namespace widgets
