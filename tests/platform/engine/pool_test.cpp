// The component pool: blocks of a size class side by side, each on a cache line of its own.

#include "platform/engine/pool.hpp"

#include "support/allocation_counter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the plain heap, so that a use after free is caught
#else
constexpr bool kPooled = true;
#endif

TEST(Pool, BlocksOfOneClassLieSideBySideOnCacheLines) {
  if (!kPooled) GTEST_SKIP() << "the sanitizer build uses the plain heap";
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i)
    blocks.push_back(pool_allocate(48));
  int neighbours = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(blocks[i]) % 64);
    if (i > 0 && static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]) == 64) {
      ++neighbours;
    }
  }
  // Only a new chunk breaks the run.
  EXPECT_GE(neighbours, 98);
  for (void* b : blocks)
    pool_free(b, 48);
}

TEST(Pool, AFreedBlockIsReusedByItsOwnClassOnly) {
  if (!kPooled) GTEST_SKIP() << "the sanitizer build uses the plain heap";
  void* small = pool_allocate(40);
  pool_free(small, 40);
  void* other_class = pool_allocate(200);
  void* same_class = pool_allocate(64);
  EXPECT_NE(small, other_class);
  EXPECT_EQ(small, same_class);
  pool_free(other_class, 200);
  pool_free(same_class, 64);
}

TEST(Pool, ServesBlocksOfEverySizeWhole) {
  for (std::size_t size : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                           std::size_t{1024}, std::size_t{1025}, std::size_t{100000}}) {
    auto* a = static_cast<unsigned char*>(pool_allocate(size));
    auto* b = static_cast<unsigned char*>(pool_allocate(size));
    std::memset(a, 0xAA, size);
    std::memset(b, 0x55, size);
    EXPECT_EQ(0xAA, a[size - 1]) << size;  // the two blocks do not overlap
    EXPECT_EQ(0x55, b[0]) << size;
    pool_free(a, size);
    pool_free(b, size);
  }
}

// The benchmarks' "no allocation per frame" rests on this: growing the pool goes through
// operator new, where the allocation counter sees it.
TEST(Pool, GrowsThroughOperatorNewWhereAllocationsAreCounted) {
  std::vector<void*> blocks;
  blocks.reserve(5000);
  const test_support::AllocationCounter counter;
  for (int i = 0; i < 5000; ++i)
    blocks.push_back(pool_allocate(900));  // several chunks' worth
  EXPECT_GT(counter.count(), 0u);
  for (void* b : blocks)
    pool_free(b, 900);
}

}  // namespace
}  // namespace engine
