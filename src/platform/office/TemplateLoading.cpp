/*
 * Guards the loading of a template as a new office document in three steps: checkTemplateFile
 * looks at the file on disk, templateLoadArguments builds the load request, and
 * checkLoadedTemplate judges what the office made of it. documentKind and readAsPlainText inspect
 * the loaded component for that last check. proposedSaveFormat asks the office's module manager
 * which filter its Save dialog would offer. The local helper argument serves both the model's load
 * arguments and the module settings, since both are sequences of named properties.
 */
#include "TemplateLoading.h"

#include <QFile>
#include <QFileInfo>

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XModuleManager.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>

#include <tuple>
#include <vector>

namespace office {

namespace {

// Returns the string value of the first property with this name. It returns an empty string when
// no property has the name, or when its value is no string, because the failed >>= extraction
// leaves the default-constructed value as it was.
QString argument(const css::uno::Sequence<css::beans::PropertyValue>& arguments, const char* name)
{
    for (sal_Int32 i = 0; i < arguments.getLength(); ++i) {
        if (arguments[i].Name.equalsAscii(name)) {
            rtl::OUString value;
            arguments[i].Value >>= value;
            return toQString(value);
        }
    }
    return {};
}

// The office's plain-text imports ("Text", "Text (encoded)", "Text - txt -
// csv (StarCalc)", ...): what it falls back to for bytes it does not know.
bool readAsPlainText(const Reference<css::frame::XModel>& model)
{
    // When the load arguments carry no FilterName, the empty result does not start with "Text", so
    // the document counts as not read as plain text.
    return argument(model->getArgs(), "FilterName").startsWith(QLatin1String("Text"));
}

} // namespace

// The order sets the error: a missing path is a plain OfficeError, a directory or other
// non-regular entry is Damaged, and a zero-byte file is Empty. The kind is used only in the
// message.
void checkTemplateFile(const QString& file, DocumentKind kind)
{
    const QFileInfo info(file);
    if (!info.exists())
        throw OfficeError(QStringLiteral("No template file %1").arg(file));
    if (!info.isFile())
        throw UnusableTemplate(UnusableTemplate::Reason::Damaged, file, kind);
    if (info.size() == 0)
        throw UnusableTemplate(UnusableTemplate::Reason::Empty, file, kind);
}

css::uno::Sequence<css::beans::PropertyValue> templateLoadArguments(const QString& file)
{
    std::vector<css::beans::PropertyValue> arguments{property("AsTemplate", css::uno::Any(true)),
                                                     property("Hidden", css::uno::Any(true))};
    // Only text templates are read in full here. If the file cannot be opened, or is UTF-16 and so
    // gets empty options, no filter is set and the office picks its import itself.
    if (isTextTemplate(file)) {
        QFile in(file);
        const QString options = in.open(QIODevice::ReadOnly) ? textTemplateOptions(in.readAll()) : QString();
        if (!options.isEmpty()) {
            // FilterName and FilterOptions are added together, since the options are meant for
            // this encoded text import.
            arguments.push_back(property("FilterName", css::uno::Any(rtl::OUString::createFromAscii("Text (encoded)"))));
            arguments.push_back(property("FilterOptions", css::uno::Any(toOUString(options))));
        }
    }
    return css::uno::Sequence<css::beans::PropertyValue>(arguments.data(), static_cast<sal_Int32>(arguments.size()));
}

// A component without XServiceInfo is Other. Spreadsheet is tested first, and a web document
// counts as Text, like a text document.
DocumentKind documentKind(const Reference<css::lang::XComponent>& document)
{
    const Reference<css::lang::XServiceInfo> info(document, UNO_QUERY);
    if (!info.is())
        return DocumentKind::Other;
    const auto is = [&](const char* service) { return info->supportsService(rtl::OUString::createFromAscii(service)); };
    if (is("com.sun.star.sheet.SpreadsheetDocument"))
        return DocumentKind::Spreadsheet;
    if (is("com.sun.star.text.TextDocument") || is("com.sun.star.text.WebDocument"))
        return DocumentKind::Text;
    return DocumentKind::Other;
}

void checkLoadedTemplate(const Reference<css::lang::XComponent>& document, const QString& file, DocumentKind kind)
{
    using Reason = UnusableTemplate::Reason;
    // A null component means the office produced nothing from the file, which is reported as a
    // damaged template.
    if (!document.is())
        throw UnusableTemplate(Reason::Damaged, file, kind);
    // All three facts are read inside one unoCall, so any UNO failure or timeout becomes an
    // OfficeError that names the file.
    const auto [found, untitled, plainText] = unoCall(QStringLiteral("Cannot open %1").arg(file), [&] {
        const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
        // An empty URL means an untitled document, i.e. one made from the template. A URL means
        // the office opened the file itself.
        return std::tuple{documentKind(document), model->getURL().isEmpty(), readAsPlainText(model)};
    });
    // Example: Text is wanted. A Spreadsheet found gives OtherKind, and a component of neither
    // kind gives Damaged. The found kind goes into the message.
    if (found != kind)
        throw UnusableTemplate(found == DocumentKind::Other ? Reason::Damaged : Reason::OtherKind, file, kind, found);
    // A document that kept the file's URL is Damaged. So is a non-.txt template that the office
    // read through a Text import, e.g. bytes it did not recognise as its format.
    if (!untitled || (plainText && !isTextTemplate(file)))
        throw UnusableTemplate(Reason::Damaged, file, kind);
}

// Creates the ModuleManager, names the document's module with identify, and looks that name up
// through the same object's XNameAccess to get the module settings. It returns their
// ooSetupFactoryDefaultFilter, or an empty string when it is absent.
QString proposedSaveFormat(const Reference<css::lang::XComponent>& document)
{
    // The context is fetched before unoCall, so starting the office does not count against the
    // call limit.
    const Reference<css::uno::XComponentContext> context = officeContext();
    return unoCall(QStringLiteral("Cannot read the document's save format"), [&] {
        const Reference<css::frame::XModuleManager> modules(
            context->getServiceManager()->createInstanceWithContext(
                rtl::OUString::createFromAscii("com.sun.star.frame.ModuleManager"), context),
            UNO_QUERY_THROW);
        const Reference<css::container::XNameAccess> moduleSettings(modules, UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> settings;
        moduleSettings->getByName(modules->identify(document)) >>= settings;
        return argument(settings, "ooSetupFactoryDefaultFilter");
    });
}

} // namespace office
