#pragma once
#include <cstddef>

// Where the database connections keep the file's pages they have read: one reserved stretch of the
// address space, cut into blocks of a page each and handed out lowest first, in pieces of 2 MB
// that the system may back with one large page each, but for the first (the start's few pages). A
// connection's first search fills its cache of the file (up to 8 MB) in a few steps of the system
// instead of one for every 4 kB, which on a virtual machine costs several milliseconds. Everything
// else the library allocates goes to the ordinary allocator. Installed before the library's first
// use (Connection.cpp).
namespace PageMemory {

// Puts the page blocks under the library's allocator; false when the library was started already.
bool install();
// Gives back to the system every 4 kB of the stretch that only free blocks lie on (the pages a
// connection gave back at rest); returns their bytes, whether the system held them or not.
std::size_t releaseFree();
// Blocks held now, and the size of one (for tests).
int blocksInUse();
std::size_t blockSize();
// Whether the address lies in the stretch, and whether the system holds its 4 kB (for tests).
bool owns(const void* p);
bool resident(const void* p);

} // namespace PageMemory
