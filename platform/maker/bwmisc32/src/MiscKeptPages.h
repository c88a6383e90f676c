// Pages of large block contents kept for the next large content once their
// block let them go.
//
// A page the process maps for the first time costs a fault when it is first
// written, and on a virtual machine that fault can cost tens of
// microseconds: a page set of 100,000 figures built again after another was
// freed would spend most of its time faulting its 1,600 pages in. Pages that
// were already written cost nothing of the kind, so the pages of freed and
// shrunk contents are kept, up to kKeptPagesBytes in all, and given to the
// next content that needs pages, or that grows into the pages behind it.
//
// Every range is whole pages, mapped readable and writable; a range handed
// out may hold bytes of the content that used it before, which a buffer
// never shows (it writes what it inserts, or zeros). Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

namespace misc {

// The most bytes of pages kept for reuse; pages given beyond it are unmapped.
inline constexpr size_t kKeptPagesBytes = size_t{32} << 20;

// Pages for `bytes` bytes (a whole number of pages) from the kept ones, or
// null when no kept range is large enough.
uint8_t* TakeKeptPages(size_t bytes);
// The `more` bytes of kept pages that begin right at `end`, taken for the
// range that ends there; false when they are not kept.
bool TakeKeptPagesAt(uint8_t* end, size_t more);
// Keeps the pages of [pages, pages + bytes) for reuse, unmapping what passes
// the limit.
void KeepPages(uint8_t* pages, size_t bytes);

}  // namespace misc
