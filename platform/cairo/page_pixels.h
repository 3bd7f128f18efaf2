#pragma once
// Pixel memory in pages of its own, given back to the system when it goes. Kept pictures
// come and go a megabyte or more at a time; from the heap, glibc would serve them below
// its mmap threshold once one was freed (it raises the threshold then), and the heap's
// freed middle is never returned, so a long session's memory would creep up by several
// megabytes. Mapped pages start zeroed: a fresh picture is transparent.
#include <cstddef>

namespace platform {

class PagePixels {
public:
    // Throws std::bad_alloc when the pages cannot be had.
    explicit PagePixels(std::size_t bytes);
    ~PagePixels();
    PagePixels(const PagePixels&) = delete;
    PagePixels& operator=(const PagePixels&) = delete;

    unsigned char* data() const { return data_; }

private:
    unsigned char* data_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace platform
