/*
 * Adds Unicode-aware text functions and a collation to an SQLite connection by calling ICU. SQLite
 * passes text to these callbacks as UTF-16, which is the form ICU works in. lower and upper call
 * ICU's case mappers through one shared helper. like folds its pattern, text and escape to code
 * points with simple case folding and matches them with a small backtracking matcher.
 * registerIcuExtensions installs the functions and hands SQLite a Russian ICU collator, which
 * SQLite then owns and closes.
 */
#include "platform/db/IcuExtensions.h"

#include "platform/db/Error.h"

#include <QList>
#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <vector>

namespace db {

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

void mapCase(sqlite3_context* context, sqlite3_value* argument, CaseMapper mapper)
{
    // SQLite gives a null pointer for an SQL NULL, so NULL in gives NULL out, as the built-in
    // functions do.
    const auto* source = static_cast<const UChar*>(sqlite3_value_text16(argument));
    if (!source) {
        sqlite3_result_null(context);
        return;
    }
    // The byte count is divided by two to get UTF-16 code units, the length ICU expects.
    const int32_t length = sqlite3_value_bytes16(argument) / int32_t(sizeof(UChar));
    // Sixteen spare units cover most growth without a second call; ICU can lengthen text when it
    // maps case, for example "ß" becomes "SS" in upper case.
    std::vector<UChar> target(size_t(length) + 16);
    UErrorCode status = U_ZERO_ERROR;
    // An empty locale asks ICU for its root, language-neutral case rules.
    int32_t written = mapper(target.data(), int32_t(target.size()), source, length, "", &status);
    // On overflow ICU returns the length it needs, so the buffer is resized to exactly that and
    // the mapping is run once more.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        target.resize(size_t(written));
        status = U_ZERO_ERROR;
        written = mapper(target.data(), int32_t(target.size()), source, length, "", &status);
    }
    if (U_FAILURE(status)) {
        sqlite3_result_error(context, u_errorName(status), -1);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, because the vector is freed when this function
    // returns.
    sqlite3_result_text16(context, target.data(), written * int(sizeof(UChar)), SQLITE_TRANSIENT);
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    mapCase(context, arguments[0], u_strToLower);
}

void upperFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    mapCase(context, arguments[0], u_strToUpper);
}

// Simple case folding keeps one code point for one, so "_" still matches
// exactly one letter.
std::vector<char32_t> folded(sqlite3_value* value)
{
    // This is called only after likeFunction has turned any NULL argument into a NULL result.
    const auto* utf16 = static_cast<const char16_t*>(sqlite3_value_text16(value));
    const int units = sqlite3_value_bytes16(value) / int(sizeof(char16_t));
    // Going through code points makes a surrogate pair one element, so "_" matches a letter
    // outside the BMP as one character.
    const QList<uint> codePoints = QString::fromUtf16(utf16, units).toUcs4();
    std::vector<char32_t> result;
    result.reserve(size_t(codePoints.size()));
    for (uint c : codePoints)
        result.push_back(char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)));
    return result;
}

// This value lies outside the Unicode range, so no folded code point can equal it when no ESCAPE
// is given.
constexpr char32_t noEscape = 0xFFFFFFFF;

// SQL LIKE over folded text: % any run, _ one character, the escape
// character makes the next one literal. Backtracks to the last % only, which
// is enough because a later % can absorb anything an earlier one could.
bool likeMatch(const std::vector<char32_t>& pattern, const std::vector<char32_t>& text, char32_t escape)
{
    size_t p = 0;
    size_t s = 0;
    // SIZE_MAX means no % has been seen yet, so a mismatch fails at once instead of backtracking.
    size_t starP = SIZE_MAX;
    size_t starS = 0;
    while (s < text.size()) {
        if (p < pattern.size()) {
            const char32_t c = pattern[p];
            if (c == escape) {
                // An escape character matches only when the next pattern character equals the text
                // character literally. Otherwise control falls through to backtracking.
                if (p + 1 < pattern.size() && pattern[p + 1] == text[s]) {
                    p += 2;
                    ++s;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++p;
                starS = s;
                continue;
            } else if (c == U'_' || c == text[s]) {
                ++p;
                ++s;
                continue;
            }
        }
        if (starP == SIZE_MAX)
            return false;
        // The last % takes one more text character and matching resumes after it. For "a%c"
        // against "abbc", the % takes "b", then "bb", before "c" matches.
        p = starP;
        s = ++starS;
    }
    // Once the text is used up, only trailing % signs may remain, because they match an empty run.
    while (p < pattern.size() && pattern[p] == U'%' && pattern[p] != escape)
        ++p;
    return p == pattern.size();
}

void likeFunction(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    char32_t escape = noEscape;
    // SQLite calls the three-argument form for X LIKE Y ESCAPE E. The escape is folded like the
    // rest, so it must fold to exactly one code point.
    if (count == 3) {
        const std::vector<char32_t> e = folded(arguments[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    // SQLite passes the pattern first and the text second.
    sqlite3_result_int(context, likeMatch(folded(arguments[0]), folded(arguments[1]), escape) ? 1 : 0);
}

int collate(void* collator, int lengthA, const void* a, int lengthB, const void* b)
{
    // SQLite gives lengths in bytes; the collation is registered for UTF-16, so each length is
    // halved to get code units.
    const UCollationResult r = ucol_strcoll(static_cast<UCollator*>(collator), static_cast<const UChar*>(a),
                                            lengthA / int(sizeof(UChar)), static_cast<const UChar*>(b),
                                            lengthB / int(sizeof(UChar)));
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void closeCollator(void* collator)
{
    ucol_close(static_cast<UCollator*>(collator));
}

void check(sqlite3* handle, int rc)
{
    if (rc != SQLITE_OK)
        throw Error::fromConnection(handle);
}

} // namespace

void registerIcuExtensions(sqlite3* handle)
{
    // SQLITE_UTF16 makes SQLite hand over UTF-16 text. SQLITE_DETERMINISTIC declares that a result
    // depends only on the arguments.
    constexpr int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    check(handle, sqlite3_create_function(handle, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr));
    check(handle, sqlite3_create_function(handle, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr));
    // Both arities are registered so that LIKE with and without ESCAPE reaches likeFunction
    // instead of SQLite's ASCII-only version.
    check(handle, sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr));
    check(handle, sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr));

    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("ru", &status);
    if (U_FAILURE(status))
        throw Error(Error::Generic, QStringLiteral("Cannot open the Russian collation: %1").arg(u_errorName(status)));
    // Secondary strength: letters and accents count, case does not.
    ucol_setStrength(collator, UCOL_SECONDARY);
    // SQLite disposes of the collator only once the registration succeeded.
    if (sqlite3_create_collation_v2(handle, "RU_NOCASE", SQLITE_UTF16_ALIGNED, collator, collate, closeCollator)
        != SQLITE_OK) {
        ucol_close(collator);
        throw Error::fromConnection(handle);
    }
}

} // namespace db
