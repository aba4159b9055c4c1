// Replacement global allocation functions that count blocks and refuse the
// allocations that a FailingAllocations picks.
#include "testing/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace brinvel::testing {
namespace {

std::atomic<long> live{0};
std::atomic<bool> armed{false};
std::atomic<long> attempted{0};
std::atomic<bool> anyRefused{false};
// Plain globals, written by the constructor before the release store to armed and read by
// RefuseThisOne only after its acquire load sees armed set.
long failAtNumber = 0;
AllocationFailure failureMode = AllocationFailure::kFromThenOn;

// Attempts are numbered only while armed. With failAt 2, kOnce refuses attempt 2 alone, while
// kFromThenOn refuses 2, 3 and every later one.
bool RefuseThisOne() {
  if (!armed.load(std::memory_order_acquire)) return false;
  const long number = attempted.fetch_add(1);
  const bool refuse = failureMode == AllocationFailure::kFromThenOn ? number >= failAtNumber
                                                                    : number == failAtNumber;
  if (refuse) anyRefused = true;
  return refuse;
}

void* Allocate(std::size_t size) noexcept {
  if (RefuseThisOne()) return nullptr;
  // Zero bytes are asked as one, so that a zero-size new still gets a distinct non-null block
  // rather than whatever malloc(0) returns.
  void* block = std::malloc(size == 0 ? 1 : size);
  // Only blocks actually handed out are counted, so a refusal or a failed malloc leaves live
  // unchanged.
  if (block != nullptr) ++live;
  return block;
}

void Release(void* block) noexcept {
  // Deleting null does nothing and must not lower the count.
  if (block == nullptr) return;
  --live;
  std::free(block);
}

}  // namespace

FailingAllocations::FailingAllocations(long failAt, AllocationFailure mode) {
  failAtNumber = failAt;
  failureMode = mode;
  // The counters are reset before arming, so numbering starts at 0 for each new scope.
  attempted = 0;
  anyRefused = false;
  armed.store(true, std::memory_order_release);
}

FailingAllocations::~FailingAllocations() { armed.store(false, std::memory_order_release); }

long FailingAllocations::attempts() const { return attempted.load(); }
bool FailingAllocations::refused() const { return anyRefused.load(); }

long LiveAllocations() { return live.load(); }

}  // namespace brinvel::testing

// The replaced allocation functions of the binary. The over-aligned forms
// stay the standard ones; nothing under test asks for them.
void* operator new(std::size_t size) {
  // A null from a refusal or from malloc becomes std::bad_alloc here; the nothrow forms below pass
  // the null on.
  if (void* block = brinvel::testing::Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* block = brinvel::testing::Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return brinvel::testing::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return brinvel::testing::Allocate(size);
}
void operator delete(void* block) noexcept { brinvel::testing::Release(block); }
void operator delete[](void* block) noexcept { brinvel::testing::Release(block); }
void operator delete(void* block, std::size_t) noexcept { brinvel::testing::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { brinvel::testing::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  brinvel::testing::Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  brinvel::testing::Release(block);
}
