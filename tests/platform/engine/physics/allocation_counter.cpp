#include "platform/engine/physics/allocation_counter.hpp"

#include <cstdlib>
#include <new>

// Replaces the global operator new for the test program. It only counts while an
// AllocationCounter is alive on the calling thread; otherwise it is plain malloc/free.
namespace {

thread_local int active_counters = 0;
thread_local std::size_t allocations = 0;

void* allocate(std::size_t size) {
  if (active_counters > 0) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace engine::physics::test_support {

AllocationCounter::AllocationCounter() {
  ++active_counters;
  allocations = 0;
}

AllocationCounter::~AllocationCounter() {
  --active_counters;
}

std::size_t AllocationCounter::count() const {
  return allocations;
}

}  // namespace engine::physics::test_support
