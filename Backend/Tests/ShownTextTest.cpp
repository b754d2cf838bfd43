// Text from outside made fit to show (ShownText.h): one table of what a
// title may hold, each row as it is shown, and as an 8-bit terminal gets it.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "ShownText.h"

namespace {

// {FFFD}, the replacement character, in the expectations.
std::string expand(std::string text) {
    for (size_t at; (at = text.find("{FFFD}")) != std::string::npos;)
        text.replace(at, 6, "\xEF\xBF\xBD");
    return text;
}

struct ShownCase {
    const char* name;
    const char* text;
    const char* shown;      // in a dialog, a notification, a UTF-8 terminal
    const char* eight_bit;  // on a terminal that is not UTF-8
};

const ShownCase kCases[] = {
    {"plain", "Q3 report.ps", "Q3 report.ps", "Q3 report.ps"},
    {"letters past ASCII", "Café Ü 報告 🖨", "Café Ü 報告 🖨", "Caf? ? ?? ?"},
    // An 8-bit terminal takes the 9B of "Û" (C3 9B) for CSI.
    {"a letter whose second byte is CSI's", "\xC3\x9B[2J", "\xC3\x9B[2J", "?[2J"},
    {"ESC, C0", "a\x1B[2Jb", "a?[2Jb", "a?[2Jb"},
    {"a tab, a line feed, a carriage return", "a\tb\nc\rd", "a?b?c?d", "a?b?c?d"},
    {"DEL", "a\x7F", "a?", "a?"},
    {"CSI as UTF-8, C1",
     "a\xC2\x9B"
     "2J",
     "a?2J", "a?2J"},
    {"the first and last of C1 as UTF-8", "\xC2\x80|\xC2\x9F", "?|?", "?|?"},
    {"NEL, a C1 line end",
     "a\xC2\x85"
     "b",
     "a?b", "a?b"},
    {"CSI as a raw byte",
     "a\x9B"
     "2J",
     "a{FFFD}2J", "a?2J"},
    {"Latin-1", "caf\xE9 d\xE9j\xE0", "caf{FFFD} d{FFFD}j{FFFD}", "caf? d?j?"},
    {"a sequence cut by the next character", "\xE2\x82x", "{FFFD}x", "?x"},
    {"a sequence cut by the end", "end\xF0\x9F\x96", "end{FFFD}", "end?"},
    {"overlong slash", "\xC0\xAF|\xE0\x80\xAF", "{FFFD}{FFFD}|{FFFD}{FFFD}{FFFD}", "??|???"},
    {"a surrogate", "\xED\xA0\x80", "{FFFD}{FFFD}{FFFD}", "???"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "{FFFD}{FFFD}{FFFD}{FFFD}", "????"},
    {"right-to-left override", "Report\xE2\x80\xAEsp.exe", "Report?sp.exe", "Report?sp.exe"},
    {"the embeddings and overrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "????",
     "????"},
    {"the isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "????", "????"},
    {"line and paragraph separators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9"
     "c",
     "a?b?c", "a?b?c"},
    // Neighbours of the replaced ranges stay.
    {"marks and letters beside them", "\xE2\x80\x8F\xE2\x80\xAF\xE2\x81\xAA\xD7\xA9",
     "\xE2\x80\x8F\xE2\x80\xAF\xE2\x81\xAA\xD7\xA9", "????"},
    {"the replacement character itself", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "?"},
};

TEST(ShownText, EachTitleIsShownValidWithoutControls) {
    for (const ShownCase& c : kCases) {
        std::string shown = shownText(c.text);
        EXPECT_EQ(expand(c.shown), shown) << c.name;
        EXPECT_EQ(expand(c.shown), terminalText(c.text, true)) << c.name;
        EXPECT_EQ(c.eight_bit, terminalText(c.text, false)) << c.name;
        // Shown text is fit to show: through again, it stays.
        EXPECT_EQ(shown, shownText(shown.c_str())) << c.name;
    }
    EXPECT_EQ("", shownText(nullptr));
}

// A buffer ends at a character's end: a cut one is no new ill-formed part.
TEST(ShownText, ACopyIsCutBetweenCharacters) {
    struct {
        const char* text;
        size_t size;
        const char* copy;
    } const cases[] = {
        {"ab€", 6, "ab€"},  // 5 bytes and the NUL
        {"ab€", 5, "ab"},   // € would be cut
        {"ab€", 3, "ab"},   {"a\x9B", 5, "a\xEF\xBF\xBD"},
        {"a\x9B", 4, "a"},  // its replacement takes three bytes
        {"a\x1B", 3, "a?"}, {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        char copy[8];
        memset(copy, 'x', sizeof(copy));
        copyShownText(c.text, copy, c.size);
        EXPECT_EQ(std::string(c.copy), copy) << c.text << " in " << c.size;
    }
}

}  // namespace
