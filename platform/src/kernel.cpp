// Kernel helpers: integer scaling, the beep handler, zero-filled local
// blocks and run-time loading of shared libraries through dlopen.
#include "platform/kernel.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string>

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * int64_t(b);
  const bool negative = (product < 0) != (c < 0);
  // |a * b| is at most 2^62, so the magnitudes and the half fit 64 bits.
  const uint64_t magnitude = product < 0 ? uint64_t(-(product + 1)) + 1 : uint64_t(product);
  const uint64_t divisor = c < 0 ? uint64_t(-(int64_t(c))) : uint64_t(c);
  // Adding half the divisor rounds halves away from zero.
  const uint64_t quotient = (magnitude + divisor / 2) / divisor;
  if (negative) {
    if (quotient > uint64_t(INT32_MAX) + 1) return -1;
    return int32_t(-int64_t(quotient));
  }
  if (quotient > uint64_t(INT32_MAX)) return -1;
  return int32_t(quotient);
}

namespace {
std::mutex g_beepMutex;
platform::BeepHandler g_beepHandler;
}  // namespace

namespace platform {
BeepHandler SetBeepHandler(BeepHandler handler) {
  std::lock_guard<std::mutex> lock(g_beepMutex);
  BeepHandler previous = std::move(g_beepHandler);
  g_beepHandler = std::move(handler);
  return previous;
}
}  // namespace platform

bool Beep(uint32_t frequency, uint32_t milliseconds) {
  platform::BeepHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_beepMutex);
    handler = g_beepHandler;
  }
  // Called outside the lock, so that a handler may replace itself.
  if (handler) handler(frequency, milliseconds);
  return true;
}

void* LocalAlloc(unsigned /*flags*/, size_t bytes) {
  // Always zero-filled; a request for 0 bytes still gives a distinct block.
  return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void* LocalFree(void* block) {
  std::free(block);
  return nullptr;
}

namespace {

// A library named "X.dll" that does not exist as such is looked for as
// "libX.so" in the same folder, the form this platform gives it.
std::string SharedObjectName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  const std::string ext = name.substr(dot);
  if (ext.size() != 4 || (ext[1] | 0x20) != 'd' || (ext[2] | 0x20) != 'l' || (ext[3] | 0x20) != 'l')
    return std::string();
  return folder + "lib" + name.substr(0, dot) + ".so";
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

HMODULE LoadLibraryA(const char* path) {
  if (!path || !*path) return nullptr;
  std::string file = path;
  if (!FileExists(file)) {
    const std::string alternative = SharedObjectName(file);
    if (!alternative.empty() && FileExists(alternative)) file = alternative;
  }
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return dlsym(module, name);
}

bool FreeLibrary(HMODULE module) {
  if (!module) return false;
  return dlclose(module) == 0;
}
