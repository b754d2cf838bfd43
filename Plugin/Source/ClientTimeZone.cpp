// The client's time zone in the form of a POSIX TZ rule, written from the C
// library's local time: the zone's name and its offset now.
#include "ClientTimeZone.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

namespace {

// A zone name that POSIX takes: three or more letters, or, between < and >,
// three or more letters, digits, '+' and '-'.
Boolean IsZoneName(const char* name, Boolean quoted) {
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        const char c = name[length];
        const Boolean letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const Boolean quotable = (c >= '0' && c <= '9') || c == '+' || c == '-';
        if (!letter && !(quoted && quotable)) return false;
    }
    return length >= 3;
}

}  // namespace

CFStringRef CreateClientTimeZoneString() {
    const time_t now = time(NULL);
    const struct tm* loctime = localtime(&now);
    if (loctime == NULL) return NULL;

    const long west = -static_cast<long>(loctime->tm_gmtoff);
    const long magnitude = labs(west);
    const long hours = magnitude / 3600;  // the quotient, truncated toward zero
    const long minutes = magnitude % 3600 / 60;
    const long seconds = magnitude % 60;
    const char* sign = west < 0 ? "-" : "";
    char offset[32];
    if (seconds != 0)
        snprintf(offset, sizeof offset, "%s%ld:%02ld:%02ld", sign, hours, minutes, seconds);
    else if (minutes != 0)
        snprintf(offset, sizeof offset, "%s%ld:%02ld", sign, hours, minutes);
    else
        snprintf(offset, sizeof offset, "%s%ld", sign, hours);

    const char* zone = loctime->tm_zone != NULL ? loctime->tm_zone : "";
    if (IsZoneName(zone, false)) {
        return CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("%s%s"), zone, offset);
    }
    if (IsZoneName(zone, true)) {
        return CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("<%s>%s"), zone, offset);
    }
    // No usable name: one made of the offset east of UTC.
    return CFStringCreateWithFormat(kCFAllocatorDefault, NULL, CFSTR("<%c%02ld%02ld>%s"),
                                    west > 0 ? '-' : '+', hours, minutes, offset);
}
