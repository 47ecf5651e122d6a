#pragma once

#include <cstddef>

namespace engine {

// Storage for components and routine frames. Blocks of one size class lie side by side in the
// order they are made, each on its own cache line, so that the per-frame passes walk memory in
// order instead of hopping across the heap. Freed blocks are reused; memory is kept for the run.
// Under AddressSanitizer the plain heap is used, so that a use after free is still caught.
void* pool_allocate(std::size_t size);
void pool_free(void* block, std::size_t size) noexcept;

}  // namespace engine
