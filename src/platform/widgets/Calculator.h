#pragma once

#include <QString>

#include <optional>

namespace widgets {

// A pocket calculator: operations apply from left to right as keyed.
// Keys: '0'..'9', '.' (the decimal point), '+', '-', '*', '/', '=',
// 'C' (clear all), '<' (erase the last digit typed).
class Calculator {
public:
    explicit Calculator(double start = 0);

    void press(char key);
    // Finishes a pending operation as '=' does; nothing after an error
    // (a division by zero) until the calculator is cleared.
    std::optional<double> result();
    // The number typed or the last result, with the process-wide decimal
    // separator; "E" after an error.
    QString display() const;
    bool hasError() const { return error_; }

private:
    void apply();

    double accumulator_;
    QString entry_; // digits typed so far, '.' for the point
    char pending_ = 0;
    bool error_ = false;
};

} // namespace widgets
