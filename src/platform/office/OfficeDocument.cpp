/*
 * Loads a template as a new hidden document on the office desktop, checks that it is of the wanted
 * kind, and closes it on failure or in the destructor unless show() has handed it to the user.
 * close() clears the component and drops the shared open flag, so both open() and the holders of
 * openFlag() see the document gone.
 */
#include "OfficeDocument.h"

#include "platform/office/Office.h"
#include "TemplateLoading.h"

#include <QFileInfo>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace office {

OfficeDocument::OfficeDocument(const QString& templateFile, DocumentKind kind)
{
    checkTemplateFile(templateFile, kind);
    const QString file = QFileInfo(templateFile).absoluteFilePath();
    const Reference<css::frame::XDesktop> desktop = officeDesktop();
    component_ = unoCall(QStringLiteral("Cannot open %1").arg(templateFile), [&] {
        Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
        return loader->loadComponentFromURL(toOUString(fileUrl(file)), rtl::OUString::createFromAscii("_blank"), 0,
                                            templateLoadArguments(file));
    });
    try {
        checkLoadedTemplate(component_, templateFile, kind);
    } catch (const OfficeError&) {
        // A loaded document of the wrong kind is closed before the error propagates, so no hidden
        // document is left behind in the office.
        close();
        throw;
    }
}

OfficeDocument::~OfficeDocument()
{
    if (!shown_)
        close();
}

Reference<css::frame::XModel> OfficeDocument::model() const
{
    return Reference<css::frame::XModel>(component_, UNO_QUERY);
}

QString OfficeDocument::saveFormat() const
{
    return proposedSaveFormat(component_);
}

void OfficeDocument::show()
{
    // Without a display, or once closed, nothing is shown and shown_ stays false, so the
    // destructor still closes the document.
    if (Office::instance().settings().headless || !component_.is())
        return;
    unoCall(QStringLiteral("Cannot show the document"), [&] {
        const Reference<css::frame::XFrame> frame = model()->getCurrentController()->getFrame();
        const Reference<css::awt::XWindow> window = frame->getContainerWindow();
        window->setVisible(true);
        Reference<css::awt::XTopWindow> top(window, UNO_QUERY);
        if (top.is())
            top->toFront();
    });
    // Set only after the window calls returned without throwing, so a failed show leaves the
    // document ours to close.
    shown_ = true;
    noteShownDocument();
}

void OfficeDocument::close() noexcept
{
    *open_ = false;
    // The flag falls first, even when there is no component, so holders of openFlag() never see
    // true after close().
    if (!component_.is())
        return;
    try {
        const CallLimit limit(callLimitMs());
        // close(true) hands ownership to any listener that vetoes the close; a component without
        // XCloseable is disposed instead.
        Reference<css::util::XCloseable> closeable(component_, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            component_->dispose();
    } catch (const css::uno::Exception&) {
        // Already closed, or the office is gone: nothing is left to close.
    }
    component_.clear();
}

} // namespace office
