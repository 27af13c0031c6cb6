#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Global by necessity: operator new has nowhere else to keep them.
std::atomic<int> counting{0};
std::atomic<int> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Every form that the replaced operator delete frees must come from malloc too (std::stable_sort
// takes its buffer through this one), or a sanitizer sees memory freed the wrong way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace testing_support {

AllocationCount::AllocationCount() {
  allocations = 0;
  ++counting;
}

AllocationCount::~AllocationCount() {
  --counting;
}

int AllocationCount::Allocations() const {
  return allocations.load();
}

}  // namespace testing_support
