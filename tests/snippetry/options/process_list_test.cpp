#include "snippetry/options/process_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceDetection, AncestryDecides)
{
    struct Case
    {
        const char* Parent;
        const char* GrandParent;
        bool Service;
    };
    const Case Cases[] = {{"services.exe", "wininit.exe", true},
                          {"SERVICES.EXE", "WinLogon.exe", true},
                          {"services.exe", "explorer.exe", false},
                          {"cmd.exe", "wininit.exe", false}};
    for (const Case& C : Cases) {
        TProcessList List;
        List.Add({100, 10, 1, 8, QStringLiteral("axSnippetry")});
        List.Add({10, 1, 4, 8, QLatin1String(C.Parent)});
        List.Add({1, 0, 2, 8, QLatin1String(C.GrandParent)});
        EXPECT_EQ(IsRunningAsService(List, 100), C.Service) << C.Parent << " " << C.GrandParent;
    }
}

TEST(ServiceDetection, MissingAncestorAnswersFalse)
{
    TProcessList List;
    List.Add({100, 10, 1, 8, QStringLiteral("axSnippetry")});
    List.Add({10, 1, 4, 8, QStringLiteral("services.exe")});
    EXPECT_FALSE(IsRunningAsService(List, 100)) << "grandparent gone";
    EXPECT_FALSE(IsRunningAsService(List, 555)) << "unknown process";
    EXPECT_EQ(List.FindProcess(10)->ExeFile, "services.exe");
    EXPECT_EQ(List.FindProcess(11), nullptr);
}

TEST(ServiceDetection, LiveAnswerIsFalse)
{
    TProcessList List;
    List.CreateSnapshot();
    EXPECT_NE(List.FindProcess(CurrentProcessId()), nullptr);
    EXPECT_FALSE(IsRunningAsService());
}

}  // namespace
