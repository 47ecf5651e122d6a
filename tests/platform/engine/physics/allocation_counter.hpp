#pragma once

#include <cstddef>

namespace engine::physics::test_support {

// Counts calls to the global operator new on this thread while alive, so that a test can check
// that a piece of code allocates nothing.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;
};

}  // namespace engine::physics::test_support
