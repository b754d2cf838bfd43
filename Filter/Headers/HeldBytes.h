// The bytes of a held job before its marker line, kept back from the printer
// until the job's snippet can go in front of them. They wait in a temporary
// file (unlinked at once), so the filter's memory stays the same whatever the
// job's size; what the first line looks like is noted as the bytes pass.
#ifndef JOBLOG_HELDBYTES_H
#define JOBLOG_HELDBYTES_H

#include <stdio.h>

#include "Buffer.h"
#include "JobOutput.h"

typedef struct HeldBytes {
    FILE* file;                 // NULL until the first byte is held
    char* copy_buffer;          // one block, for copying the bytes out
    char* stream_buffer;        // the temporary file's stdio buffer
    unsigned long long length;  // bytes held
    char first_bytes[2];        // the job's first two bytes, as far as held
    // The first line's end, where PostScript ends it (a form feed too): a
    // snippet after it comes before any code.
    LineEndSearch first_line;
} HeldBytes;

void initHeldBytes(HeldBytes* held);

// Appends length bytes. 0 on success; 1 with ERR_TEMP_FILE recorded (naming
// $TMPDIR) when the temporary file cannot be made or written.
int holdBytes(HeldBytes* held, const char* bytes, size_t length);

// 1 when the held bytes begin with "%!" and have a line end: the snippet can
// go after the first line, which then ends at held->first_line.end with the
// line end held->first_line.found. Call once every byte is held.
int canGoAfterFirstLine(HeldBytes* held);

// Passes the held bytes from offset from up to offset to (excluded) on to
// output. 0 on success; 1 with ERR_TEMP_FILE or writeOutput's error recorded.
int writeHeldBytes(HeldBytes* held, unsigned long long from, unsigned long long to,
                   JobOutput* output);

void releaseHeldBytes(HeldBytes* held);

#endif
