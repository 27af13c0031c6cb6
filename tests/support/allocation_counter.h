// Counts the allocations through operator new while a count runs, so a test can show that a hot
// path allocates nothing. The replaced operator new serves every other allocation unchanged.
#pragma once

namespace testing_support {

class AllocationCount {
 public:
  AllocationCount();  // starts counting
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  int Allocations() const;
};

}  // namespace testing_support
