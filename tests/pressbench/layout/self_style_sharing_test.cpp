#include "style_test_document.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/elements/tables/table_registration.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<THtDocument> TableDocument(const QString& Html, bool SharedStyles)
{
    StartStyleUnits();
    static const bool Registered = [] {
        RegisterTableClasses();
        return true;
    }();
    (void)Registered;
    return StyledDocument("", Html, [SharedStyles](THtDocument& D) { D.SharedStyles = SharedStyles; });
}

const char* const CellsBody =
    "<body><table cellpadding=3><tr><td id=a>1</td><td id=b>2</td><td id=c bgcolor=#00ff00>3</td>"
    "<td id=d style='color: #0a0b0c'>4</td><td id=e style='color: #0a0b0c'>5</td></tr></table>"
    "</body>";

struct TShareCase
{
    const char* First;
    const char* Second;
    bool SharedStyles;
    bool Same;
};

TEST(SelfStyleSharing, CellsWithEqualHintsShareOneSheet)
{
    const TShareCase Cases[] = {
        {"a", "b", false, true},   // the same hint, no style attribute
        {"a", "b", true, true},    //
        {"a", "c", false, false},  // another hint
        {"d", "e", false, true},   // the same style attribute
        {"d", "e", true, true},    //
        {"a", "d", true, false},   // the same hint, another style attribute
    };
    for (const TShareCase& C : Cases) {
        SCOPED_TRACE(std::string(C.First) + C.Second + (C.SharedStyles ? " shared" : ""));
        auto Doc = TableDocument(CellsBody, C.SharedStyles);
        TElement& First = ById(*Doc, C.First);
        TElement& Second = ById(*Doc, C.Second);
        ASSERT_TRUE(First.SelfStyleSheet);
        ASSERT_TRUE(Second.SelfStyleSheet);
        EXPECT_EQ(First.SelfStyleSheet == Second.SelfStyleSheet, C.Same);
        if (C.Same) {
            EXPECT_EQ(First.SelfStyleSheet->RefCounter, 2);
        }
        EXPECT_FLOAT_EQ(First.PaddingTop, 3);
        EXPECT_FLOAT_EQ(Second.PaddingTop, 3);
    }
}

// The values an edited cell ends with are those of a fresh document made
// from the edited HTML, and its neighbour keeps its own.
struct TSharingEditCase
{
    const char* Name;
    std::function<void(TElement&)> Edit;
    const char* FreshHtml;
};

TEST(SelfStyleSharing, EditingOneSharerLeavesTheOtherAlone)
{
    const TSharingEditCase Cases[] = {
        {"style attribute",
         [](TElement& E) { E.SetAttribute(QStringLiteral("style"), QStringLiteral("color: #102030")); },
         "<body><table cellpadding=3><tr><td id=a style='color: #102030'>1</td><td id=b>2</td></tr></table></body>"},
        {"added CSS", [](TElement& E) { E.AddCSS(QStringLiteral("color: #102030; padding-top: 7px"), false, 0); },
         "<body><table cellpadding=3><tr><td id=a style='color: #102030; padding-top: 7px'>1</td><td id=b>2</td>"
         "</tr></table></body>"},
        {"hint attribute", [](TElement& E) { E.SetAttribute(QStringLiteral("bgcolor"), QStringLiteral("#102030")); },
         "<body><table cellpadding=3><tr><td id=a bgcolor=#102030>1</td><td id=b>2</td></tr></table></body>"},
    };
    for (const bool Shared : {false, true})
        for (const TSharingEditCase& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Shared ? " shared" : ""));
            auto Doc = TableDocument(
                "<body><table cellpadding=3><tr><td id=a>1</td><td id=b>2</td></tr></table></body>", Shared);
            TElement& A = ById(*Doc, "a");
            TElement& B = ById(*Doc, "b");
            ASSERT_TRUE(A.SelfStyleSheet);
            ASSERT_EQ(A.SelfStyleSheet, B.SelfStyleSheet);
            const std::shared_ptr<TCSSStyleSheet> Before = B.SelfStyleSheet;
            const QString BeforeText = Before->AsInlineString();
            C.Edit(A);
            Doc->RecalcStyles();
            EXPECT_NE(A.SelfStyleSheet, B.SelfStyleSheet);
            EXPECT_EQ(B.SelfStyleSheet, Before);
            EXPECT_EQ(Before->AsInlineString(), BeforeText);

            auto Fresh = TableDocument(C.FreshHtml, Shared);
            for (const char* Id : {"a", "b"}) {
                SCOPED_TRACE(Id);
                const TElement& Edited = ById(*Doc, Id);
                const TElement& Made = ById(*Fresh, Id);
                EXPECT_EQ(Edited.Style()->TextColor(), Made.Style()->TextColor());
                EXPECT_EQ(Edited.Style()->BackgroundColor(), Made.Style()->BackgroundColor());
                EXPECT_FLOAT_EQ(Edited.PaddingTop, Made.PaddingTop);
                EXPECT_FLOAT_EQ(Edited.PaddingBottom, Made.PaddingBottom);
            }
        }
}

}  // namespace
