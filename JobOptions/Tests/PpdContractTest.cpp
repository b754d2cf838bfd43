// The PPDs of the models (Filter/PPD, which make-ppds.sh writes) held to the
// job options' contract: the job types each offers, in the pane's order and
// words, and the lengths of its text fields and password, as the model's
// row in the pane's model data (PluginData.plist) says.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JobTypes.h"
#include "OptionNames.h"

namespace {

// A file that cannot be opened reads as an empty string, so the failure shows up later as a
// missing line.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// getline drops each '\n' but keeps any '\r', which would then end up inside the compared values.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A missing directory gives an empty list, which the test's ASSERT_FALSE catches. The files come
// in readdir's order, and the ".ppd" suffix must match in its case.
std::vector<std::string> ppdFiles() {
    std::vector<std::string> files;
    DIR* dir = opendir(JOBLOG_PPD_DIR);
    for (dirent* entry; dir != nullptr && (entry = readdir(dir)) != nullptr;) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ppd") == 0)
            files.push_back(std::string(JOBLOG_PPD_DIR) + "/" + name);
    }
    if (dir != nullptr) closedir(dir);
    return files;
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// A Boolean capability of a model in the pane's model data.
bool modelCapability(const std::string& plist, const std::string& model, const std::string& key) {
    // Looks only from the first mention of the model to the next </dict>, and the key and <true/>
    // must stand side by side with no whitespace between them.
    size_t row = plist.find("<string>" + model + "</string>");
    if (row == std::string::npos) {
        ADD_FAILURE() << "no model " << model << " in the model data";
        return false;
    }
    size_t end = plist.find("</dict>", row);
    return plist.substr(row, end - row).find("<key>" + key + "</key><true/>") != std::string::npos;
}

// The text between the quotes of "*KEYWORD: "text"".
std::string quotedValue(const std::vector<std::string>& ppd, const std::string& keyword) {
    // For `*ModelName: "Name"` the keyword has 10 characters, so start is 13, just past the colon,
    // space and opening quote.
    for (const std::string& line : ppd) {
        if (!startsWith(line, keyword + ": \"")) continue;
        size_t start = keyword.size() + 3;
        return line.substr(start, line.find('"', start) - start);
    }
    ADD_FAILURE() << "no line " << keyword;
    return "";
}

// "1 string 1 8" of "*ParamCustomOPTION NAME/Text: 1 string 1 8".
std::string customParameter(const std::vector<std::string>& ppd, const std::string& option) {
    // The space after the option name keeps an option whose name merely begins with it from
    // matching. Everything after the first ": " is returned.
    for (const std::string& line : ppd) {
        if (!startsWith(line, "*ParamCustom" + option + " ")) continue;
        return line.substr(line.find(": ") + 2);
    }
    ADD_FAILURE() << "no custom parameter of " << option;
    return "";
}

// Every PPD is checked against its model's row; a model missing from the model data counts as
// having neither capability.
TEST(PpdContract, EachModelOffersTheJobTypesAndLengthsOfTheContract) {
    const std::string plist = readFile(JOBLOG_MODELS_PLIST);
    const std::vector<std::string> files = ppdFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<std::string> ppd = linesOf(readFile(file));
        const std::string model = quotedValue(ppd, "*ModelName");
        const bool document_server = modelCapability(plist, model, "HasDocumentServer");
        const bool long_passwords = modelCapability(plist, model, "LongPasswordSupport");

        // The job type choices, in order: keyword and English text.
        std::string offered, expected;
        // The trailing space makes only the choice lines match, for example `*OPTION keyword/Text:
        // ""`, not other keywords that begin with the option's name.
        const std::string choice = std::string("*") + OPTION_JOB_TYPE + " ";
        for (const std::string& line : ppd)
            if (startsWith(line, choice)) offered += line.substr(choice.size()) + "\n";
        for (int i = 0; i < JOB_TYPE_COUNT; ++i) {
            const JobType& row = JOB_TYPES[i];
            // Types that need a document server are expected only from models whose data says they
            // have one.
            if (!row.needs_document_server || document_server)
                expected += std::string(row.keyword) + "/" + row.name + ": \"\"\n";
        }
        // Comparing the joined lines checks the choices' number, order, keywords and texts all at
        // once.
        EXPECT_EQ(offered, expected);

        const struct {
            const char* option;
            std::string parameter;
        } fields[] = {
            {OPTION_USER_ID, "1 string 1 " + std::to_string(USER_ID_MAX_LENGTH)},
            {OPTION_USER_CODE, "1 string 1 " + std::to_string(USER_CODE_MAX_LENGTH)},
            {OPTION_FILE_NAME, "1 string 1 " + std::to_string(FILE_NAME_MAX_LENGTH)},
            {OPTION_PASSWORD, "1 passcode " + std::to_string(PASSWORD_MIN_DIGITS) + " " +
                                  std::to_string(long_passwords ? LONG_PASSWORD_MAX_DIGITS
                                                                : SHORT_PASSWORD_MAX_DIGITS)},
        };
        for (const auto& field : fields)
            EXPECT_EQ(customParameter(ppd, field.option), field.parameter) << field.option;
    }
}

}  // namespace
