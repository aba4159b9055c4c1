// Huge page advice for fresh arrays.
#include "context/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace brinvel {

void AdviseHugePages(void* memory, size_t bytes) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(memory);
  // The start rounds up and the end rounds down to 2 MB boundaries. Memory at 0x1FF000 with
  // 0x402000 bytes advises 0x200000 up to 0x600000.
  const uintptr_t begin = (at + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
  const uintptr_t end = (at + bytes) & ~uintptr_t(kHugePageBytes - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace brinvel
