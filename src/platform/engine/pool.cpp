/*
 * Serves small blocks from per-kind pools. A request is rounded up to a multiple of 64 bytes and
 * takes a freed block of that class first, then the unused rest of a chunk; above 1024 bytes it
 * goes to the global heap. Freeing works out the class again, so it needs the size and kind used
 * to allocate.
 */
#include "platform/engine/pool.hpp"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_USES_HEAP 1
#endif

namespace engine {

#ifdef ENGINE_POOL_USES_HEAP

void* pool_allocate(std::size_t size, PoolKind /*kind*/) {
  return ::operator new(size);
}

void pool_free(void* block, std::size_t /*size*/, PoolKind /*kind*/) noexcept {
  ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 16;  // blocks of 64, 128, ... 1024 bytes
constexpr std::size_t kChunk = std::size_t{64} * 1024;

// The link is stored in the freed block itself, so the list needs no memory of its own.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* cursor = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

struct Pool {
  std::array<SizeClass, kClasses> classes;
  std::vector<void*> chunks;
};

// Never destroyed: a component may still be freed while static objects are torn down.
Pool& pool(PoolKind kind) {
  static Pool* pools = new Pool[2];
  return pools[kind == PoolKind::Routines ? 1 : 0];
}

// 64 gives class 0, 65 gives 128 / 64 - 1 = 1, 1024 gives 15. Size 0 would wrap around, so callers
// raise it to 1 first.
std::size_t class_of(std::size_t size) {
  return (size + kLine - 1) / kLine - 1;
}

void* carve(Pool& p, SizeClass& c, std::size_t block) {
  if (c.cursor + block > c.end) {
    // The old chunk's tail stays unused: 192-byte blocks fit 341 times, leaving 64 bytes.
    void* chunk = ::operator new (kChunk, std::align_val_t{kLine});
    p.chunks.push_back(chunk);
    c.cursor = static_cast<char*>(chunk);
    c.end = c.cursor + kChunk;
  }
  void* b = c.cursor;
  c.cursor += block;
  return b;
}

}  // namespace

void* pool_allocate(std::size_t size, PoolKind kind) {
  if (size == 0) size = 1;
  const std::size_t k = class_of(size);
  if (k >= kClasses) return ::operator new(size);
  Pool& p = pool(kind);
  SizeClass& c = p.classes[k];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  return carve(p, c, (k + 1) * kLine);
}

void pool_free(void* block, std::size_t size, PoolKind kind) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  const std::size_t k = class_of(size);
  // Must match the test in pool_allocate, or a heap block would enter a free list.
  if (k >= kClasses) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = pool(kind).classes[k];
  c.free = new (block) FreeBlock{c.free};
}

#endif

}  // namespace engine
