#pragma once

#include <cstddef>

namespace engine {

// Storage for components and routine frames. Blocks of one size class lie side by side in the
// order they are made, each on its own cache line, so that the per-frame passes walk memory in
// order instead of hopping across the heap. Freed blocks are reused; memory is kept for the run.
// Under AddressSanitizer the plain heap is used, so that a use after free is still caught.
// Routine frames have storage of their own, so that each kind stays in one run of memory.
enum class PoolKind { Components, Routines };
void* pool_allocate(std::size_t size, PoolKind kind = PoolKind::Components);
void pool_free(void* block, std::size_t size, PoolKind kind = PoolKind::Components) noexcept;

}  // namespace engine
