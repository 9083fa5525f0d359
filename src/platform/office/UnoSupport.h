#pragma once

// Private to the office layer: UNO types and the conversions at its boundary.

#include "platform/office/OfficeError.h"
#include "CallLimit.h"

#include <QString>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppu/unotype.hxx>
#include <rtl/ustring.hxx>

#include <utility>

namespace office {

namespace css = ::com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// UTF-16 both ways: an OUString must never be built from Cyrillic UTF-8 bytes.
rtl::OUString toOUString(const QString& text);
QString toQString(const rtl::OUString& text);
QString fileUrl(const QString& path);
QString fromFileUrl(const QString& url);
css::beans::PropertyValue property(const char* name, const css::uno::Any& value);

// The desktop and component context of our running office; starts it when
// needed (throws OfficeStartError).
Reference<css::frame::XDesktop> officeDesktop();
Reference<css::uno::XComponentContext> officeContext();

// The time limit of each call of a request (OfficeSettings::callTimeoutMs).
int callLimitMs();

// Marks that our office shows a document to the user.
void noteShownDocument();

[[noreturn]] void throwOfficeError(const QString& what, const css::uno::Exception& error);
// For a wait cut short: OfficeTimeoutError when the office was ended (it is
// forgotten then), OfficeLeftRunningError when we stopped waiting on it;
// else OfficeGoneError.
[[noreturn]] void throwOfficeGone(const QString& what, const CallLimit& limit);

// Runs one piece of UNO work within the call limit; a UNO exception leaves it
// as OfficeError: OfficeGoneError when the office went away, OfficeTimeoutError
// or OfficeLeftRunningError when it did not answer in time.
template <class Work>
auto unoCall(const QString& what, Work&& work) -> decltype(work())
{
    const CallLimit limit(callLimitMs());
    try {
        return std::forward<Work>(work)();
    } catch (const css::lang::DisposedException&) {
        throwOfficeGone(what, limit);
    } catch (const css::uno::Exception& error) {
        if (limit.expired())
            throwOfficeGone(what, limit);
        throwOfficeError(what, error);
    }
}

template <class T>
void setProperty(const Reference<css::beans::XPropertySet>& object, const char* name, const T& value)
{
    object->setPropertyValue(rtl::OUString::createFromAscii(name), css::uno::Any(value));
}

template <class T>
T getProperty(const Reference<css::beans::XPropertySet>& object, const char* name)
{
    T value{};
    object->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
    return value;
}

} // namespace office
