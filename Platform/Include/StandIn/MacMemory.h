/* MacMemory.h: NewPtr and DisposePtr. NewPtr returns NULL when memory is
 * short (and for a negative size); the tests can make it fail on purpose
 * (SimFailNextNewPtr, PlatformSimulation.h). */
#ifndef JOBLOG_STANDIN_MACMEMORY_H
#define JOBLOG_STANDIN_MACMEMORY_H

#include "MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

Ptr NewPtr(Size byteCount);
void DisposePtr(Ptr p);

#ifdef __cplusplus
}
#endif

#endif
