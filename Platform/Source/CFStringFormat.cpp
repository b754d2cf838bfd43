// CFStringCreateWithFormat for the directives the product formats with: %s
// (UTF-8 text), %c, %ld with an optional 0 flag and width (%02ld), and %%.
// Any other directive is a call this stand-in does not offer: it stops the
// program with a message rather than guess at the arguments.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "CFInternal.h"

namespace {

// Reads the directive that starts after the '%' at format[*i] and appends
// what it formats; *i ends after the directive.
void FormatDirective(const std::string& format, size_t* i, va_list* arguments, std::string* out) {
    const size_t start = *i;
    const size_t n = format.size();
    if (*i < n && format[*i] == '%') {
        *out += '%';
        ++*i;
        return;
    }
    const bool zeroPadded = *i < n && format[*i] == '0';
    if (zeroPadded) ++*i;
    int width = 0;
    for (; *i < n && format[*i] >= '0' && format[*i] <= '9' && width < 100; ++*i) {
        width = width * 10 + (format[*i] - '0');
    }
    const std::string rest = format.substr(*i, 2);
    const bool plain = !zeroPadded && width == 0;
    if (plain && !rest.empty() && (rest[0] == 's' || rest[0] == 'c')) {
        ++*i;
        if (rest[0] == 'c') {
            *out += static_cast<char>(va_arg(*arguments, int));
        } else {
            const char* text = va_arg(*arguments, const char*);
            *out += text != nullptr ? text : "(null)";
        }
        return;
    }
    if (rest == "ld") {
        *i += 2;
        char piece[128];
        std::snprintf(piece, sizeof piece, zeroPadded ? "%0*ld" : "%*ld", width,
                      va_arg(*arguments, long));
        *out += piece;
        return;
    }
    standin::Fatal(
        "CFStringCreateWithFormat: the directive %%%s is not offered (only %%s, %%c, %%ld, %%0Nld, "
        "%%%%)",
        format.substr(start, 8).c_str());
}

}  // namespace

CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFDictionaryRef, CFStringRef format, ...) {
    const std::string formatText = standin::UTF8(format);
    if (formatText.empty() && CFStringGetLength(format) != 0) return nullptr;
    std::string out;
    va_list arguments;
    va_start(arguments, format);
    for (size_t i = 0; i < formatText.size();) {
        const char c = formatText[i++];
        if (c == '%') {
            FormatDirective(formatText, &i, &arguments, &out);
        } else {
            out += c;
        }
    }
    va_end(arguments);
    return standin::NewStringFromUTF8(out);  // NULL when %s brought bytes that are not UTF-8
}
