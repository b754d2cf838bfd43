/* CFNumber.h: numbers and Booleans: CFNumberCreate, CFNumberGetValue,
 * kCFBooleanTrue, kCFBooleanFalse, CFBooleanGetValue and their type IDs.
 * The one number type is kCFNumberLongType, pointer-sized, which is what a
 * ticket reference travels in and what the pane reads; any other type makes
 * no number and reads nothing. The two Booleans are constants. */
#ifndef JOBLOG_STANDIN_CFNUMBER_H
#define JOBLOG_STANDIN_CFNUMBER_H

#include "CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct OpaqueCFNumber* CFNumberRef;
typedef const struct OpaqueCFBoolean* CFBooleanRef;

typedef CFIndex CFNumberType;
enum { kCFNumberLongType = 10 };

CFTypeID CFNumberGetTypeID(void);
/* NULL for any type but kCFNumberLongType. */
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType theType, const void* valuePtr);
/* Stores the value as a long; false, storing nothing, for any other type. */
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr);

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
CFTypeID CFBooleanGetTypeID(void);
Boolean CFBooleanGetValue(CFBooleanRef boolean);

#ifdef __cplusplus
}
#endif

#endif
