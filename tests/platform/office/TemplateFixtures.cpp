/*
 * Writes template files into a scratch folder for the office tests. Some are unusable, built from
 * the installed samples or from noise. The others are one memo in several encodings. It also gives
 * the file digest and the office lock-file listing that tests compare before and after opening a
 * file. Every builder goes through write, which creates the folder first and returns the path it
 * aimed at, so each returned case names its file.
 */
#include "platform/office/TemplateFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>

namespace template_fixtures {

namespace {

const QString kSamples = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");

// An unreadable sample yields an empty byte array, so a fixture built from it has no content.
QByteArray sample(const char* name)
{
    QFile in(kSamples + QString::fromUtf8(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The path is returned even when the file cannot be opened, in which case nothing is written.
QString write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString file = folder + QLatin1Char('/') + name;
    // mkpath creates any missing parent folders, so callers can pass a folder that does not yet
    // exist.
    QDir().mkpath(folder);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return file;
}

// The same bytes every run.
QByteArray noise(int size)
{
    // The fixed seed makes std::mt19937 produce the same sequence on every run, so the damaged
    // file always holds the same bytes.
    std::mt19937 random(20240305);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Windows-1251 for the letters a memo uses (Cyrillic, ASCII, "№").
QByteArray windows1251(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The letters А–я are one contiguous block in both sets. For example, U+0410 maps to 0xC0
        // and U+044F to 0xFF. Ё, ё and № sit outside that block and get their own bytes. Anything
        // else becomes '?'.
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u >= 0x0410 && u <= 0x044F)
            out += static_cast<char>(0xC0 + (u - 0x0410));
        else if (u == 0x0401 || u == 0x0451)
            out += static_cast<char>(u == 0x0401 ? 0xA8 : 0xB8);
        else if (u == 0x2116)
            out += static_cast<char>(0xB9);
        else
            out += '?';
    }
    return out;
}

} // namespace

std::vector<UnusableCase> writeUnusableTemplates(const QString& folder)
{
    using Reason = office::UnusableTemplate::Reason;
    using Kind = office::DocumentKind;
    // Half of the invoice and the first 3000 bytes of the contract give files that begin like real
    // documents but cannot be loaded.
    const QByteArray invoice = sample("Счет на оплату.xls");
    const QByteArray contract = sample("Договор на проектирование.doc");
    return {
        {write(folder, QStringLiteral("empty.doc"), {}), false, Reason::Empty, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("empty.xls"), {}), true, Reason::Empty, Kind::Spreadsheet, Kind::Other},
        {write(folder, QStringLiteral("damaged.doc"), noise(5000)), false, Reason::Damaged, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("damaged.xls"), invoice.left(invoice.size() / 2)), true, Reason::Damaged, Kind::Spreadsheet, Kind::Other},
        {write(folder, QStringLiteral("обрезанный.doc"), contract.left(3000)), false, Reason::Damaged, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("upper.XLS"), invoice), false, Reason::OtherKind, Kind::Text, Kind::Spreadsheet},
        {write(folder, QStringLiteral("Договор.xls"), contract), true, Reason::OtherKind, Kind::Spreadsheet, Kind::Text},
    };
}

std::vector<TextCase> writeTextTemplates(const QString& folder, const QString& text)
{
    // This is the little-endian byte order mark. Each UTF-16 unit is then written low byte first.
    // For example, "№" (U+2116) becomes 0x16 then 0x21.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16 += static_cast<char>(c.unicode() & 0xFF);
        utf16 += static_cast<char>(c.unicode() >> 8);
    }
    return {
        {"UTF-8", write(folder, QStringLiteral("utf8.txt"), text.toUtf8())},
        {"UTF-8 with BOM", write(folder, QStringLiteral("bom.txt"), "\xEF\xBB\xBF" + text.toUtf8())},
        {"Windows-1251", write(folder, QStringLiteral("Записка 1251.TXT"), windows1251(text))},
        {"UTF-16", write(folder, QStringLiteral("utf16.txt"), utf16)},
    };
}

// An unreadable file gives an empty digest, not a hash.
QByteArray digest(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QStringList lockFiles(const QString& folder)
{
    // QDir::Hidden is needed because names that start with a dot are hidden on Unix.
    return QDir(folder).entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden);
}

} // namespace template_fixtures
