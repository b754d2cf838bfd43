// The job types' one table: each numbering names each type once, each name
// finds its row, and the facts of a row agree with each other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "JobTypes.h"

namespace {

TEST(JobTypes, EachNumberingNamesEachTypeOnce) {
    std::set<int> codes, items;
    for (int i = 0; i < JOB_TYPE_COUNT; ++i) {
        const JobType& row = JOB_TYPES[i];
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << row.code << " twice";
        EXPECT_TRUE(items.insert(row.menu_item).second) << "item " << row.menu_item << " twice";
        EXPECT_EQ(jobTypeOfCode(row.code), &row);
        EXPECT_EQ(jobTypeOfMenuItem(row.menu_item), &row);
        // The pane's popup lists the rows in their order.
        EXPECT_EQ(row.menu_item, i + 1);
    }
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(JobTypes, ANumberThatNamesNoTypeIsNormalPrint) {
    for (int number : {0, -1, 8, 32767}) {
        EXPECT_EQ(jobTypeOfCode(number)->code, JOB_TYPE_NORMAL_PRINT) << number;
        EXPECT_EQ(jobTypeOfMenuItem(number)->menu_item, kJobTypeNormalPrint) << number;
    }
}

TEST(JobTypes, TheValueAndTheKeywordFindTheRowInAnyCase) {
    const struct {
        const char* name;
        int code;  // 0: names no type
    } cases[] = {
        {"Locked Print", JOB_TYPE_LOCKED_PRINT},
        {"LockedPrint", JOB_TYPE_LOCKED_PRINT},
        {"locked print", JOB_TYPE_LOCKED_PRINT},
        {"SAVEDOCUMENTPRINT", JOB_TYPE_SAVE_DOCUMENT_PRINT},
        {"Saved Print", JOB_TYPE_SAVED_PRINT},
        {"Normal", JOB_TYPE_NORMAL_PRINT},
        {"Normal Print", 0},
        {"Locked", 0},
        {"Locked Print ", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        const JobType* row = jobTypeOfName(c.name);
        if (c.code == 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->code, c.code);
        }
    }
}

// A stored type takes a password, but may go without one; Locked Print
// never does. The pane enables the password field for exactly the types
// that take one.
TEST(JobTypes, TheFactsOfARowAgree) {
    for (int i = 0; i < JOB_TYPE_COUNT; ++i) {
        const JobType& row = JOB_TYPES[i];
        SCOPED_TRACE(row.name);
        if (row.is_stored) {
            EXPECT_TRUE(row.takes_password);
            EXPECT_TRUE(row.needs_file_name);
        }
        if (row.code == JOB_TYPE_LOCKED_PRINT) {
            EXPECT_EQ(row.pane_password_test, PANE_KEEPS_RULE);
        }
        if (!row.takes_password && row.code != JOB_TYPE_PAUSED_PRINT) {
            EXPECT_EQ(row.pane_password_test, PANE_NOT_TESTED);
        }
    }
}

}  // namespace
