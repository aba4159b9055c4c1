// Allocation failure on demand for test binaries that link
// lorix_failing_allocator: it replaces the global operator new and delete of
// the whole binary, counts every block, and refuses the allocations a test
// picks with std::bad_alloc (null from the nothrow forms), as if memory had
// run out.
#pragma once

namespace brinvel::testing {

enum class AllocationFailure {
  kFromThenOn,  // the picked allocation and every one after it: memory is exhausted
  kOnce,        // the picked allocation only
};

// While in scope, allocations are numbered from 0 and the one numbered
// failAt fails as mode says. Not nested; one thread at a time.
class FailingAllocations {
 public:
  FailingAllocations(long failAt, AllocationFailure mode);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // Allocations tried since this object was made.
  long attempts() const;
  // Whether any of them was refused.
  bool refused() const;
};

// Blocks from operator new not yet given back, over the whole binary: equal
// counts before and after a piece of work mean that it leaked nothing.
long LiveAllocations();

}  // namespace brinvel::testing
