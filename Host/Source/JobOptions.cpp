// Print-settings ticket entries as CUPS job options, and the options as the
// one argument that cupsParseOptions reads.
#include "JobOptions.h"

#include "PlatformSimulation.h"
#include "TextFormat.h"

namespace {

// The characters that end a name or an unquoted value for cupsParseOptions.
const char kOptionBlanks[] = " \f\n\r\t\v";

// An empty value is quoted so that it is written as "" and the name still carries a value. A value
// starting with '{' is quoted so it is not read as a collection. Blanks, quotes and backslashes
// would end or change a bare value: "Letter" stays bare, "A4 Plus" is quoted.
bool NeedsQuotes(const std::string& value) {
    if (value.empty() || value[0] == '{') return true;
    return value.find_first_of(std::string(kOptionBlanks) + "\"'\\") != std::string::npos;
}

}  // namespace

// Entries are read by index until SimTicketGetEntry returns false. Any value that is not a
// CFBoolean is treated as a CFString. On failure, the options already built stay in *options.
bool JobOptionsFromTicket(PMTicketRef ticket, std::vector<JobOption>* options,
                          std::string* problem) {
    options->clear();
    SimTicketEntry entry;
    for (CFIndex i = 0; SimTicketGetEntry(ticket, i, &entry); ++i) {
        JobOption option;
        if (!EncodeUTF8(UnitsOf(entry.key), &option.name)) {
            *problem = "a ticket key has no UTF-8 form";
            return false;
        }
        if (CFGetTypeID(entry.value) == CFBooleanGetTypeID()) {
            // A true Boolean under the key Duplex becomes the option Duplex..b.=True.
            option.name += "..b.";
            option.value =
                CFBooleanGetValue(static_cast<CFBooleanRef>(entry.value)) ? "True" : "False";
        } else if (!EncodeUTF8(UnitsOf(static_cast<CFStringRef>(entry.value)), &option.value)) {
            *problem = "the text of the ticket entry " + option.name + " has no UTF-8 form";
            return false;
        }
        options->push_back(option);
    }
    return true;
}

bool FormatJobOptions(const std::vector<JobOption>& options, std::string* line,
                      std::string* problem) {
    // The line is built in place; if an option fails, it keeps the pairs written before that
    // option.
    line->clear();
    for (const JobOption& option : options) {
        if (option.name.empty() ||
            option.name.find_first_of(std::string(kOptionBlanks) + "=") != std::string::npos ||
            option.name.find('\0') != std::string::npos) {
            *problem = "\"" + option.name + "\" cannot be a job option name";
            return false;
        }
        if (option.value.find('\0') != std::string::npos) {
            *problem = "the value of " + option.name + " holds a NUL character";
            return false;
        }
        // For example, {a, "1"} and {b, "x y"} give a=1 b="x y".
        if (!line->empty()) *line += ' ';
        *line += option.name + '=';
        if (!NeedsQuotes(option.value)) {
            *line += option.value;
            continue;
        }
        *line += '"';
        // Only '"' and '\' get a backslash, so say "hi" is written as "say \"hi\"".
        for (char c : option.value) {
            if (c == '"' || c == '\\') *line += '\\';
            *line += c;
        }
        *line += '"';
    }
    return true;
}
