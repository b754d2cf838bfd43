// The filter's output, and the one search for a PJL end of job in it.
#include "JobOutput.h"

#include <string.h>

#include "Exception.h"

// ESC %-12345X. Its first byte occurs in it only once, so a byte that breaks
// a match can begin only a new one.
static const char UEL[] = "\033%-12345X";
#define UEL_LENGTH (sizeof(UEL) - 1)

void startJobOutput(JobOutput* output, FILE* dest, int stops_at_uel) {
    output->dest = dest;
    output->stops_at_uel = stops_at_uel;
    output->uel_matched = 0;
}

static int writeBytes(JobOutput* output, const char* bytes, size_t length) {
    if (length == 0 || fwrite(bytes, 1, length, output->dest) == length) return 0;
    recordError(ERR_WRITE_OUTPUT);
    return 1;
}

// Bytes without an ESC go on as a whole (memchr takes many bytes per step);
// from an ESC on they wait while they are the UEL's beginning.
int writeOutput(JobOutput* output, const char* bytes, size_t length) {
    if (!output->stops_at_uel) return writeBytes(output, bytes, length);
    const char* end = bytes + length;
    for (const char* p = bytes; p < end;) {
        if (output->uel_matched == UEL_LENGTH) {
            recordError(ERR_PJL_END_OF_JOB);
            return 1;
        }
        if (output->uel_matched == 0) {
            const char* escape = static_cast<const char*>(memchr(p, UEL[0], end - p));
            if (writeBytes(output, p, (escape != nullptr ? escape : end) - p) != 0) return 1;
            if (escape == nullptr) return 0;
            output->uel_matched = 1;
            p = escape + 1;
        } else if (*p == UEL[output->uel_matched]) {
            ++output->uel_matched;
            ++p;
        } else {
            // No UEL: what waited goes on, and the byte is looked at again.
            size_t waited = output->uel_matched;
            output->uel_matched = 0;
            if (writeBytes(output, UEL, waited) != 0) return 1;
        }
    }
    return 0;
}

int endOutput(JobOutput* output) {
    size_t waited = output->uel_matched;
    output->uel_matched = 0;
    return writeBytes(output, UEL, waited);
}
