/*
 * Implements the Word-shaped facade over the office's word processor. Impl keeps every document
 * added, oldest first. The active document is the newest one still open, and every Find and test
 * helper works on it. Find::execute runs its search through one replace descriptor that is cached
 * per document in Impl. setVisible records the flag and shows the open documents, and
 * Documents::add shows a new document at once when the flag is already set.
 */
#include "platform/office/WordApplication.h"

#include "platform/office/Office.h"
#include "OfficeDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include <vector>

namespace office {

// Documents stay in the vector after they are closed. Members that want a live document skip them
// by checking open().
struct WordApplication::Impl {
    std::vector<std::unique_ptr<OfficeDocument>> documents;
    // One descriptor serves every search of a document: making one per key
    // costs a third of a fill.
    const OfficeDocument* searched = nullptr;
    Reference<css::util::XReplaceDescriptor> descriptor;

    // Keeps the descriptor while the same document is searched. A different document, or a
    // descriptor cleared by closeActiveDocument, makes a new one from that document. The pointer
    // is only compared, never dereferenced.
    const Reference<css::util::XReplaceDescriptor>& descriptorFor(const OfficeDocument& document,
                                                                 const Reference<css::util::XReplaceable>& replaceable)
    {
        if (searched != &document || !descriptor.is()) {
            descriptor = replaceable->createReplaceDescriptor();
            searched = &document;
        }
        return descriptor;
    }

    // Searches from the newest document. Example: A and B added, B closed, gives A. With all
    // closed, it throws.
    OfficeDocument& active()
    {
        for (auto it = documents.rbegin(); it != documents.rend(); ++it)
            if ((*it)->open())
                return **it;
        throw OfficeError(QStringLiteral("No document is open"));
    }
};

// Starting the office in the constructor makes a start failure surface here, not at the first
// document.
WordApplication::WordApplication() : impl_(std::make_unique<Impl>())
{
    Office::instance().ensureRunning();
}

WordApplication::~WordApplication() = default;

// A new document made while the application is visible is shown at once. Otherwise a later
// setVisible(true) shows it.
void Documents::add(const QString& templateFile)
{
    word_.impl_->documents.push_back(std::make_unique<OfficeDocument>(templateFile, DocumentKind::Text));
    if (word_.visible_)
        word_.impl_->documents.back()->show();
}

// Counts only documents still open. Closed ones are still held but do not count.
int Documents::count() const
{
    int open = 0;
    for (const auto& document : word_.impl_->documents)
        open += document->open() ? 1 : 0;
    return open;
}

// No criteria are kept, so there is nothing to clear.
void Find::clearFormatting() {}

void Find::setWrap(int wrap)
{
    // Stored only. execute does not read it.
    wrap_ = wrap;
}

int Find::execute(const FindExecute& arguments)
{
    // The active document is taken before unoCall, so "No document is open" comes out as its own
    // message, not as a replace failure.
    OfficeDocument& document = word_.impl_->active();
    return unoCall(QStringLiteral("Cannot replace %1").arg(arguments.findText), [&] {
        Reference<css::util::XReplaceable> replaceable(document.component(), UNO_QUERY_THROW);
        const Reference<css::util::XReplaceDescriptor>& descriptor = word_.impl_->descriptorFor(document, replaceable);
        descriptor->setSearchString(toOUString(arguments.findText));
        descriptor->setReplaceString(toOUString(arguments.replaceWith));
        const Reference<css::util::XSearchDescriptor> search(descriptor, UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> options(descriptor, UNO_QUERY_THROW);
        // Both options are set on every call, because the descriptor is shared and would otherwise
        // keep the previous call's values.
        setProperty(options, "SearchWords", arguments.matchWholeWord);
        setProperty(options, "SearchRegularExpression", arguments.matchWildcards);
        switch (arguments.replace) {
        case WdReplaceAll:
            // Returns the office's count of replacements.
            return static_cast<int>(replaceable->replaceAll(search));
        case WdReplaceOne: {
            // Replaces only the first match, counted from the document start, by writing the
            // replacement into the found range. Returns 0 or 1.
            Reference<css::text::XTextRange> found(replaceable->findFirst(search), UNO_QUERY);
            if (!found.is())
                return 0;
            found->setString(toOUString(arguments.replaceWith));
            return 1;
        }
        default:
            // WdReplaceNone, or any other value, only searches. The document is left unchanged,
            // and the result is 1 when a match exists.
            return replaceable->findFirst(search).is() ? 1 : 0;
        }
    });
}

// False only records the flag: windows already shown stay shown. Documents that are already closed
// are skipped.
void WordApplication::setVisible(bool visible)
{
    visible_ = visible;
    if (!visible)
        return;
    for (const auto& document : impl_->documents)
        if (document->open())
            document->show();
}

// Stores a copy of the active document as UTF-8 text with LF line ends in a temporary directory
// and reads it back. storeToURL does not change the document's own location. The directory is
// removed when the function returns.
QString WordApplication::activeDocumentText() const
{
    OfficeDocument& document = impl_->active();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("text.txt"));
    unoCall(QStringLiteral("Cannot read the document's text"), [&] {
        Reference<css::frame::XStorable> storable(document.component(), UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> arguments(2);
        arguments[0] = property("FilterName", css::uno::Any(rtl::OUString::createFromAscii("Text (encoded)")));
        arguments[1] = property("FilterOptions", css::uno::Any(rtl::OUString::createFromAscii("UTF8,LF")));
        storable->storeToURL(toOUString(fileUrl(file)), arguments);
    });
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("Cannot read the document's text"));
    QString result = QString::fromUtf8(text.readAll());
    // A leading byte order mark, if the export writes one, is dropped so the text starts with the
    // document's first character.
    if (result.startsWith(QChar(0xFEFF)))
        result.remove(0, 1);
    return result;
}

QString WordApplication::activeDocumentSaveFormat() const
{
    return impl_->active().saveFormat();
}

// The cached descriptor belongs to the document being closed, so it is dropped first and the next
// search builds a new one.
void WordApplication::closeActiveDocument()
{
    impl_->descriptor.clear();
    impl_->searched = nullptr;
    impl_->active().close();
}

} // namespace office
