/* CFData.h: immutable byte buffers, as reading a file through CFURL gives
 * them and a property list is made from them; the pane only passes them on,
 * so no call reads one (the tests make and read them through
 * PlatformSimulation.h). A data object keeps its own copy of the bytes. */
#ifndef JOBLOG_STANDIN_CFDATA_H
#define JOBLOG_STANDIN_CFDATA_H

#include "CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct OpaqueCFData* CFDataRef;

#ifdef __cplusplus
}
#endif

#endif
