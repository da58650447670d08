/*
 * Asks glibc's malloc_trim to release free heap pages; elsewhere returns false.
 */
#include "memory_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool MemoryTrim::releaseFreePages() {
#if defined(__GLIBC__)
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}
