/*
 * On glibc, pads the heap top by four megabytes; elsewhere nothing.
 */
#include "data/ReadHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepHeapForReads()
{
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 4 * 1024 * 1024;
    mallopt(M_TOP_PAD, kKeptBytes);
#endif
}
