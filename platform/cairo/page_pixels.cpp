/*
 * Maps private anonymous pages on construction and unmaps the same length on destruction.
 */
#include "platform/cairo/page_pixels.h"

#include <sys/mman.h>

#include <new>

namespace platform {

// mmap fails on a zero length, so 0 bytes becomes 1.
PagePixels::PagePixels(std::size_t bytes) : bytes_(bytes == 0 ? 1 : bytes) {
    void* pages = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<unsigned char*>(pages);
}

PagePixels::~PagePixels() { munmap(data_, bytes_); }

}  // namespace platform
