#pragma once

#include "platform/widgets/EditControl.h"

#include <QPointer>

namespace widgets {

class CalculatorPopup;
class NumberValidator;

// A number edit, bound to a numeric field or not (see EditControl).
// Unfocused it shows the value by its display format (",0.00", "0.####",
// "0%", ... with the process-wide separators); focused, the plain number
// with at most decimalPlaces decimals. Only a number can be typed. A value
// outside minValue..maxValue is refused when stored (unless an updateData
// handler brings it back), saying the allowed range (see EditControl); both
// limits 0 means no limits.
//
// Edit buttons (editButtons()->add): a drop-down button opens the
// calculator, whose result is stored at once, then dropDownClosed() is
// raised; an up-down pair steps the value by the increment within the
// limits. Other buttons only raise editButtons()->clicked(index).
class DBNumberEdit : public EditControl {
    Q_OBJECT
public:
    explicit DBNumberEdit(QWidget* parent = nullptr);

    void setDisplayFormat(const QString& pattern);
    const QString& displayFormat() const { return displayFormat_; }
    void setDecimalPlaces(int places);
    int decimalPlaces() const { return decimalPlaces_; }
    void setMinValue(double value);
    void setMaxValue(double value);
    void setRange(double least, double most);
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    void setIncrement(double step) { increment_ = step; }

    // The value as a number; null reads 0.
    double asFloat() const;

    // A value outside the limits: "Недопустимое значение …" with the range.
    QString refusalOf(const QVariant& value) const override;

    void showCalculator();
    // The open calculator, if any.
    CalculatorPopup* calculator() const;
    // Steps the value by the increment, up (+1) or down (-1).
    void step(int direction);

signals:
    void dropDownClosed(bool accepted);

protected:
    QString textOf(const QVariant& value, bool forEditing) const override;
    std::optional<QVariant> parse(const QString& text) const override;

private:
    bool hasLimits() const { return minValue_ != 0 || maxValue_ != 0; }
    void updateValidator();

    NumberValidator* validator_;
    QString displayFormat_;
    int decimalPlaces_ = 2;
    double minValue_ = 0;
    double maxValue_ = 0;
    double increment_ = 1;
    QPointer<CalculatorPopup> calculator_;
};

} // namespace widgets
