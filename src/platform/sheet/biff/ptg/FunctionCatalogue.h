#pragma once

#include <QString>

#include <cstdint>

namespace sheet::biff {

// One built-in function of the Excel 97 formula language, as the token
// streams number it. Classes: 'V' value, 'R' reference, 'A' array. The last
// parameter class repeats for any further arguments.
struct FunctionInfo {
    uint16_t index;
    const char* name;
    uint8_t minArgs;
    uint8_t maxArgs;
    char returnClass;
    const char* paramClasses;
    bool volatileFunction;

    char paramClass(int i) const;
    bool fixedArgs() const { return minArgs == maxArgs; }
};

// The catalogue of built-in functions: a data table, looked up both ways.
class FunctionCatalogue {
public:
    static const FunctionInfo* byIndex(uint16_t index);
    // Case-insensitive.
    static const FunctionInfo* byName(const QString& name);
    // The index that marks a call of an add-in or macro function by name.
    static constexpr uint16_t kExternal = 255;
};

} // namespace sheet::biff
