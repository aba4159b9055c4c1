// Kernel helpers: integer scaling, the beep, zero-filled local blocks and
// run-time loading of shared libraries.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/wintypes.h"

// a * b / c rounded to the nearest integer, halves away from zero;
// -1 when c is 0 or the result does not fit 32 bits.
PLATFORM_API int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Hands the request to the handler the host installed; silent without one.
PLATFORM_API bool Beep(uint32_t frequency, uint32_t milliseconds);

PLATFORM_API void* LocalAlloc(unsigned flags, size_t bytes);  // zero-filled
PLATFORM_API void* LocalFree(void* block);                    // null on success
constexpr unsigned LPTR = 0x40;

typedef void* HMODULE;
// Loads a shared library; a path "folder/X.dll" that does not exist is
// looked for as "folder/libX.so". Null when it cannot be loaded.
PLATFORM_API HMODULE LoadLibraryA(const char* path);
PLATFORM_API void* GetProcAddress(HMODULE module, const char* name);
PLATFORM_API bool FreeLibrary(HMODULE module);

namespace platform {
using BeepHandler = std::function<void(uint32_t frequency, uint32_t milliseconds)>;
// Installs the handler that Beep calls; returns the one it replaced.
PLATFORM_API BeepHandler SetBeepHandler(BeepHandler handler);
}  // namespace platform
