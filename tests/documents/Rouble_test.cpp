// Sums in words: the stated cases, and a sweep of amounts checked against a
// second speller written here in another way (digits of the decimal text,
// groups taken from the right, plural rule by n mod 100).

#include "documents/Rouble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using documents::KopecksToText;
using documents::MoneyToWords;
using documents::TripletToWords;

namespace {

Money roubles(std::int64_t whole, int kopecks = 0)
{
    // A count holds four decimals per rouble: one rouble is 10000 and one kopeck is 100. For
    // example, roubles(14, 21) is 142100.
    return Money::fromCount(whole * 10000 + kopecks * 100);
}

struct WordsCase {
    Money amount;
    bool asDigits;
    const char* expected;
};

TEST(MoneyToWords, StatedCases)
{
    // Notable cases: zero in words still shows "00 копеек"; counts below a kopeck are dropped
    // (9999 is 99 kopecks, 10001 is one rouble 00); negatives take "Минус" even when the whole
    // part is zero.
    const WordsCase cases[] = {
        {roubles(0), true, "Ноль рублей 00 копеек"},
        {roubles(0), false, "Ноль рублей 00 копеек"},
        {roubles(0, 5), true, "Ноль рублей 05 копеек"},
        {roubles(0, 5), false, "Ноль рублей пять копеек"},
        {roubles(1), true, "Один рубль 00 копеек"},
        {roubles(2), true, "Два рубля 00 копеек"},
        {roubles(5), true, "Пять рублей 00 копеек"},
        {roubles(8), true, "Восемь рублей 00 копеек"},
        {roubles(68), true, "Шестьдесят восемь рублей 00 копеек"},
        {roubles(14), true, "Четырнадцать рублей 00 копеек"},
        {roubles(600), true, "Шестьсот рублей 00 копеек"},
        {roubles(11), true, "Одиннадцать рублей 00 копеек"},
        {roubles(21), true, "Двадцать один рубль 00 копеек"},
        {roubles(100), true, "Сто рублей 00 копеек"},
        {roubles(20), true, "Двадцать рублей 00 копеек"},
        {roubles(1000), true, "Одна тысяча рублей 00 копеек"},
        {roubles(2000), true, "Две тысячи рублей 00 копеек"},
        {roubles(11000), true, "Одиннадцать тысяч рублей 00 копеек"},
        {roubles(1000000), true, "Один миллион рублей 00 копеек"},
        {roubles(5000000000), true, "Пять миллиардов рублей 00 копеек"},
        {roubles(2000000000000), true, "Два триллиона рублей 00 копеек"},
        {roubles(14, 21), true, "Четырнадцать рублей 21 копейка"},
        {roubles(14, 21), false, "Четырнадцать рублей двадцать одна копейка"},
        {roubles(3, 12), true, "Три рубля 12 копеек"},
        {roubles(21, 5), true, "Двадцать один рубль 05 копеек"},
        {roubles(21, 5), false, "Двадцать один рубль пять копеек"},
        {roubles(234, 50), true, "Двести тридцать четыре рубля 50 копеек"},
        {roubles(234, 50), false, "Двести тридцать четыре рубля пятьдесят копеек"},
        {Money::fromCount(9999), true, "Ноль рублей 99 копеек"},
        {Money::fromCount(10001), true, "Один рубль 00 копеек"},
        {Money::fromCount(-210500), true, "Минус двадцать один рубль 05 копеек"},
        {Money::fromCount(-9999), false, "Минус ноль рублей девяносто девять копеек"},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(MoneyToWords(c.asDigits, c.amount).toStdString(), c.expected) << c.amount.count();
}

TEST(TripletToWords, StatedCases)
{
    struct Case {
        int n, scale;
        bool feminine;
        const char* expected;
    };
    // Scale 1 is roubles up to 5 for trillions. An n outside 0..999 or a scale outside 1..5 gives
    // an empty string. The feminine flag swaps in "одна"/"две" and the kopeck forms, which carry
    // no trailing blank.
    const Case cases[] = {
        {1, 1, false, "один рубль "},     {2, 2, false, "две тысячи "},
        {5, 3, false, "пять миллионов "}, {21, 4, false, "двадцать один миллиард "},
        {104, 5, false, "сто четыре триллиона "}, {110, 1, false, "сто десять рублей "},
        {100, 2, false, "сто тысяч "},    {913, 1, false, "девятьсот тринадцать рублей "},
        {21, 1, true, "двадцать одна копейка"}, {2, 1, true, "две копейки"},
        {5, 1, true, "пять копеек"},      {40, 1, true, "сорок копеек"},
        {1000, 1, false, ""},             {-1, 1, false, ""},
        {1, 0, false, ""},                {1, 6, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TripletToWords(c.n, c.scale, c.feminine).toStdString(), c.expected) << c.n;
}

TEST(KopecksToText, StatedCases)
{
    struct Case {
        int k;
        bool asDigits;
        const char* expected;
    };
    // 100 and -1 are out of range and give nothing. Zero kopecks stay "00 копеек" even in words
    // mode.
    const Case cases[] = {
        {5, true, "05 копеек"}, {21, true, "21 копейка"}, {12, true, "12 копеек"}, {0, true, "00 копеек"},
        {22, true, "22 копейки"}, {0, false, "00 копеек"}, {21, false, "двадцать одна копейка"},
        {2, false, "две копейки"}, {5, false, "пять копеек"}, {11, false, "одиннадцать копеек"},
        {100, true, ""}, {-1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KopecksToText(c.k, c.asDigits).toStdString(), c.expected) << c.k;
}

// The second speller.
class ReferenceSpeller {
public:
    static std::string spell(std::uint64_t count, bool kopecksAsDigits)
    {
        // Whole roubles as decimal text, split into groups of three from the right. For example,
        // 1234567 roubles gives the groups 567, 234 and 1.
        const std::string digits = std::to_string(count / 10000);
        // Drops the third and fourth decimals: count 142199 gives 21 kopecks.
        const unsigned kopecks = unsigned(count % 10000 / 100);
        std::vector<unsigned> groups; // least significant first
        // The first group taken may be shorter than three digits; begin is clamped at 0.
        for (int end = int(digits.size()); end > 0; end -= 3) {
            const int begin = end >= 3 ? end - 3 : 0;
            groups.push_back(unsigned(std::stoul(digits.substr(begin, end - begin))));
        }
        std::string text;
        // Higher groups are spelled only when non-zero. Thousands (g == 1) take the feminine
        // forms, so 2000 becomes "две тысячи".
        for (int g = int(groups.size()) - 1; g >= 1; --g)
            if (groups[g] != 0)
                text += hundreds(groups[g], g == 1) + scaleWord(g, groups[g]) + " ";
        // The lowest group's words appear only when it is non-zero, but the rouble word always
        // follows, its form set by that group. For example, 1000 roubles has groups[0] 0 and so
        // ends in "рублей".
        text += groups[0] != 0 ? hundreds(groups[0], false) : std::string();
        text += scaleWord(0, groups[0]) + " ";
        // Kopecks are written as two digits when asked, and also when they are zero, so zero in
        // words mode is "00 копеек".
        if (kopecksAsDigits || kopecks == 0) {
            text += (kopecks < 10 ? "0" : "") + std::to_string(kopecks) + " " + kopeckWord(kopecks);
        } else {
            text += hundreds(kopecks, true) + kopeckWord(kopecks);
        }
        // A count under 10000 has no whole rouble, so "ноль" is prepended. Capitalising happens
        // later in expectedWords.
        if (count < 10000)
            text = "ноль " + text;
        return text;
    }

private:
    enum Plural { One, Few, Many };
    // Endings 11 to 19 take the many form; otherwise the last digit decides: 1 gives one, 2 to 4
    // give few. For example, 21 is one, 22 is few and 112 is many.
    static Plural plural(unsigned n)
    {
        const unsigned last2 = n % 100;
        if (last2 >= 11 && last2 <= 19)
            return Many;
        const unsigned last = n % 10;
        return last == 1 ? One : (last >= 2 && last <= 4 ? Few : Many);
    }
    // Words of 1..999 with a trailing blank.
    static std::string hundreds(unsigned n, bool feminine)
    {
        static const char* h[] = {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
        static const char* t[] = {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
        static const char* small[] = {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять",
                                      "десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
                                      "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
        // Zero gives an empty string, which callers rely on to skip empty groups.
        std::vector<std::string> words;
        if (n / 100)
            words.push_back(h[n / 100]);
        const unsigned rest = n % 100;
        if (rest >= 20) {
            words.push_back(t[rest / 10]);
            if (rest % 10)
                words.push_back(small[rest % 10]);
        } else if (rest) {
            words.push_back(small[rest]);
        }
        std::string out;
        // Each word is copied, so the feminine swap leaves the static tables untouched.
        for (std::string w : words) {
            if (feminine && w == "один")
                w = "одна";
            if (feminine && w == "два")
                w = "две";
            out += w + " ";
        }
        return out;
    }
    static std::string scaleWord(int group, unsigned n)
    {
        static const char* forms[5][3] = {{"рубль", "рубля", "рублей"},
                                          {"тысяча", "тысячи", "тысяч"},
                                          {"миллион", "миллиона", "миллионов"},
                                          {"миллиард", "миллиарда", "миллиардов"},
                                          {"триллион", "триллиона", "триллионов"}};
        // Non-negative int64 counts reach at most 922337203685477 roubles, five groups, so group
        // stays within the five rows.
        return forms[group][plural(n)];
    }
    static std::string kopeckWord(unsigned k)
    {
        static const char* forms[] = {"копейка", "копейки", "копеек"};
        return forms[plural(k)];
    }
};

std::string expectedWords(std::uint64_t count, bool asDigits)
{
    QString s = QString::fromStdString(ReferenceSpeller::spell(count, asDigits));
    // Capitalises the first letter. mid(1, 256) keeps at most 257 characters in all, the same cap
    // the length tests check.
    return (s.left(1).toUpper() + s.mid(1, 256)).toStdString();
}

void expectSameAsReference(std::int64_t count)
{
    // The reference takes an unsigned count, so only non-negative counts are passed here.
    for (bool asDigits : {true, false})
        ASSERT_EQ(MoneyToWords(asDigits, Money::fromCount(count)).toStdString(), expectedWords(std::uint64_t(count), asDigits))
            << count << (asDigits ? " digits" : " words");
}

TEST(MoneyToWords, EveryGroupSizeAndEveryEndingAgreeWithTheReference)
{
    // Each group, 0 to 999 in it alone and under a leading 1 in the group above.
    std::int64_t unit = 10000;
    // unit is 10000 times 1000 to the group's power. In group 4 it is 10^16, and 922 × 10^16 is
    // the last multiple below the int64 maximum; the leading-1 variant is skipped there for the
    // same reason.
    for (int group = 0; group < 5; ++group, unit *= 1000)
        // The largest count holds 922 trillions.
        for (std::int64_t n = 0; n < (group == 4 ? 923 : 1000); ++n) {
            expectSameAsReference(n * unit);
            if (group < 4)
                expectSameAsReference(n * unit + 1000 * unit);
        }
    // Every kopeck ending under a few rouble amounts, third and fourth decimals dropped.
    for (std::int64_t r : {0LL, 1LL, 21LL, 1000LL, 123456789LL})
        for (std::int64_t k = 0; k < 100; ++k)
            for (std::int64_t tail : {0LL, 99LL})
                expectSameAsReference(r * 10000 + k * 100 + tail);
}

TEST(MoneyToWords, PseudoRandomAmountsAgreeWithTheReference)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top five bits modulo 19 pick between 1 and 19 digits; 10^19 still fits in the
        // unsigned limit.
        const int digits = 1 + int((state >> 59) % 19); // 1 to 19 digits of the count
        std::uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        // The final modulo by the int64 maximum keeps the count non-negative after the cast.
        const std::int64_t count = std::int64_t((state >> 1) % limit % std::uint64_t(std::numeric_limits<std::int64_t>::max()));
        expectSameAsReference(count);
    }
}

TEST(MoneyToWords, LargestAmountsStayWithin257Characters)
{
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    expectSameAsReference(largest);
    expectSameAsReference(7777777777777777777LL);
    expectSameAsReference(999999999999999999LL);
    for (std::int64_t count : {largest, std::int64_t(7777777777777777777LL), std::int64_t(3777777777777777777LL), std::numeric_limits<std::int64_t>::min()})
        for (bool asDigits : {true, false})
            EXPECT_LE(MoneyToWords(asDigits, Money::fromCount(count)).size(), 257) << count;
    // The int64 maximum, 9223372036854775807, splits into 922337203685477 roubles and 5807
    // hundredths of a kopeck, which become 58 kopecks.
    EXPECT_EQ(MoneyToWords(true, Money::fromCount(largest)).toStdString(),
              "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три миллиона "
              "шестьсот восемьдесят пять тысяч четыреста семьдесят семь рублей 58 копеек");
    // The minimum is checked only by its start and by the length cap, since the reference cannot
    // take a negative count.
    EXPECT_TRUE(MoneyToWords(true, Money::fromCount(std::numeric_limits<std::int64_t>::min()))
                    .startsWith(QStringLiteral("Минус девятьсот двадцать два триллиона")));
}

TEST(MoneyToWords, LongestTextsFitWithoutBeingCut)
{
    // The longest words in every group: 888 in each place, kopecks in words.
    const std::int64_t longest = 8888888888888888888LL;
    for (std::int64_t count : {longest, -longest}) {
        const QString words = MoneyToWords(false, Money::fromCount(count));
        EXPECT_LE(words.size(), 257);
        EXPECT_TRUE(words.endsWith(QStringLiteral("восемь рублей восемьдесят восемь копеек"))) << count;
    }
    expectSameAsReference(longest);
    EXPECT_EQ(MoneyToWords(false, Money::fromCount(longest)).size(), 215);
}

} // namespace
