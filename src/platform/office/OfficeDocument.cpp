#include "OfficeDocument.h"

#include "platform/office/Office.h"

#include <QFileInfo>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace office {

OfficeDocument::OfficeDocument(const QString& templateFile)
{
    const QFileInfo info(templateFile);
    if (!info.isFile())
        throw OfficeError(QStringLiteral("No template file %1").arg(templateFile));
    const Reference<css::frame::XDesktop> desktop = officeDesktop();
    component_ = unoCall(QStringLiteral("Cannot open %1").arg(templateFile), [&] {
        Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> arguments(2);
        arguments[0] = property("AsTemplate", css::uno::Any(true));
        arguments[1] = property("Hidden", css::uno::Any(true));
        return loader->loadComponentFromURL(toOUString(fileUrl(info.absoluteFilePath())),
                                            rtl::OUString::createFromAscii("_blank"), 0, arguments);
    });
    if (!component_.is())
        throw OfficeError(QStringLiteral("Cannot open %1").arg(templateFile));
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

void OfficeDocument::show()
{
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
    shown_ = true;
}

void OfficeDocument::close() noexcept
{
    *open_ = false;
    if (!component_.is())
        return;
    try {
        const CallLimit limit(callLimitMs());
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
