/*
 * Copies exceptions into LogError values that outlive them. A KioskException supplies its own type
 * name and message, and its causes are followed recursively; other exceptions supply their C++
 * type name and what text, without a cause.
 */
#include "diagnostics/logging/log_error.h"

#include "diagnostics/logging/kiosk_exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

QString demangledTypeName(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromUtf8(demangled) : QString::fromUtf8(type.name());
    // __cxa_demangle allocates with malloc, so the caller frees the result; free accepts the null
    // of a failed call.
    std::free(demangled);
    return name;
}

} // namespace

LogError LogError::fromException(const std::exception &error)
{
    LogError logged;
    if (const auto *kioskError = dynamic_cast<const KioskException *>(&error)) {
        logged.typeName = kioskError->typeName();
        logged.text = kioskError->message();
        if (kioskError->cause()) {
            logged.cause = std::make_shared<LogError>(fromException(*kioskError->cause()));
        }
    } else {
        // typeid on a polymorphic reference yields the dynamic type, such as std::runtime_error.
        logged.typeName = demangledTypeName(typeid(error));
        logged.text = QString::fromUtf8(error.what());
    }
    return logged;
}

LogError LogError::withText(QString typeName, QString text)
{
    LogError logged;
    logged.typeName = std::move(typeName);
    logged.text = std::move(text);
    return logged;
}
