/*
 * Holds the fixed table of built-in functions, keyed by token index, together with a short list of
 * newer functions that files call through a prefixed add-in name. It answers look-ups by index, by
 * name, and from an entry back to its name. Each entry records argument limits, return and
 * parameter classes, and volatility, and the entries run in ascending index order. byIndex, byName
 * and nameOf each build a function-local static structure from the table on first call and then
 * answer only from it. These structures hold pointers into the table, or follow its order, so no
 * entry is copied. futureName and futureCall add and strip the prefix, and futureByName checks a
 * bare name against the newer-function list.
 */
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sheet::biff {
namespace {

// Marks the seven volatile entries (RAND, NOW, OFFSET, CELL, INDIRECT, TODAY, INFO) so that they
// stand out in the table; every other entry has false.
constexpr bool kVol = true;

// index, name, min and max arguments, return class, parameter classes, volatile
const FunctionInfo kFunctions[] = {
    {0, "COUNT", 0, 30, 'V', "R", false},
    {1, "IF", 2, 3, 'R', "VR", false},
    {2, "ISNA", 1, 1, 'V', "V", false},
    {3, "ISERROR", 1, 1, 'V', "V", false},
    {4, "SUM", 0, 30, 'V', "R", false},
    {5, "AVERAGE", 1, 30, 'V', "R", false},
    {6, "MIN", 1, 30, 'V', "R", false},
    {7, "MAX", 1, 30, 'V', "R", false},
    {8, "ROW", 0, 1, 'V', "R", false},
    {9, "COLUMN", 0, 1, 'V', "R", false},
    {10, "NA", 0, 0, 'V', "", false},
    {11, "NPV", 2, 30, 'V', "VR", false},
    {12, "STDEV", 1, 30, 'V', "R", false},
    {13, "DOLLAR", 1, 2, 'V', "V", false},
    {14, "FIXED", 1, 3, 'V', "V", false},
    {15, "SIN", 1, 1, 'V', "V", false},
    {16, "COS", 1, 1, 'V', "V", false},
    {17, "TAN", 1, 1, 'V', "V", false},
    {18, "ATAN", 1, 1, 'V', "V", false},
    {19, "PI", 0, 0, 'V', "", false},
    {20, "SQRT", 1, 1, 'V', "V", false},
    {21, "EXP", 1, 1, 'V', "V", false},
    {22, "LN", 1, 1, 'V', "V", false},
    {23, "LOG10", 1, 1, 'V', "V", false},
    {24, "ABS", 1, 1, 'V', "V", false},
    {25, "INT", 1, 1, 'V', "V", false},
    {26, "SIGN", 1, 1, 'V', "V", false},
    {27, "ROUND", 2, 2, 'V', "V", false},
    {28, "LOOKUP", 2, 3, 'V', "VR", false},
    {29, "INDEX", 2, 4, 'R', "RV", false},
    {30, "REPT", 2, 2, 'V', "V", false},
    {31, "MID", 3, 3, 'V', "V", false},
    {32, "LEN", 1, 1, 'V', "V", false},
    {33, "VALUE", 1, 1, 'V', "V", false},
    {34, "TRUE", 0, 0, 'V', "", false},
    {35, "FALSE", 0, 0, 'V', "", false},
    {36, "AND", 1, 30, 'V', "R", false},
    {37, "OR", 1, 30, 'V', "R", false},
    {38, "NOT", 1, 1, 'V', "V", false},
    {39, "MOD", 2, 2, 'V', "V", false},
    {40, "DCOUNT", 3, 3, 'V', "R", false},
    {41, "DSUM", 3, 3, 'V', "R", false},
    {42, "DAVERAGE", 3, 3, 'V', "R", false},
    {43, "DMIN", 3, 3, 'V', "R", false},
    {44, "DMAX", 3, 3, 'V', "R", false},
    {45, "DSTDEV", 3, 3, 'V', "R", false},
    {46, "VAR", 1, 30, 'V', "R", false},
    {47, "DVAR", 3, 3, 'V', "R", false},
    {48, "TEXT", 2, 2, 'V', "V", false},
    {49, "LINEST", 1, 4, 'A', "RRV", false},
    {50, "TREND", 1, 4, 'A', "RRRV", false},
    {51, "LOGEST", 1, 4, 'A', "RRV", false},
    {52, "GROWTH", 1, 4, 'A', "RRRV", false},
    {56, "PV", 3, 5, 'V', "V", false},
    {57, "FV", 3, 5, 'V', "V", false},
    {58, "NPER", 3, 5, 'V', "V", false},
    {59, "PMT", 3, 5, 'V', "V", false},
    {60, "RATE", 3, 6, 'V', "V", false},
    {61, "MIRR", 3, 3, 'V', "RV", false},
    {62, "IRR", 1, 2, 'V', "RV", false},
    {63, "RAND", 0, 0, 'V', "", kVol},
    {64, "MATCH", 2, 3, 'V', "VR", false},
    {65, "DATE", 3, 3, 'V', "V", false},
    {66, "TIME", 3, 3, 'V', "V", false},
    {67, "DAY", 1, 1, 'V', "V", false},
    {68, "MONTH", 1, 1, 'V', "V", false},
    {69, "YEAR", 1, 1, 'V', "V", false},
    {70, "WEEKDAY", 1, 2, 'V', "V", false},
    {71, "HOUR", 1, 1, 'V', "V", false},
    {72, "MINUTE", 1, 1, 'V', "V", false},
    {73, "SECOND", 1, 1, 'V', "V", false},
    {74, "NOW", 0, 0, 'V', "", kVol},
    {75, "AREAS", 1, 1, 'V', "R", false},
    {76, "ROWS", 1, 1, 'V', "R", false},
    {77, "COLUMNS", 1, 1, 'V', "R", false},
    {78, "OFFSET", 3, 5, 'R', "RV", kVol},
    {82, "SEARCH", 2, 3, 'V', "V", false},
    {83, "TRANSPOSE", 1, 1, 'A', "A", false},
    {86, "TYPE", 1, 1, 'V', "V", false},
    {97, "ATAN2", 2, 2, 'V', "V", false},
    {98, "ASIN", 1, 1, 'V', "V", false},
    {99, "ACOS", 1, 1, 'V', "V", false},
    {100, "CHOOSE", 2, 30, 'R', "VR", false},
    {101, "HLOOKUP", 3, 4, 'V', "VRRV", false},
    {102, "VLOOKUP", 3, 4, 'V', "VRRV", false},
    {105, "ISREF", 1, 1, 'V', "R", false},
    {109, "LOG", 1, 2, 'V', "V", false},
    {111, "CHAR", 1, 1, 'V', "V", false},
    {112, "LOWER", 1, 1, 'V', "V", false},
    {113, "UPPER", 1, 1, 'V', "V", false},
    {114, "PROPER", 1, 1, 'V', "V", false},
    {115, "LEFT", 1, 2, 'V', "V", false},
    {116, "RIGHT", 1, 2, 'V', "V", false},
    {117, "EXACT", 2, 2, 'V', "V", false},
    {118, "TRIM", 1, 1, 'V', "V", false},
    {119, "REPLACE", 4, 4, 'V', "V", false},
    {120, "SUBSTITUTE", 3, 4, 'V', "V", false},
    {121, "CODE", 1, 1, 'V', "V", false},
    {124, "FIND", 2, 3, 'V', "V", false},
    {125, "CELL", 1, 2, 'V', "VR", kVol},
    {126, "ISERR", 1, 1, 'V', "V", false},
    {127, "ISTEXT", 1, 1, 'V', "V", false},
    {128, "ISNUMBER", 1, 1, 'V', "V", false},
    {129, "ISBLANK", 1, 1, 'V', "V", false},
    {130, "T", 1, 1, 'V', "R", false},
    {131, "N", 1, 1, 'V', "R", false},
    {140, "DATEVALUE", 1, 1, 'V', "V", false},
    {141, "TIMEVALUE", 1, 1, 'V', "V", false},
    {142, "SLN", 3, 3, 'V', "V", false},
    {143, "SYD", 4, 4, 'V', "V", false},
    {144, "DDB", 4, 5, 'V', "V", false},
    {148, "INDIRECT", 1, 2, 'R', "V", kVol},
    {162, "CLEAN", 1, 1, 'V', "V", false},
    {163, "MDETERM", 1, 1, 'V', "A", false},
    {164, "MINVERSE", 1, 1, 'A', "A", false},
    {165, "MMULT", 2, 2, 'A', "A", false},
    {167, "IPMT", 4, 6, 'V', "V", false},
    {168, "PPMT", 4, 6, 'V', "V", false},
    {169, "COUNTA", 0, 30, 'V', "R", false},
    {183, "PRODUCT", 0, 30, 'V', "R", false},
    {184, "FACT", 1, 1, 'V', "V", false},
    {189, "DPRODUCT", 3, 3, 'V', "R", false},
    {190, "ISNONTEXT", 1, 1, 'V', "V", false},
    {193, "STDEVP", 1, 30, 'V', "R", false},
    {194, "VARP", 1, 30, 'V', "R", false},
    {195, "DSTDEVP", 3, 3, 'V', "R", false},
    {196, "DVARP", 3, 3, 'V', "R", false},
    {197, "TRUNC", 1, 2, 'V', "V", false},
    {198, "ISLOGICAL", 1, 1, 'V', "V", false},
    {199, "DCOUNTA", 3, 3, 'V', "R", false},
    {212, "ROUNDUP", 2, 2, 'V', "V", false},
    {213, "ROUNDDOWN", 2, 2, 'V', "V", false},
    {216, "RANK", 2, 3, 'V', "VRV", false},
    {219, "ADDRESS", 2, 5, 'V', "V", false},
    {220, "DAYS360", 2, 3, 'V', "V", false},
    {221, "TODAY", 0, 0, 'V', "", kVol},
    {222, "VDB", 5, 7, 'V', "V", false},
    {227, "MEDIAN", 1, 30, 'V', "R", false},
    {228, "SUMPRODUCT", 1, 30, 'V', "A", false},
    {229, "SINH", 1, 1, 'V', "V", false},
    {230, "COSH", 1, 1, 'V', "V", false},
    {231, "TANH", 1, 1, 'V', "V", false},
    {232, "ASINH", 1, 1, 'V', "V", false},
    {233, "ACOSH", 1, 1, 'V', "V", false},
    {234, "ATANH", 1, 1, 'V', "V", false},
    {235, "DGET", 3, 3, 'V', "R", false},
    {244, "INFO", 1, 1, 'V', "V", kVol},
    {247, "DB", 4, 5, 'V', "V", false},
    {252, "FREQUENCY", 2, 2, 'A', "R", false},
    {261, "ERROR.TYPE", 1, 1, 'V', "V", false},
    {269, "AVEDEV", 1, 30, 'V', "R", false},
    {270, "BETADIST", 3, 5, 'V', "V", false},
    {271, "GAMMALN", 1, 1, 'V', "V", false},
    {272, "BETAINV", 3, 5, 'V', "V", false},
    {273, "BINOMDIST", 4, 4, 'V', "V", false},
    {274, "CHIDIST", 2, 2, 'V', "V", false},
    {275, "CHIINV", 2, 2, 'V', "V", false},
    {276, "COMBIN", 2, 2, 'V', "V", false},
    {277, "CONFIDENCE", 3, 3, 'V', "V", false},
    {278, "CRITBINOM", 3, 3, 'V', "V", false},
    {279, "EVEN", 1, 1, 'V', "V", false},
    {280, "EXPONDIST", 3, 3, 'V', "V", false},
    {281, "FDIST", 3, 3, 'V', "V", false},
    {282, "FINV", 3, 3, 'V', "V", false},
    {283, "FISHER", 1, 1, 'V', "V", false},
    {284, "FISHERINV", 1, 1, 'V', "V", false},
    {285, "FLOOR", 2, 2, 'V', "V", false},
    {286, "GAMMADIST", 4, 4, 'V', "V", false},
    {287, "GAMMAINV", 3, 3, 'V', "V", false},
    {288, "CEILING", 2, 2, 'V', "V", false},
    {289, "HYPGEOMDIST", 4, 4, 'V', "V", false},
    {290, "LOGNORMDIST", 3, 3, 'V', "V", false},
    {291, "LOGINV", 3, 3, 'V', "V", false},
    {292, "NEGBINOMDIST", 3, 3, 'V', "V", false},
    {293, "NORMDIST", 4, 4, 'V', "V", false},
    {294, "NORMSDIST", 1, 1, 'V', "V", false},
    {295, "NORMINV", 3, 3, 'V', "V", false},
    {296, "NORMSINV", 1, 1, 'V', "V", false},
    {297, "STANDARDIZE", 3, 3, 'V', "V", false},
    {298, "ODD", 1, 1, 'V', "V", false},
    {299, "PERMUT", 2, 2, 'V', "V", false},
    {300, "POISSON", 3, 3, 'V', "V", false},
    {301, "TDIST", 3, 3, 'V', "V", false},
    {302, "WEIBULL", 4, 4, 'V', "V", false},
    {303, "SUMXMY2", 2, 2, 'V', "A", false},
    {304, "SUMX2MY2", 2, 2, 'V', "A", false},
    {305, "SUMX2PY2", 2, 2, 'V', "A", false},
    {306, "CHITEST", 2, 2, 'V', "A", false},
    {307, "CORREL", 2, 2, 'V', "A", false},
    {308, "COVAR", 2, 2, 'V', "A", false},
    {309, "FORECAST", 3, 3, 'V', "VA", false},
    {310, "FTEST", 2, 2, 'V', "A", false},
    {311, "INTERCEPT", 2, 2, 'V', "A", false},
    {312, "PEARSON", 2, 2, 'V', "A", false},
    {313, "RSQ", 2, 2, 'V', "A", false},
    {314, "STEYX", 2, 2, 'V', "A", false},
    {315, "SLOPE", 2, 2, 'V', "A", false},
    {316, "TTEST", 4, 4, 'V', "AAV", false},
    {317, "PROB", 3, 4, 'V', "AAV", false},
    {318, "DEVSQ", 1, 30, 'V', "R", false},
    {319, "GEOMEAN", 1, 30, 'V', "R", false},
    {320, "HARMEAN", 1, 30, 'V', "R", false},
    {321, "SUMSQ", 0, 30, 'V', "R", false},
    {322, "KURT", 1, 30, 'V', "R", false},
    {323, "SKEW", 1, 30, 'V', "R", false},
    {324, "ZTEST", 2, 3, 'V', "RV", false},
    {325, "LARGE", 2, 2, 'V', "RV", false},
    {326, "SMALL", 2, 2, 'V', "RV", false},
    {327, "QUARTILE", 2, 2, 'V', "RV", false},
    {328, "PERCENTILE", 2, 2, 'V', "RV", false},
    {329, "PERCENTRANK", 2, 3, 'V', "RV", false},
    {330, "MODE", 1, 30, 'V', "A", false},
    {331, "TRIMMEAN", 2, 2, 'V', "RV", false},
    {332, "TINV", 2, 2, 'V', "V", false},
    {336, "CONCATENATE", 0, 30, 'V', "V", false},
    {337, "POWER", 2, 2, 'V', "V", false},
    {342, "RADIANS", 1, 1, 'V', "V", false},
    {343, "DEGREES", 1, 1, 'V', "V", false},
    {344, "SUBTOTAL", 2, 30, 'V', "VR", false},
    {345, "SUMIF", 2, 3, 'V', "RVR", false},
    {346, "COUNTIF", 2, 2, 'V', "RV", false},
    {347, "COUNTBLANK", 1, 1, 'V', "R", false},
    {350, "ISPMT", 4, 4, 'V', "V", false},
    {351, "DATEDIF", 3, 3, 'V', "V", false},
    {354, "ROMAN", 1, 2, 'V', "V", false},
    {358, "GETPIVOTDATA", 2, 30, 'V', "RV", false},
    {359, "HYPERLINK", 1, 2, 'V', "V", false},
    {360, "PHONETIC", 1, 1, 'V', "R", false},
    {361, "AVERAGEA", 1, 30, 'V', "R", false},
    {362, "MAXA", 1, 30, 'V', "R", false},
    {363, "MINA", 1, 30, 'V', "R", false},
    {364, "STDEVPA", 1, 30, 'V', "R", false},
    {365, "VARPA", 1, 30, 'V', "R", false},
    {366, "STDEVA", 1, 30, 'V', "R", false},
    {367, "VARA", 1, 30, 'V', "R", false},
};

// futureName prepends this text, and futureCall strips it after matching it case-insensitively.
constexpr QLatin1String kFuturePrefix("_xlfn.");

// Those Excel 2007 and later write with the prefix that take plain values or
// ranges; others read and write back unchanged as they came.
const FutureFunctionInfo kFutureFunctions[] = {
    {"IFERROR", 2, 2, "V"},
    {"IFNA", 2, 2, "V"},
    {"SUMIFS", 3, 255, "RRV"},
    {"COUNTIFS", 2, 255, "RV"},
    {"AVERAGEIF", 2, 3, "RVR"},
    {"AVERAGEIFS", 3, 255, "RRV"},
    {"CEILING.MATH", 1, 3, "V"},
    {"FLOOR.MATH", 1, 3, "V"},
    {"CEILING.PRECISE", 1, 2, "V"},
    {"FLOOR.PRECISE", 1, 2, "V"},
    {"ISO.CEILING", 1, 2, "V"},
};

} // namespace

// Adds the prefix to the name in upper case, whether or not it is a known future function:
// "iferror" gives "_xlfn.IFERROR".
QString FunctionCatalogue::futureName(const QString& name) { return kFuturePrefix + name.toUpper(); }

QString FunctionCatalogue::futureCall(const QString& prefixedName) {
    // Returns empty when the prefix is missing or nothing follows it, so "_xlfn." and "SUM" both
    // give an empty string, while "_XLFN.ifna" gives "IFNA".
    if (!prefixedName.startsWith(kFuturePrefix, Qt::CaseInsensitive) || prefixedName.size() == kFuturePrefix.size()) return {};
    return prefixedName.mid(kFuturePrefix.size()).toUpper();
}

// A linear search over the eleven entries, compared case-insensitively. It returns null for any
// name outside the list, including a name still carrying the prefix.
const FutureFunctionInfo* FunctionCatalogue::futureByName(const QString& name) {
    for (const FutureFunctionInfo& f : kFutureFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Argument positions count from 0, and past the end of the class string the last letter repeats.
// For VLOOKUP ("VRRV"), position 1 is 'R' and position 7 is 'V'.
char FunctionInfo::paramClass(int i) const {
    const int n = int(std::strlen(paramClasses));
    // Functions with an empty class string (NA, PI, TRUE, FALSE, RAND, NOW, TODAY) each take no
    // arguments, so 'V' here is only a default.
    if (n == 0) return 'V';
    return paramClasses[std::min(i, n - 1)];
}

// The table is built on first call, and C++ makes that one-time static initialization safe across
// threads.
const FunctionInfo* FunctionCatalogue::byIndex(uint16_t index) {
    // Indexes are dense: a table by index, made once, is one look-up per call.
    static const std::vector<const FunctionInfo*> byIndex = [] {
        // The vector is sized from the last entry's index, so entries must stay in ascending order
        // with the largest index last. That gives 368 slots, with null for unused indexes such as
        // 53 or 255 (kExternal).
        std::vector<const FunctionInfo*> out(size_t(std::end(kFunctions)[-1].index) + 1, nullptr);
        // Each slot points into kFunctions itself, so the pointers stay valid for the whole run.
        for (const FunctionInfo& f : kFunctions) out[f.index] = &f;
        return out;
    }();
    // An index past the vector, such as 400, returns null instead of reading beyond it.
    return index < byIndex.size() ? byIndex[index] : nullptr;
}

// Names are made once, in table order, so the reference returned here stays valid for the whole
// run.
const QString& FunctionCatalogue::nameOf(const FunctionInfo& f) {
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        // Each name is upper-cased here, so nameOf returns upper case whatever case the table
        // uses.
        for (const FunctionInfo& g : kFunctions) out.push_back(QString::fromLatin1(g.name).toUpper());
        return out;
    }();
    // The position comes from pointer arithmetic, so f must be an element of kFunctions itself,
    // not a copy of one.
    return names[size_t(&f - std::begin(kFunctions))];
}

// Keys are the table names as written, not upper-cased, while every query is upper-cased. Look-ups
// are therefore case-insensitive only while all table names stay in upper case: "vlookup" finds
// VLOOKUP.
const FunctionInfo* FunctionCatalogue::byName(const QString& name) {
    static const QHash<QString, const FunctionInfo*> names = [] {
        QHash<QString, const FunctionInfo*> h;
        for (const FunctionInfo& f : kFunctions) h.insert(QString::fromLatin1(f.name), &f);
        return h;
    }();
    // Returns null for unknown names and for future names such as "IFERROR" or "_xlfn.IFERROR",
    // which this table does not hold.
    return names.value(name.toUpper(), nullptr);
}

} // namespace sheet::biff
