/*
 * Spells an amount of money in Russian words from its integer count, read in ten-thousandths of a
 * rouble. The count is split into groups of three digits per scale, each spelled by appendTriplet
 * followed by its scale word in the grammatical form its digits ask for, then the roubles and the
 * kopecks. Only MoneyToWords raises the first letter; the other two public routines check their
 * ranges and call the same helpers.
 */
#include "documents/Rouble.h"

#include <array>
#include <cstdint>

namespace documents {

namespace {

using Words = std::array<const char16_t*, 10>;

// Index 0 unused; each word carries its trailing blank.
constexpr Words kUnitsMasculine = {u"", u"один ", u"два ", u"три ", u"четыре ", u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};
constexpr Words kUnitsFeminine = {u"", u"одна ", u"две ", u"три ", u"четыре ", u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};
constexpr Words kTens = {u"", u"десять ", u"двадцать ", u"тридцать ", u"сорок ", u"пятьдесят ", u"шестьдесят ", u"семьдесят ", u"восемьдесят ", u"девяносто "};
constexpr Words kTeens = {u"", u"одиннадцать ", u"двенадцать ", u"тринадцать ", u"четырнадцать ", u"пятнадцать ", u"шестнадцать ", u"семнадцать ", u"восемнадцать ", u"девятнадцать "};
constexpr Words kHundreds = {u"", u"сто ", u"двести ", u"триста ", u"четыреста ", u"пятьсот ", u"шестьсот ", u"семьсот ", u"восемьсот ", u"девятьсот "};

// Forms 1 to 3 of each scale word; index 0 is the kopeck word.
constexpr std::array<std::array<const char16_t*, 3>, 6> kScaleWords = {{
    {u"копейка", u"копейки", u"копеек"},
    {u"рубль ", u"рубля ", u"рублей "},
    {u"тысяча ", u"тысячи ", u"тысяч "},
    {u"миллион ", u"миллиона ", u"миллионов "},
    {u"миллиард ", u"миллиарда ", u"миллиардов "},
    {u"триллион ", u"триллиона ", u"триллионов "},
}};

// 1 takes the first form (рубль), 2 to 4 the second (рубля), anything else the third (рублей);
// teens are settled by the callers.
int formOfUnits(int units)
{
    if (units == 1)
        return 1;
    if (units >= 2 && units <= 4)
        return 2;
    return 3;
}

// Scales from trillions down to thousands, as powers of ten of the count.
struct Group {
    int scale;
    std::uint64_t unit;
};
// Each unit is the scale's power of a thousand times 10000 ten-thousandths: thousands are 10^3 ×
// 10^4 = 10^7.
constexpr std::array<Group, 4> kGroups = {{
    {5, 10'000'000'000'000'000ULL},
    {4, 10'000'000'000'000ULL},
    {3, 10'000'000'000ULL},
    {2, 10'000'000ULL},
}};

void appendTriplet(QString& s, int n, int scale, bool feminine)
{
    int form = 3;
    // Thousands and kopecks take the feminine units: "одна тысяча", "две копейки".
    const Words& units = (scale == 2 || feminine) ? kUnitsFeminine : kUnitsMasculine;
    if (n >= 100) {
        s += QStringView(kHundreds[n / 100]);
        n %= 100;
    }
    // 21 gives "двадцать один " and form 1; 20 and 10 to 19 keep form 3: "двадцать рублей",
    // "одиннадцать рублей".
    if (n > 19) {
        s += QStringView(kTens[n / 10]);
        n %= 10;
        if (n > 0) {
            s += QStringView(units[n]);
            form = formOfUnits(n);
        }
    } else if (n >= 1 && n <= 9) {
        s += QStringView(units[n]);
        form = formOfUnits(n);
    } else if (n == 10) {
        s += QStringView(kTens[1]);
    } else if (n >= 11) {
        s += QStringView(kTeens[n - 10]);
    }
    s += QStringView(kScaleWords[feminine ? 0 : scale][form - 1]);
}

void appendKopecks(QString& s, int k, bool asDigits)
{
    if (asDigits) {
        // The form follows the last digit, except for 11 to 19: 22 gives "22 копейки", 12 gives
        // "12 копеек", 5 gives "05 копеек".
        int form = formOfUnits(k % 10);
        if (k >= 11 && k <= 19)
            form = 3;
        s += QChar(u'0' + k / 10);
        s += QChar(u'0' + k % 10);
        s += u' ';
        s += QStringView(kScaleWords[0][form - 1]);
    } else if (k == 0) {
        s += QStringView(u"00 ");
        s += QStringView(kScaleWords[0][2]);
    } else {
        appendTriplet(s, k, 1, true);
    }
}

// The words of a magnitude with the first letter raised, after prefix.
QString wordsOfMagnitude(bool kopecksAsDigits, std::uint64_t r, QStringView prefix)
{
    QString s;
    s.reserve(256);
    s += prefix;
    // Under one rouble: 0.05 reads "ноль рублей 05 копеек".
    if (r < 10000)
        s += QStringView(u"ноль ");
    // Trace for 1 234 567.89, count 12 345 678 900: millions take 1 and leave 2 345 678 900,
    // thousands take 234, the roubles are 567 and the kopecks 89.
    for (const Group& group : kGroups) {
        const std::uint64_t t = r / group.unit;
        if (t > 0) {
            appendTriplet(s, static_cast<int>(t), group.scale, false);
            r -= t * group.unit;
        }
    }
    const std::uint64_t roubles = r / 10000;
    if (roubles > 0) {
        appendTriplet(s, static_cast<int>(roubles), 1, false);
        r -= roubles * 10000;
    } else {
        // With no roubles below a thousand the rouble word is still needed: 1000 reads "одна
        // тысяча рублей 00 копеек".
        s += QStringView(kScaleWords[1][2]);
    }
    // Integer division drops the last two decimals: a remainder of 5099 gives 50 kopecks.
    appendKopecks(s, static_cast<int>(r / 100), kopecksAsDigits);
    return s;
}

} // namespace

QString TripletToWords(int n, int scale, bool feminine)
{
    if (n < 0 || n > 999 || scale < 1 || scale > 5)
        return QString();
    QString s;
    appendTriplet(s, n, scale, feminine);
    return s;
}

QString KopecksToText(int k, bool asDigits)
{
    if (k < 0 || k > 99)
        return QString();
    QString s;
    appendKopecks(s, k, asDigits);
    return s;
}

QString MoneyToWords(bool kopecksAsDigits, Money amount)
{
    const std::int64_t count = amount.count();
    // The magnitude in unsigned arithmetic: the most negative count has no
    // positive counterpart in 64 signed bits.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    QString s = wordsOfMagnitude(kopecksAsDigits, magnitude, count < 0 ? QStringView(u"минус ") : QStringView());
    // The first letter raised by Unicode rules; in place when it stays one
    // character.
    const QString first = s.left(1).toUpper();
    if (first.size() != 1)
        return first + s.mid(1, 256);
    s.truncate(257);
    s[0] = first[0];
    return s;
}

} // namespace documents
