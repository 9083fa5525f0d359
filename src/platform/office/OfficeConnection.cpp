/*
 * Keeps one UNO bridge to the office over a named pipe, with the office's component context and
 * desktop reached through it. open() builds the bridge from a local runtime made once per process.
 * drop() disposes the bridge under a mutex, so that another thread can cut a hanging call short.
 * forget() only clears the context and desktop references. shows() walks the desktop's frames to
 * tell whether anything visible is on screen, and it throws when no desktop is held.
 */
#include "OfficeConnection.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/bridge/XBridgeFactory.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/connection/XConnector.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <utility>

#include <signal.h>

namespace office {

namespace {

// The local UNO runtime that talks to the office, made once per process from
// the installed office's own bootstrap file (no environment needed).
Reference<css::uno::XComponentContext> localContext()
{
    // The lambda runs on the first call only; if it throws, the static stays unset and the next
    // call tries again.
    static Reference<css::uno::XComponentContext> context = [] {
        // Set before bootstrapping so the runtime reads fundamentalrc from the folder
        // KERBO_LO_PROGRAM names.
        rtl::Bootstrap::set(rtl::OUString::createFromAscii("URE_BOOTSTRAP"),
                            rtl::OUString::createFromAscii("vnd.sun.star.pathname:" KERBO_LO_PROGRAM "/fundamentalrc"));
        try {
            return cppu::defaultBootstrap_InitialComponentContext();
        } catch (const cppu::BootstrapException& error) {
            throw OfficeStartError(QStringLiteral("The UNO runtime cannot start: %1").arg(toQString(error.getMessage())));
        } catch (const css::uno::Exception& error) {
            throw OfficeStartError(QStringLiteral("The UNO runtime cannot start: %1").arg(toQString(error.Message)));
        }
    }();
    return context;
}

Reference<css::uno::XInterface> localService(const char* name)
{
    const Reference<css::uno::XComponentContext> local = localContext();
    return local->getServiceManager()->createInstanceWithContext(rtl::OUString::createFromAscii(name), local);
}

} // namespace

void OfficeConnection::open(const QString& pipeName, const CallLimit& limit)
{
    // The bridge writes to a socket: an office that goes away must give the
    // next call an exception, not end this program with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // A bridge from an earlier open is disposed first and the old references are cleared, so a
    // failure below leaves none behind.
    drop(); // a connection that broke
    forget();
    Reference<css::connection::XConnector> connector(localService("com.sun.star.connection.Connector"), UNO_QUERY_THROW);
    Reference<css::bridge::XBridgeFactory> factory(localService("com.sun.star.bridge.BridgeFactory"), UNO_QUERY_THROW);
    const Reference<css::bridge::XBridge> bridge = factory->createBridge(
        rtl::OUString(), rtl::OUString::createFromAscii("urp"),
        connector->connect(toOUString(QStringLiteral("pipe,name=%1").arg(pipeName))), nullptr);
    {
        const std::lock_guard lock(bridgeMutex_);
        // Kept under the mutex before any further call on the office, so drop() on another thread
        // can dispose it while getInstance below waits.
        bridge_.set(bridge, UNO_QUERY);
    }
    // Cut short before the bridge was kept: nobody else will drop it.
    if (limit.expired())
        drop();
    Reference<css::uno::XComponentContext> context(
        bridge->getInstance(rtl::OUString::createFromAscii("StarOffice.ComponentContext")), UNO_QUERY_THROW);
    Reference<css::frame::XDesktop> desktop(
        context->getServiceManager()->createInstanceWithContext(rtl::OUString::createFromAscii("com.sun.star.frame.Desktop"),
                                                                context),
        UNO_QUERY_THROW);
    // Set only once both queries succeeded; a failed open leaves both empty, as forget() made
    // them.
    context_ = context;
    desktop_ = desktop;
}

void OfficeConnection::drop() noexcept
{
    Reference<css::lang::XComponent> dropped;
    {
        const std::lock_guard lock(bridgeMutex_);
        // Taken out under the lock but disposed outside it, so a blocking dispose never holds the
        // mutex; a second drop finds null and does nothing.
        dropped = std::exchange(bridge_, nullptr);
    }
    try {
        if (dropped.is())
            dropped->dispose();
    } catch (...) {
        // Gone already.
    }
}

void OfficeConnection::forget()
{
    // The bridge is not touched here; it stays until drop().
    desktop_.clear();
    context_.clear();
}

bool OfficeConnection::shows(Shown what) const
{
    Reference<css::frame::XFramesSupplier> supplier(desktop_, UNO_QUERY_THROW);
    const Reference<css::frame::XFrames> frames = supplier->getFrames();
    for (sal_Int32 i = 0; frames.is() && i < frames->getCount(); ++i) {
        Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
        Reference<css::awt::XWindow2> window(frame.is() ? frame->getContainerWindow() : nullptr, UNO_QUERY);
        if (!window.is() || !window->isVisible())
            continue;
        const Reference<css::frame::XController> controller = frame->getController();
        // A visible frame whose controller has no model counts for Shown::Windows but not for
        // Shown::Documents.
        if (what == Shown::Windows || (controller.is() && controller->getModel().is()))
            return true;
    }
    return false;
}

} // namespace office
