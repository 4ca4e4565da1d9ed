// Winning declaration lists: equal lists made one after another share one
// storage, and changing a shared list leaves its sharers as they were.

#include "css_test_document.h"

#include "pressbench/css/declaration_list.h"
#include "pressbench/css/element_style.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the pointers out so that lists can be compared by content and order, whether or not they
// share storage.
std::vector<TCSSValue*> Items(const TCSSDeclarationList& L)
{
    return {L.begin(), L.end()};
}

class DeclarationList : public ::testing::Test
{
protected:
    // The values stay empty because the lists hold pointers, and only the addresses tell the
    // declarations apart.
    TCSSValue A, B, C;
};

}  // namespace

TEST_F(DeclarationList, EqualListsShareAndOthersDoNot)
{
    const TCSSDeclarationList First{&A, &B};
    const TCSSDeclarationList Same{&A, &B};
    const TCSSDeclarationList Reversed{&B, &A};
    const TCSSDeclarationList Longer{&A, &B, &C};
    const TCSSDeclarationList Empty{};
    EXPECT_TRUE(Same.SharesWith(First));
    // Order and length count: the same members reversed, or with one more, make a different list.
    EXPECT_FALSE(Reversed.SharesWith(First));
    EXPECT_FALSE(Longer.SharesWith(First));
    // Empty lists are equal yet do not report sharing.
    EXPECT_FALSE(Empty.SharesWith(TCSSDeclarationList{}));
    EXPECT_TRUE(Empty.empty());
    EXPECT_EQ(Empty.begin(), Empty.end());
    EXPECT_EQ(Items(Reversed), (std::vector<TCSSValue*>{&B, &A}));
    EXPECT_EQ(Longer[2], &C);
}

TEST_F(DeclarationList, ChangingASharedListCopiesIt)
{
    // Each Change gets the list and a pointer to B. Prepending B to {A, B} gives B, A, B, hence
    // the indexes 1, 0, 1. An erase that removes nothing must not copy, so that row alone stays
    // shared.
    const struct
    {
        const char* Name;
        void (*Change)(TCSSDeclarationList&, TCSSValue*);
        std::vector<int> Left;  // indexes into {A, B, C} of what the changed list holds
        bool StillShared;
    } Cases[] = {
        {"erase a member",
         [](TCSSDeclarationList& L, TCSSValue* V) { L.EraseIf([V](const TCSSValue* X) { return X == V; }); },
         {0},
         false},
        {"erase nothing",
         [](TCSSDeclarationList& L, TCSSValue*) { L.EraseIf([](const TCSSValue*) { return false; }); },
         {0, 1},
         true},
        {"prepend", [](TCSSDeclarationList& L, TCSSValue* V) { L.Prepend(&V, &V + 1); }, {1, 0, 1}, false},
        {"clear", [](TCSSDeclarationList& L, TCSSValue*) { L.clear(); }, {}, false},
        {"assign anew", [](TCSSDeclarationList& L, TCSSValue* V) { L = {V}; }, {1}, false},
    };
    TCSSValue* All[] = {&A, &B, &C};
    for (const auto& Case : Cases) {
        TCSSDeclarationList Kept{&A, &B};
        TCSSDeclarationList Changed{&A, &B};
        // A precondition for the rest: if the lists did not share at the start, an unchanged Kept
        // would prove nothing.
        ASSERT_TRUE(Changed.SharesWith(Kept)) << Case.Name;
        Case.Change(Changed, &B);
        std::vector<TCSSValue*> Expected;
        for (int I : Case.Left)
            Expected.push_back(All[I]);
        EXPECT_EQ(Items(Changed), Expected) << Case.Name;
        EXPECT_EQ(Items(Kept), (std::vector<TCSSValue*>{&A, &B})) << Case.Name;
        EXPECT_EQ(Changed.SharesWith(Kept), Case.StillShared) << Case.Name;
    }
}

TEST(DeclarationListCascade, CellsMatchedAlikeShareTheirDeclarations)
{
    TCssTestDocument Doc(QStringLiteral("<!DOCTYPE html><html><head><style>td { padding: 2px; color: red }"
                                        "#c { color: blue }</style></head><body><table><tr><td id=a>1</td>"
                                        "<td id=b>2</td><td id=c>3</td></tr></table></body></html>"));
    TBaseElementStyle& A = Doc.Style(QStringLiteral("#a"));
    TBaseElementStyle& B = Doc.Style(QStringLiteral("#b"));
    TBaseElementStyle& C = Doc.Style(QStringLiteral("#c"));
    // Both cells match just the td rule. The third also matches the id rule, so its declarations
    // differ.
    EXPECT_TRUE(B.FProps.SharesWith(A.FProps));
    EXPECT_FALSE(C.FProps.SharesWith(A.FProps));

    // One cell losing its colour must not take it from the other.
    TCSSproperties Color;
    Color.set(cspColor);
    // The count is taken before the deletion, because afterwards b must be one shorter while a
    // still has this size.
    const std::size_t Before = A.FProps.size();
    B.DeleteProps(Color);
    EXPECT_EQ(B.FProps.size(), Before - 1);
    EXPECT_EQ(A.FProps.size(), Before);
    EXPECT_NE(A.FindPropById(cspColor), nullptr);
    EXPECT_EQ(B.FindPropById(cspColor), nullptr);

    Doc.Restyle();
    // A restyle gives b its colour back and makes the lists equal again, so sharing must return.
    // The styles are fetched anew because the references above date from before the restyle.
    EXPECT_TRUE(Doc.Style(QStringLiteral("#b")).FProps.SharesWith(Doc.Style(QStringLiteral("#a")).FProps));
    EXPECT_NE(Doc.Style(QStringLiteral("#b")).FindPropById(cspColor), nullptr);
}
