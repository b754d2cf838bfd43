// A strict reader of POSIX TZ rules. Whatever else a job sends as its time
// zone (a path, ":name", a FIFO's name) would make the C library open a file
// while the job waits; such values are refused.
#include "TimeZone.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

static int isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

static int isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Steps over c when it is the next byte; never past the end of the text.
static int readChar(const char** p, char c) {
    if (**p != c) return 0;
    ++*p;
    return 1;
}

// Reads an unsigned number of 1 to max_digits digits no greater than limit.
static int readNumber(const char** p, int max_digits, int limit) {
    int value = 0;
    int digits = 0;
    while (isDigit(**p) && digits < max_digits) {
        value = value * 10 + (**p - '0');
        ++*p;
        ++digits;
    }
    return digits > 0 && !isDigit(**p) && value <= limit;
}

// A zone name: three or more letters, or <...> of letters, digits, + and -.
static int readName(const char** p) {
    const char* start = *p;
    if (readChar(p, '<')) {
        while (isLetter(**p) || isDigit(**p) || **p == '+' || **p == '-') ++*p;
        return *p - start - 1 >= 3 && readChar(p, '>');
    }
    while (isLetter(**p)) ++*p;
    return *p - start >= 3;
}

// [+-]hh[:mm[:ss]], hours up to max_hours.
static int readOffset(const char** p, int max_hour_digits, int max_hours) {
    if (!readChar(p, '+')) readChar(p, '-');
    if (!readNumber(p, max_hour_digits, max_hours)) return 0;
    for (int part = 0; part < 2 && readChar(p, ':'); ++part) {
        if (!isDigit(**p) || !isDigit((*p)[1]) || !readNumber(p, 2, 59)) return 0;
    }
    return 1;
}

// Jn, n or Mm.w.d, then an optional /time.
static int readDate(const char** p) {
    int ok;
    if (readChar(p, 'M')) {
        ok = readNumber(p, 2, 12) && readChar(p, '.') && readNumber(p, 1, 5) && readChar(p, '.') &&
             readNumber(p, 1, 6);
    } else {
        readChar(p, 'J');
        ok = readNumber(p, 3, 365);
    }
    if (ok && readChar(p, '/')) ok = readOffset(p, 3, 167);
    return ok;
}

int isPosixTimeZoneRule(const char* value) {
    if (value == nullptr || strlen(value) > TIME_ZONE_MAX_LENGTH) return 0;
    const char* p = value;
    if (!readName(&p) || !readOffset(&p, 2, 24)) return 0;
    if (*p == '\0') return 1;
    if (!readName(&p)) return 0;
    if (*p != '\0' && *p != ',' && !readOffset(&p, 2, 24)) return 0;
    if (*p == '\0') return 1;
    return readChar(&p, ',') && readDate(&p) && readChar(&p, ',') && readDate(&p) && *p == '\0';
}

int applyClientTimeZone(const char* time_zone) {
    if (!isPosixTimeZoneRule(time_zone)) return 0;
    // glibc looks for a zone file named like TZ under TZDIR before it reads
    // the rule (and for "posixrules" when a rule leaves out the dates). A
    // directory that cannot exist ends both lookups at once, so no file is
    // opened; the rule alone sets the zone.
    setenv("TZDIR", "/dev/null", 1);
    setenv("TZ", time_zone, 1);
    tzset();
    return 1;
}
