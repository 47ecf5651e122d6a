#pragma once

#include <cstddef>
#include <cstdint>

namespace test_support {

// Every call of the global operator new in this program so far (any form, any thread). A program
// that links the test_support library has its operator new and delete replaced to count them.
std::uint64_t allocation_count();

// Counts the allocations made while it is alive, so that a test can check that a piece of code
// allocates nothing.
class AllocationCounter {
 public:
  AllocationCounter() : start_(allocation_count()) {}
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const { return static_cast<std::size_t>(allocation_count() - start_); }

 private:
  std::uint64_t start_;
};

}  // namespace test_support
