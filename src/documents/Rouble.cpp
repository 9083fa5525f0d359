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

QString word(const char16_t* text)
{
    return QString::fromUtf16(text);
}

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
constexpr std::array<Group, 4> kGroups = {{
    {5, 10'000'000'000'000'000ULL},
    {4, 10'000'000'000'000ULL},
    {3, 10'000'000'000ULL},
    {2, 10'000'000ULL},
}};

QString wordsOfMagnitude(bool kopecksAsDigits, std::uint64_t r)
{
    const bool belowOneRouble = r < 10000;
    QString s;
    s.reserve(200);
    for (const Group& group : kGroups) {
        const std::uint64_t t = r / group.unit;
        if (t > 0) {
            s += TripletToWords(static_cast<int>(t), group.scale, false);
            r -= t * group.unit;
        }
    }
    const std::uint64_t roubles = r / 10000;
    if (roubles > 0) {
        s += TripletToWords(static_cast<int>(roubles), 1, false);
        r -= roubles * 10000;
    } else {
        s += word(kScaleWords[1][2]);
    }
    s += KopecksToText(static_cast<int>(r / 100), kopecksAsDigits);
    if (belowOneRouble)
        s.prepend(QStringLiteral("ноль "));
    return s;
}

} // namespace

QString TripletToWords(int n, int scale, bool feminine)
{
    if (n < 0 || n > 999 || scale < 1 || scale > 5)
        return QString();
    QString s;
    int form = 3;
    const Words& units = (scale == 2 || feminine) ? kUnitsFeminine : kUnitsMasculine;
    if (n >= 100) {
        s += word(kHundreds[n / 100]);
        n %= 100;
    }
    if (n > 19) {
        s += word(kTens[n / 10]);
        n %= 10;
        if (n > 0) {
            s += word(units[n]);
            form = formOfUnits(n);
        }
    } else if (n >= 1 && n <= 9) {
        s += word(units[n]);
        form = formOfUnits(n);
    } else if (n == 10) {
        s += word(kTens[1]);
    } else if (n >= 11) {
        s += word(kTeens[n - 10]);
    }
    s += word(kScaleWords[feminine ? 0 : scale][form - 1]);
    return s;
}

QString KopecksToText(int k, bool asDigits)
{
    if (k < 0 || k > 99)
        return QString();
    if (asDigits) {
        int form = formOfUnits(k % 10);
        if (k >= 11 && k <= 19)
            form = 3;
        return QStringLiteral("%1 ").arg(k, 2, 10, QLatin1Char('0')) + word(kScaleWords[0][form - 1]);
    }
    if (k == 0)
        return QStringLiteral("00 ") + word(kScaleWords[0][2]);
    return TripletToWords(k, 1, true);
}

QString MoneyToWords(bool kopecksAsDigits, Money amount)
{
    const std::int64_t count = amount.count();
    // The magnitude in unsigned arithmetic: the most negative count has no
    // positive counterpart in 64 signed bits.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    QString s = wordsOfMagnitude(kopecksAsDigits, magnitude);
    if (count < 0)
        s.prepend(QStringLiteral("минус "));
    return s.left(1).toUpper() + s.mid(1, 256);
}

} // namespace documents
