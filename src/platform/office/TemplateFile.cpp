/*
 * Builds the user-facing Russian messages for unusable templates and derives the office's import
 * options for plain-text templates. Those options are the character set and the line ends, both
 * read from the file's bytes.
 */
#include "platform/office/TemplateFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace office {

namespace {

// Anything other than a spreadsheet, Other included, gets the Word phrase that completes the
// messages' sentence.
QString kindName(DocumentKind kind)
{
    return kind == DocumentKind::Spreadsheet ? QStringLiteral("книгой Excel") : QStringLiteral("документом Word");
}

// Which name a template of the kind found would need.
QString renameHint(DocumentKind found)
{
    switch (found) {
    case DocumentKind::Spreadsheet:
        return QStringLiteral("Это таблица: шаблоны таблиц должны иметь расширение .xls или .xlt (строчными буквами).");
    case DocumentKind::Text:
        return QStringLiteral("Это текстовый документ: такие шаблоны должны иметь расширение .doc, .rtf, .htm или .txt.");
    // No hint fits Other: the empty result makes templateMessage leave the second line out.
    case DocumentKind::Other:
        break;
    }
    return {};
}

QString templateMessage(UnusableTemplate::Reason reason, const QString& file, DocumentKind wanted, DocumentKind found)
{
    const QString name = QFileInfo(file).fileName();
    switch (reason) {
    case UnusableTemplate::Reason::Empty:
        return QStringLiteral("Шаблон \"%1\" пуст (0 байт): документ из него создать нельзя.").arg(name);
    case UnusableTemplate::Reason::Damaged:
        return QStringLiteral("Шаблон \"%1\" повреждён или не является %2: документ из него создать нельзя.")
            .arg(name, kindName(wanted));
    case UnusableTemplate::Reason::OtherKind: {
        const QString text = QStringLiteral("Шаблон \"%1\" не является %2: документ из него создать нельзя.").arg(name, kindName(wanted));
        const QString hint = renameHint(found);
        return hint.isEmpty() ? text : text + QLatin1Char('\n') + hint;
    }
    }
    return {};
}

} // namespace

UnusableTemplate::UnusableTemplate(Reason reason, const QString& file, DocumentKind wanted, DocumentKind found)
    : OfficeError(templateMessage(reason, file, wanted, found)), reason_(reason)
{
}

QString textTemplateOptions(const QByteArray& bytes)
{
    // Text that starts with a UTF-16 byte order mark gets no options.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // decoding runs when the result is taken
    // Bytes that are not valid UTF-8 are taken as MS_1251; empty input decodes cleanly and gives
    // UTF8.
    const QLatin1String encoding = utf8.hasError() ? QLatin1String("MS_1251") : QLatin1String("UTF8");
    // The office finds the line ends of Unicode text only.
    const QLatin1String lineEnd = bytes.contains("\r\n") ? QLatin1String("CRLF")
                                  : bytes.contains('\r')  ? QLatin1String("CR")
                                                          : QLatin1String("LF");
    Q_UNUSED(text);
    // CRLF is tested before a lone CR because CRLF text also contains CR. For example, the valid
    // UTF-8 bytes "a\r\nb" give "UTF8,CRLF".
    return encoding + QLatin1Char(',') + lineEnd;
}

bool isTextTemplate(const QString& file)
{
    // Matches by name alone and case-insensitively, so both notes.txt and NOTES.TXT count.
    return QFileInfo(file).fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

} // namespace office
