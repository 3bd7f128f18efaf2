#pragma once
// Counts heap allocations, so a benchmark can report how many one iteration makes.
#include <cstddef>

namespace bench {

std::size_t allocations();

}  // namespace bench
