#pragma once

#include <QValidator>

namespace widgets {

// Lets only a number be typed: an optional minus, digits, and at most the
// allowed decimals after the process-wide decimal separator. Either of "."
// and "," typed becomes that separator.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumberValidator(QObject* parent = nullptr);

    void setDecimals(int decimals) { decimals_ = decimals; }
    void setAllowNegative(bool allow) { allowNegative_ = allow; }

    State validate(QString& input, int& pos) const override;

private:
    int decimals_ = 2;
    bool allowNegative_ = true;
};

} // namespace widgets
