/*
 * Gives EditControl a number form with limits, stepping and a calculator popup. updateValidator()
 * keeps typing to the set decimal places and sign, parse() reads the text, and refusalOf() turns a
 * number outside minValue_ to maxValue_ into a message; hasLimits() decides whether the range
 * applies at all. The step buttons add increment_ times the direction, clamped to the range, and
 * the calculator's accepted result is typed and then committed.
 */
#include "platform/widgets/DBNumberEdit.h"

#include "platform/db/FieldType.h"
#include "platform/format/NumberText.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/NumberValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace widgets {

DBNumberEdit::DBNumberEdit(QWidget* parent)
    : EditControl(parent)
    , validator_(new NumberValidator(this))
{
    lineEdit()->setValidator(validator_);
    updateValidator();
    connect(editButtons(), &EditButtons::clicked, this, [this](int index) {
        if (editButtons()->kind(index) == EditButtons::DropDown)
            showCalculator();
    });
    connect(editButtons(), &EditButtons::stepped, this, [this](int, int direction) { step(direction); });
}

void DBNumberEdit::setDisplayFormat(const QString& pattern)
{
    displayFormat_ = pattern;
    refresh();
}

void DBNumberEdit::setDecimalPlaces(int places)
{
    // Negative places count as zero.
    decimalPlaces_ = std::max(0, places);
    updateValidator();
    refresh();
}

void DBNumberEdit::setMinValue(double value)
{
    minValue_ = value;
    updateValidator();
}

void DBNumberEdit::setMaxValue(double value)
{
    maxValue_ = value;
    updateValidator();
}

void DBNumberEdit::setRange(double least, double most)
{
    minValue_ = least;
    maxValue_ = most;
    updateValidator();
}

void DBNumberEdit::updateValidator()
{
    validator_->setDecimals(decimalPlaces_);
    // Negatives may be typed unless a range applies whose lower bound is zero or more.
    validator_->setAllowNegative(!hasLimits() || minValue_ < 0);
}

double DBNumberEdit::asFloat() const
{
    const QVariant v = value();
    // Empty or non-numeric values count as zero, so stepping and the calculator start from 0.
    return db::isNumber(v) ? v.toDouble() : 0;
}

QString DBNumberEdit::textOf(const QVariant& value, bool forEditing) const
{
    if (value.isNull())
        return QString();
    if (!db::isNumber(value))
        return db::toText(value);
    // A read-only figure is never edited: it keeps its display format.
    if (forEditing && !isReadOnly()) {
        // The editing pattern is "0" for no places and "0.##" for 2 places, with no display format
        // applied.
        const QString pattern = decimalPlaces_ == 0 ? QStringLiteral("0")
                                                    : QStringLiteral("0.") + QString(decimalPlaces_, u'#');
        return format::formatFloat(pattern, value.toDouble());
    }
    // With no display format, the text comes from format::floatToStr.
    if (displayFormat_.isEmpty())
        return format::floatToStr(value.toDouble());
    return format::formatFloat(displayFormat_, value.toDouble());
}

std::optional<QVariant> DBNumberEdit::parse(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return QVariant();
    if (const std::optional<double> d = format::strToFloat(text))
        return QVariant(*d);
    return std::nullopt;
}

QString DBNumberEdit::refusalOf(const QVariant& value) const
{
    // Null values, non-numeric values and an edit without limits are never refused here; both
    // bounds are inclusive.
    if (value.isNull() || !hasLimits() || !db::isNumber(value))
        return QString();
    const double d = value.toDouble();
    if (d >= minValue_ && d <= maxValue_)
        return QString();
    // The refused value and both bounds are written with one pattern, so they read alike.
    const auto number = [](double x) { return format::formatFloat(QStringLiteral(",0.##########"), x); };
    return QStringLiteral("Недопустимое значение %1.\nДопустимы значения от %2 до %3.")
        .arg(number(d), number(minValue_), number(maxValue_));
}

void DBNumberEdit::step(int direction)
{
    // Example: with the value 9.5, an increment of 1 and limits 0 to 10, stepping up gives 10.5,
    // which is clamped to 10.
    double next = asFloat() + direction * increment_;
    if (hasLimits())
        next = std::clamp(next, minValue_, maxValue_);
    // A stepped number is not committed here, unlike the calculator's result.
    typeValue(next);
}

CalculatorPopup* DBNumberEdit::calculator() const
{
    return calculator_;
}

void DBNumberEdit::showCalculator()
{
    // Only one popup at a time: a DropDown click while calculator_ is non-null does nothing.
    if (calculator_)
        return;
    calculator_ = new CalculatorPopup(asFloat(), this);
    connect(calculator_, &CalculatorPopup::accepted, this, [this](double result) {
        // The result is committed only when typeValue() takes it.
        if (typeValue(result))
            commit();
    });
    connect(calculator_, &CalculatorPopup::closed, this, [this](bool accepted) { emit dropDownClosed(accepted); });
    // Opens just below the edit's left edge, in screen coordinates.
    calculator_->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace widgets
