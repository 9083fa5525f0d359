#include "platform/office/TemplateFile.h"

#include <QFileInfo>

namespace office {

namespace {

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

bool isTextTemplate(const QString& file)
{
    return QFileInfo(file).fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

} // namespace office
