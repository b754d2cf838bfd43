/* CFNumber.h: numbers and Booleans: CFNumberGetValue, kCFBooleanTrue,
 * kCFBooleanFalse, CFBooleanGetValue and their type IDs. Numbers come from
 * a print session (a ticket reference) and from property lists. The one
 * number type is kCFNumberLongType, pointer-sized, which is what a ticket
 * reference travels in and what the pane reads; any other type reads
 * nothing. The two Booleans are constants. */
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
