// pdehost's script reader on arbitrary scripts. Each line goes through the
// reader as the host takes it (a trailing carriage return dropped, blank and
// comment lines skipped). Beyond the sanitizers: every word of a line that
// reads is UTF-8 without NUL, and the words written back in the host's quoted
// form read back as exactly the same words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ScriptReader.h"
#include "TextFormat.h"

namespace {

void CheckLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsBlankOrComment(line)) return;
    std::vector<std::string> words;
    std::string problem;
    if (!SplitWords(line, &words, &problem)) {
        FUZZ_CHECK(!problem.empty(), "a refused line has a reason");
        return;
    }
    FUZZ_CHECK(!words.empty(), "a line that is no blank line has a word");
    std::string quoted;
    for (const std::string& word : words) {
        FUZZ_CHECK(word.find('\0') == std::string::npos, "a word holds no NUL");
        std::u16string units;
        FUZZ_CHECK(DecodeUTF8(word, &units), "a word is UTF-8");
        if (!quoted.empty()) quoted += ' ';
        quoted += Quote(units);
    }
    std::vector<std::string> again;
    FUZZ_CHECK(SplitWords(quoted, &again, &problem), "quoted words read back");
    FUZZ_CHECK(again == words, "quoted words read back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        CheckLine(script.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
