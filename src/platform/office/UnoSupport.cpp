/*
 * Converts between the layer's Qt values and UNO values: strings, local paths and file URLs, and
 * named property values. It also turns a caught UNO exception into an OfficeError and reads the
 * per-call time limit from the office settings.
 */
#include "UnoSupport.h"

#include "platform/office/Office.h"

#include <QUrl>

namespace office {

rtl::OUString toOUString(const QString& text)
{
    // Copies the UTF-16 code units as they are, with the length in code units, so surrogate pairs
    // survive unchanged.
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

QString toQString(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

QString fileUrl(const QString& path)
{
    // FullyEncoded percent-encodes non-ASCII path characters, such as Cyrillic names, in the URL
    // handed to the office.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString fromFileUrl(const QString& url)
{
    const QUrl parsed(url);
    // A URL that is not a local file comes back unchanged.
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

css::beans::PropertyValue property(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue result;
    result.Name = rtl::OUString::createFromAscii(name);
    result.Value = value;
    return result;
}

void throwOfficeError(const QString& what, const css::uno::Exception& error)
{
    const QString message = toQString(error.Message);
    // Example: what "Cannot open a.ott" with message "I/O error" gives "Cannot open a.ott: I/O
    // error". An empty message gives what alone.
    throw OfficeError(message.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, message));
}

int callLimitMs()
{
    return Office::instance().settings().callTimeoutMs;
}

} // namespace office
