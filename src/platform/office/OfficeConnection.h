#pragma once

// Private to the office layer: our connection to the office over its pipe.

#include "UnoSupport.h"

#include <com/sun/star/lang/XComponent.hpp>

#include <mutex>

namespace office {

// One UNO bridge to the office and what it serves: the office's component
// context and desktop. The bridge is ours, so that dropping it ends every
// wait on it at once, whatever the office does. Use it from the thread that
// uses the office, except drop().
class OfficeConnection {
public:
    // Connects over the pipe. Throws css::uno::Exception while nobody
    // listens, and once the wait under `limit` has been cut short.
    void open(const QString& pipeName, const CallLimit& limit);
    // Any thread: every call on the connection returns at once, with an
    // exception.
    void drop() noexcept;
    void forget();

    bool is() const { return desktop_.is(); }
    const Reference<css::uno::XComponentContext>& context() const { return context_; }
    const Reference<css::frame::XDesktop>& desktop() const { return desktop_; }
    // What of the office shows on the screen: the user's documents (ours
    // stay hidden until they are handed over), or any window, the start
    // centre too, from which the user may make documents of their own.
    enum class Shown { Documents, Windows };
    bool shows(Shown what) const;

private:
    Reference<css::uno::XComponentContext> context_;
    Reference<css::frame::XDesktop> desktop_;
    std::mutex bridgeMutex_;
    Reference<css::lang::XComponent> bridge_;
};

} // namespace office
