#include "snippetry/tasks/attach_file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(AttachFileNames, GetUniqueKeepsLength)
{
    const std::tuple<QChar, const char*, std::vector<const char*>> Cases[] = {
        {u'-', "dir/report.pdf", {"dir/report.pdf", "dir/repo-1.pdf", "dir/repo-2.pdf"}},
        {u'~', "report.pdf", {"report.pdf", "repo~1.pdf", "repo~2.pdf"}},
        {u'~', "a.txt", {"a.txt", "~1.txt", "~2.txt"}},
        {u'~', "README", {"README", "READ~1", "READ~2"}},
    };
    for (const auto& [Sep, Name, Expected] : Cases) {
        TAttachFileNames Names(Sep);
        for (const char* Want : Expected)
            EXPECT_EQ(Names.GetUnique(Name), Want) << Name;
    }
}

TEST(AttachFileNames, LetterCaseMattersAndHandedOutSuffixSkipped)
{
    TAttachFileNames Names(u'~');
    EXPECT_EQ(Names.GetUnique("abcd~1.txt"), "abcd~1.txt");
    EXPECT_EQ(Names.GetUnique("ABCDEF.txt"), "ABCDEF.txt");
    EXPECT_EQ(Names.GetUnique("abcdef.txt"), "abcdef.txt");
    EXPECT_EQ(Names.GetUnique("abcdef.txt"), "abcd~2.txt");
}

TEST(AttachFileNames, SharedWhileHeld)
{
    IAttachFileNamesPtr First = GetAttachFileNames(u'-');
    IAttachFileNamesPtr Second = GetAttachFileNames(u'~');
    EXPECT_EQ(First, Second);
    EXPECT_EQ(First->GetUnique("x.txt"), "x.txt");
    EXPECT_EQ(Second->GetUnique("x.txt"), "-1.txt");
    First.reset();
    Second.reset();
    // The last holder gone, a new registry takes the new separator.
    IAttachFileNamesPtr Third = GetAttachFileNames(u'~');
    EXPECT_EQ(Third->GetUnique("x.txt"), "x.txt");
    EXPECT_EQ(Third->GetUnique("x.txt"), "~1.txt");
}

}  // namespace
