// Leak reports that are not ours, silenced in sanitizer builds. Compiled into
// every executable that links the platform library: the sanitizer runtime
// only sees this hook in the executable itself. Weak, so that several copies
// in one link (from static components) do not clash.
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_LSAN_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_LSAN_HOOK 1
#endif
#endif

#ifdef PLATFORM_LSAN_HOOK
// fontconfig loses a few blocks while it parses its XML configuration, once
// per process. Its frames carry no frame pointers, so the fast unwinder stops
// inside it and the library's name is all a suppression can match.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
