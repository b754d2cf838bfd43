// Comparison at a line head, the search for the next line head and for
// code, and where a line ends and with which bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buffer.h"
#include "CUPSFilter.h"

namespace {

struct CompareCase {
    const char* data;  // the bytes from the comparison point to the block's end
    const char* search;
    int expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.data));
}

class CompareWithSearchString : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareWithSearchString, GivesMatchPartialOrMismatch) {
    const CompareCase& c = GetParam();
    std::string data = c.data;
    // The byte after the block must never be read; a marker byte there would
    // turn a partial into a match.
    std::string block = data + "Prolog";
    const char* end = block.data() + data.size() - 1;
    EXPECT_EQ(compareWithSearchString(block.data(), end, c.search), c.expected) << c.data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompareWithSearchString,
    testing::Values(CompareCase{"%%BeginProlog\n", SEARCH_STRING, COMPARE_MATCH},
                    CompareCase{"%%BeginProlog", SEARCH_STRING, COMPARE_MATCH},
                    CompareCase{"%%BeginPrologue and more", SEARCH_STRING, COMPARE_MATCH},
                    CompareCase{"%%BeginProlo", SEARCH_STRING, COMPARE_PARTIAL},
                    CompareCase{"%", SEARCH_STRING, COMPARE_PARTIAL},
                    CompareCase{"%%Begin", SEARCH_STRING, COMPARE_PARTIAL},
                    CompareCase{"%%BeginPage: 1 1\n", SEARCH_STRING, COMPARE_MISMATCH},
                    CompareCase{"%%beginprolog\n", SEARCH_STRING, COMPARE_MISMATCH},
                    CompareCase{" %%BeginProlog\n", SEARCH_STRING, COMPARE_MISMATCH},
                    CompareCase{"%%Beg", SEARCH_STRING, COMPARE_PARTIAL},
                    CompareCase{"%%Bex", SEARCH_STRING, COMPARE_MISMATCH},
                    CompareCase{"x", "", COMPARE_MATCH}));

struct NextHeadCase {
    const char* block;
    int expected_offset;  // -1 for none
};

void PrintTo(const NextHeadCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.block));
}

class SearchNextCandidateHeadOfLine : public testing::TestWithParam<NextHeadCase> {};

TEST_P(SearchNextCandidateHeadOfLine, FindsTheNextLineHeadThatCouldHoldTheMarker) {
    const NextHeadCase& c = GetParam();
    std::string block = c.block;
    const char* end = block.data() + block.size() - 1;
    const char* head = searchNextCandidateHeadOfLine(block.data(), end, '%');
    int offset = head == nullptr ? -1 : static_cast<int>(head - block.data());
    EXPECT_EQ(offset, c.expected_offset) << testing::PrintToString(block);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchNextCandidateHeadOfLine,
    testing::Values(NextHeadCase{"ab\n%d", 3}, NextHeadCase{"ab\r\n%d", 4},
                    NextHeadCase{"ab\r%d", 3},
                    NextHeadCase{"ab\n\n\r\n\r%d", 7},  // empty lines are skipped
                    NextHeadCase{"ab\nc\nx%y\n%", 9},   // the head may be the last byte
                    NextHeadCase{"%b\n%d", 3},          // not the current head itself
                    NextHeadCase{"a%b%c", -1},          // not at a line head
                    NextHeadCase{"ab\n c\n%\n", 6}, NextHeadCase{"ab\n", -1},
                    NextHeadCase{"abc\nd\ne\n", -1}, NextHeadCase{"x", -1}));

struct LineEndCase {
    const char* name;
    std::vector<std::string> pieces;  // the data as it arrives
    bool with_form_feed;
    bool job_ended;
    unsigned long long end;  // offset just past the line end; 0 for none
    const char* code;
};

// The one rule for line ends, for a held job's first line (pieces, form feeds,
// the job's end) and for the snippet in front of a marker.
TEST(LineEndSearch, FindsTheFirstLineEndAndItsBytes) {
    const LineEndCase cases[] = {
        {"LF", {"%!PS\nx"}, true, true, 5, "\n"},
        {"CR LF", {"%!PS\r\nx"}, true, true, 6, "\r\n"},
        {"a lone CR", {"%!PS\rx"}, true, true, 5, "\r"},
        {"CR LF split between pieces", {"%!PS\r", "\nx"}, true, true, 6, "\r\n"},
        {"a CR that ends a piece, then a byte", {"%!PS\r", "x"}, true, true, 5, "\r"},
        {"a CR as the job's last byte", {"%!PS\r"}, true, true, 5, "\r"},
        {"a CR where more may follow", {"%!PS\r"}, true, false, 0, ""},
        {"a form feed ends a PostScript line", {"%!PS\fcode\n"}, true, true, 5, "\n"},
        {"a form feed in a piece of its own", {"%!PS", "\f", "code"}, true, true, 5, "\n"},
        {"a form feed ends no structuring comment", {"%%Title\fx\r\n"}, false, true, 11, "\r\n"},
        {"no line end", {"%!PS", " showpage"}, true, true, 0, ""},
        {"only the first line end counts", {"a\nb\r\nc"}, true, true, 2, "\n"},
        {"empty pieces", {"", "%!", "", "\n"}, true, true, 3, "\n"},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineEndSearch search;
        startLineEndSearch(&search, c.with_form_feed);
        for (const std::string& piece : c.pieces)
            searchLineEnd(&search, piece.data(), piece.size());
        endLineEndSearch(&search, c.job_ended);
        EXPECT_EQ(search.end, c.end);
        if (c.end != 0) {
            EXPECT_STREQ(search.found.code, c.code);
        }
    }
}

struct CodeCase {
    const char* block;
    int at_line_head;
    int expected_offset;  // -1 for none
};

// A held job's code begins at the first PostScript line that is neither a
// comment nor blank; a form feed ends a comment line as CR and LF do.
TEST(SearchFirstCodeLine, FindsCodeAfterCommentsAndFormFeeds) {
    const CodeCase cases[] = {
        {"%!PS\n%%Title: t\n\nshowpage\n", 1, 17},
        {"%!PS\n%%Title: t\fshowpage\n", 1, 16},
        {"%!PS\f\f%x\fcode", 1, 9},
        {"%%Title\r\n%%X\r", 1, -1},
        {"showpage", 0, -1},
        {"showpage", 1, 0},
        {"\f\f\n", 1, -1},
    };
    for (const CodeCase& c : cases) {
        std::string block = c.block;
        SCOPED_TRACE(testing::PrintToString(block));
        const char* code =
            searchFirstCodeLine(block.data(), block.data() + block.size() - 1, c.at_line_head);
        EXPECT_EQ(code == nullptr ? -1 : static_cast<int>(code - block.data()), c.expected_offset);
    }
}

}  // namespace
