/*
 * Checks how switches are read from environment variables: only the exact text "1" sets one, and a
 * QM_NO reader keeps its first answer for the rest of the process. The tests change the real
 * environment, so they put it back afterwards.
 */
#include "pressbench/css/css_feature_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(CssFeatureSwitches, OnlyExactlyOneSetsASwitch)
{
    constexpr const char* Name = "AXTEST_CSS_SWITCH";
    ::unsetenv(Name);
    EXPECT_FALSE(EnvironmentSwitchSet(Name));
    // The comparison is exact, without trimming or reading numbers, so "1 " and "11" count as off.
    for (const char* Value : {"", "0", "1 ", " 1", "11", "true", "yes"}) {
        ::setenv(Name, Value, 1);
        EXPECT_FALSE(EnvironmentSwitchSet(Name)) << '"' << Value << '"';
    }
    ::setenv(Name, "1", 1);
    EXPECT_TRUE(EnvironmentSwitchSet(Name));
    ::unsetenv(Name);
}

TEST(CssFeatureSwitches, AnswersDoNotChangeInsideAProcess)
{
    struct TSwitch
    {
        const char* Name;
        bool (*Read)();
    };
    for (const TSwitch& S : {TSwitch{"QM_NO_DVHUNITS", &QM_NO_DVHUNITS}, TSwitch{"QM_NO_UNITDROP", &QM_NO_UNITDROP},
                             TSwitch{"QM_NO_COLORIDENTDROP", &QM_NO_COLORIDENTDROP},
                             TSwitch{"QM_NO_FONTSIZEIDENTDROP", &QM_NO_FONTSIZEIDENTDROP}}) {
        SCOPED_TRACE(S.Name);
        const bool First = S.Read();
        EXPECT_EQ(First, EnvironmentSwitchSet(S.Name));
        const char* Old = std::getenv(S.Name);
        // The text is copied because setenv may invalidate the pointer from getenv.
        const std::string Saved = Old ? Old : "";
        ::setenv(S.Name, First ? "0" : "1", 1);
        EXPECT_EQ(S.Read(), First);
        // Old is tested, not Saved, so that an unset variable is removed again and not left empty.
        if (Old)
            ::setenv(S.Name, Saved.c_str(), 1);
        else
            ::unsetenv(S.Name);
    }
}

// The reader itself; what the switch changes in compiled font sizes is
// tested with the declarations.
TEST(CssFeatureSwitches, Switch_QM_NO_FONTSIZEIDENTDROP_IsRead)
{
    if (!EnvironmentSwitchSet("QM_NO_FONTSIZEIDENTDROP"))
        GTEST_SKIP() << "QM_NO_FONTSIZEIDENTDROP is not 1";
    EXPECT_TRUE(QM_NO_FONTSIZEIDENTDROP());
}
