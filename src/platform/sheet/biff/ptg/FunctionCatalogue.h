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

// A function newer than Excel 97. Files call it as an add-in function named
// with a prefix ("_xlfn.IFERROR"): a hidden defined name of that text is the
// call's first operand.
struct FutureFunctionInfo {
    const char* name; // without the prefix
    uint8_t minArgs;
    uint8_t maxArgs;
    const char* paramClasses;
};

// The catalogue of built-in functions: a data table, looked up both ways.
class FunctionCatalogue {
public:
    static const FunctionInfo* byIndex(uint16_t index);
    // Case-insensitive.
    static const FunctionInfo* byName(const QString& name);
    // The function's name as text in upper case, made once (an entry of this catalogue).
    static const QString& nameOf(const FunctionInfo& f);
    // The index that marks a call of an add-in or macro function by name.
    static constexpr uint16_t kExternal = 255;

    // Future functions: the name as a file writes it, and the function it
    // calls ("_xlfn.IFERROR" -> "IFERROR"); empty for a name without the prefix.
    static QString futureName(const QString& name);
    static QString futureCall(const QString& prefixedName);
    // The future functions this layer can write into new formulas (case-insensitive).
    static const FutureFunctionInfo* futureByName(const QString& name);
};

} // namespace sheet::biff
