// Advice that lets the kernel back a large fresh array with 2 MB pages, so
// that filling it costs one page fault per 2 MB instead of one per 4 KB.
#pragma once

#include <cstddef>

namespace brinvel {

constexpr size_t kHugePageBytes = size_t(2) << 20;

// Advises the whole 2 MB pages that lie within [memory, memory + bytes);
// nothing when none does. Only advice: the kernel may decline it, and the
// memory is the same either way.
void AdviseHugePages(void* memory, size_t bytes);

}  // namespace brinvel
