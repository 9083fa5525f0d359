#pragma once

#include "core/Money.h"

#include <QString>

// Amounts of money in Russian words, in roubles and kopecks, as documents
// write the amount in words ("Двадцать один рубль 05 копеек"). Plain
// routines without state, QtCore only; integer arithmetic throughout.
namespace documents {

// The amount in words with its first letter raised by Unicode rules, at most
// 257 characters. Kopecks as two digits or in words; the third and fourth
// decimals are dropped, not rounded. A negative amount reads "Минус " and the
// words of its magnitude.
QString MoneyToWords(bool kopecksAsDigits, Money amount);

// The words of n (1 to 999) followed by the scale word in the form n asks
// for: scale 1 рубль, 2 тысяча, 3 миллион, 4 миллиард, 5 триллион; with
// feminine set, the kopeck word instead of the scale word. Thousands and
// kopecks take the feminine units. Every word is followed by one blank,
// except the kopeck word. Empty for arguments out of range.
QString TripletToWords(int n, int scale, bool feminine);

// The kopeck part (k 0 to 99): "05 копеек" as digits, "пять копеек" in words;
// 0 is "00 копеек" either way. Empty for k out of range.
QString KopecksToText(int k, bool asDigits);

} // namespace documents
