/*
 * Ties the lifetime of a Windows handle to a C++ object through one template and a small traits
 * type for each kind of handle. The traits supply the empty value, the validity test and the
 * closing function, and the template calls them statically. Ownership moves by release and reset,
 * so at most one owner closes a given handle.
 */
#pragma once

// Move-only owners of Win32 handles, each closed by its own function.

#include <windows.h>

#include <utility>

namespace zp::launcher::win32 {

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : _handle(handle) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle &) = delete;
    UniqueHandle &operator=(const UniqueHandle &) = delete;
    UniqueHandle(UniqueHandle &&other) noexcept : _handle(other.release()) {}
    UniqueHandle &operator=(UniqueHandle &&other) noexcept
    {
        // Without this test a self-move would empty the object through release and then store the
        // handle again by way of reset.
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    Handle get() const { return _handle; }
    explicit operator bool() const { return Traits::isValid(_handle); }

    // Gives the handle up without closing it; the caller must close it from then on.
    Handle release() { return std::exchange(_handle, Traits::invalid()); }
    // Closes the held handle before storing the new one, so the argument must not be the handle
    // already held. With no argument it just empties the object.
    void reset(Handle handle = Traits::invalid())
    {
        if (Traits::isValid(_handle)) {
            Traits::close(_handle);
        }
        _handle = handle;
    }

private:
    Handle _handle = Traits::invalid();
};

// Kernel objects whose failure value is NULL (events, processes, mutexes).
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    // Both failure values count as invalid, so the same test serves the file traits, which inherit
    // it.
    static bool isValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void close(Handle handle) { CloseHandle(handle); }
};

// Files, whose failure value is INVALID_HANDLE_VALUE.
struct FileHandleTraits : KernelHandleTraits {
    // Hides the inherited function; this works without virtual calls because the template names
    // its traits type directly.
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
};

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static void close(Handle handle) { CloseServiceHandle(handle); }
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static void close(Handle handle) { RegCloseKey(handle); }
};

struct EventSourceTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    // An event source is also a HANDLE, but it needs its own closing function instead of
    // CloseHandle.
    static void close(Handle handle) { DeregisterEventSource(handle); }
};

// Memory the system allocated with LocalAlloc (security descriptors).
struct LocalMemoryTraits {
    using Handle = HLOCAL;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static void close(Handle handle) { LocalFree(handle); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueServiceHandle = UniqueHandle<ServiceHandleTraits>;
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;
using UniqueEventSource = UniqueHandle<EventSourceTraits>;
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

} // namespace zp::launcher::win32
