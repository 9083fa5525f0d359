/*
 * Finds the colour that a number format code gives a value. The code is split into its ";"
 * sections. The section is then chosen by the value: the first for positive numbers, the second
 * for negatives, the third for zero and the fourth for text, with a fallback to the first when a
 * number's section is missing. The first recognised bracket tag in that section gives the colour.
 * Codes without "[" are rejected before any splitting.
 */
#include "FormatColor.h"

#include <QStringList>

#include <array>

namespace lisdor {
namespace {

// Sections apart at ";" outside quotes, brackets and escapes.
QStringList sections(const QString& code)
{
    // Starts with one empty section, so a code without ";" gives one section and a trailing ";"
    // gives an empty last one.
    QStringList out{QString()};
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // Outside quotes, a backslash and the character after it are copied together, so an
        // escaped ";" or quote neither splits nor toggles anything.
        if (c == u'\\' && !quoted && i + 1 < code.size()) {
            out.last() += c;
            out.last() += code[++i];
            continue;
        }
        // Quotes and brackets stay in the section text; only a separating ";" is dropped. For
        // example, 0;[Red]"a;b" splits into 0 and [Red]"a;b".
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (!quoted && c == u']')
            bracket = false;
        else if (!quoted && !bracket && c == u';') {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    return out;
}

std::optional<QColor> colorTag(const QString& section)
{
    static const std::array<std::pair<const char*, QRgb>, 8> kNames = {{{"black", 0x000000},
                                                                        {"white", 0xFFFFFF},
                                                                        {"red", 0xFF0000},
                                                                        {"green", 0x00FF00},
                                                                        {"blue", 0x0000FF},
                                                                        {"yellow", 0xFFFF00},
                                                                        {"magenta", 0xFF00FF},
                                                                        {"cyan", 0x00FFFF}}};
    // Excel's default palette, entries 1 to 16 of [ColorN]; the rest shown black.
    static const std::array<QRgb, 16> kPalette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                                  0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                                                  0x800080, 0x008080, 0xC0C0C0, 0x808080};
    // Tags are tried from left to right and the first colour tag wins. Tags such as [>100] match
    // neither a name nor colorN and are passed over.
    for (qsizetype at = section.indexOf(u'['); at >= 0; at = section.indexOf(u'[', at + 1)) {
        const qsizetype end = section.indexOf(u']', at);
        // An unclosed bracket ends the search with no colour.
        if (end < 0)
            break;
        // Lower-casing makes [RED], [Red] and [red] all match.
        const QString tag = section.mid(at + 1, end - at - 1).toLower();
        for (const auto& [name, rgb] : kNames)
            if (tag == QLatin1String(name))
                return QColor(rgb);
        if (tag.startsWith(QLatin1String("color"))) {
            // "color3" gives 3. "color", "colorx" or "color-2" give 0 or less, so the tag is
            // passed over. [Color20] is past the palette and gives black.
            const int n = tag.mid(5).toInt();
            if (n >= 1 && n <= int(kPalette.size()))
                return QColor(kPalette[size_t(n - 1)]);
            if (n > 0)
                return QColor(Qt::black);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QColor> formatColor(const QString& code, const sheet::Value& value)
{
    // Without any "[" there can be no tag, so the split is skipped.
    if (!code.contains(u'['))
        return std::nullopt;
    const QStringList parts = sections(code);
    int index = 0;
    if (value.isText()) {
        // Text uses only the fourth section. With fewer than four sections text gets no colour,
        // even if the first section has one.
        if (parts.size() < 4)
            return std::nullopt;
        index = 3;
    } else if (value.isNumber()) {
        const double v = value.number();
        // With "[Blue]0;[Red]0", the value -5 picks Red. The value 0 picks Blue, because there is
        // no third section and index stays 0.
        if (v < 0 && parts.size() >= 2)
            index = 1;
        else if (v == 0 && parts.size() >= 3)
            index = 2;
    } else {
        // Any value that is neither text nor a number gets no colour.
        return std::nullopt;
    }
    return colorTag(parts[index]);
}

} // namespace lisdor
