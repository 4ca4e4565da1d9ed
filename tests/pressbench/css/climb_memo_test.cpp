// The thread's table of climb memos: a style finds only its own memo, and
// nothing survives a reshape or the close of the outermost window.

#include "pressbench/css/climb_memo.h"
#include "pressbench/css/element_style.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TMemoCase
{
    const char* Name;
    // What happens between taking the memos and looking them up again;
    // Opened is the window the memos were taken in.
    std::function<void(std::unique_ptr<TCSSClimbWindow>& Opened)> Between;
    bool Kept;
};

class ClimbMemos : public testing::TestWithParam<TMemoCase>
{};

TEST_P(ClimbMemos, FindOnlyTheirOwn)
{
    const TMemoCase& C = GetParam();
    // Made first: making a style reshapes.
    TBaseElementStyle A;
    TBaseElementStyle B;
    auto Window = std::make_unique<TCSSClimbWindow>();
    std::uint32_t SlotA = 0;
    std::uint32_t SlotB = 0;
    TCSSClimbMemo& MemoA = TCSSClimbMemos::Current().Take(&A, SlotA);
    MemoA.Known = 1;
    TCSSClimbMemos::Current().Take(&B, SlotB).Known = 2;
    ASSERT_NE(SlotA, SlotB);
    // A second take hands back the memo the slot holds.
    EXPECT_EQ(&TCSSClimbMemos::Current().Take(&A, SlotA), &MemoA);
    // A slot read for another style finds nothing.
    EXPECT_EQ(TCSSClimbMemos::Current().Find(&B, SlotA), nullptr);
    EXPECT_EQ(TCSSClimbMemos::Current().Find(&A, 0), nullptr);

    C.Between(Window);
    const TCSSClimbMemo* FoundA = TCSSClimbMemos::Current().Find(&A, SlotA);
    const TCSSClimbMemo* FoundB = TCSSClimbMemos::Current().Find(&B, SlotB);
    EXPECT_EQ(FoundA != nullptr, C.Kept);
    EXPECT_EQ(FoundB != nullptr, C.Kept);
    if (C.Kept && FoundA && FoundB) {
        EXPECT_EQ(FoundA->Known, 1u);
        EXPECT_EQ(FoundB->Known, 2u);
    }
    if (!C.Kept) {
        // A fresh take starts empty, whatever slot the style held.
        EXPECT_EQ(TCSSClimbMemos::Current().Take(&B, SlotB).Known, 0u);
        EXPECT_EQ(TCSSClimbMemos::Current().Find(&A, SlotA), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Climbs, ClimbMemos,
    testing::Values(TMemoCase{"nothing", [](std::unique_ptr<TCSSClimbWindow>&) {}, true},
                    TMemoCase{"nested window closed",
                              [](std::unique_ptr<TCSSClimbWindow>&) {
                                  // Opening and closing a window reshapes.
                                  const TCSSClimbWindow Inner;
                              },
                              false},
                    TMemoCase{"styles reshaped", [](std::unique_ptr<TCSSClimbWindow>&) { CSSStylesReshaped(); }, false},
                    TMemoCase{"outermost window closed and another opened",
                              [](std::unique_ptr<TCSSClimbWindow>& Opened) {
                                  Opened.reset();
                                  Opened = std::make_unique<TCSSClimbWindow>();
                              },
                              false},
                    TMemoCase{"a style made", [](std::unique_ptr<TCSSClimbWindow>&) { const TBaseElementStyle S; },
                              false}),
    [](const testing::TestParamInfo<TMemoCase>& Info) {
        std::string Name = Info.param.Name;
        for (char& Ch : Name)
            if (!std::isalnum(static_cast<unsigned char>(Ch)))
                Ch = '_';
        return Name;
    });

// Many memos: every one stays where its slot says while the table grows.
TEST(ClimbMemos, ManyStylesKeepTheirMemos)
{
    std::vector<std::unique_ptr<TBaseElementStyle>> Styles;
    for (int I = 0; I < 1000; ++I)
        Styles.push_back(std::make_unique<TBaseElementStyle>());
    const TCSSClimbWindow Window;
    std::vector<std::uint32_t> Slots(Styles.size(), 0);
    std::vector<const TCSSClimbMemo*> Taken;
    for (std::size_t I = 0; I < Styles.size(); ++I) {
        TCSSClimbMemo& Memo = TCSSClimbMemos::Current().Take(Styles[I].get(), Slots[I]);
        Memo.Known = std::uint32_t(I);
        Taken.push_back(&Memo);
    }
    for (std::size_t I = 0; I < Styles.size(); ++I) {
        const TCSSClimbMemo* Memo = TCSSClimbMemos::Current().Find(Styles[I].get(), Slots[I]);
        ASSERT_EQ(Memo, Taken[I]) << I;
        EXPECT_EQ(Memo->Known, std::uint32_t(I));
    }
}

}  // namespace
