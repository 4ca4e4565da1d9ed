/*
 * Checks the frame, label, comment and fieldset elements in documents that are parsed and laid out
 * for real. Most tests pass HTML to FormDocument, which registers the form classes before the
 * layout, then fetch elements by id and compare their geometry or call them directly. The frameset
 * tests also overwrite layout results such as FInnerHeight and Sizes by hand, so that the
 * arithmetic can be followed with round numbers.
 */
#include "form_test_document.h"

#include "pressbench/elements/forms/frames_labels.h"
#include "pressbench/elements/forms/input_element.h"
#include "pressbench/layout/element_registry.h"

#include <gtest/gtest.h>

TEST(FormFrames, EveryTagHasItsClass)
{
    // Fills the class registry; no document is needed for this lookup. INPUT is in capitals and
    // the other names are not, so the lookup has to ignore case.
    StartFormUnits();
    const struct
    {
        const char* Tag;
        THtNodeClass Class;
    } Cases[] = {
        {"frameset", TFrameSetElement::StaticClass()}, {"frame", TFrameElement::StaticClass()},
        {"label", THtLabelElement::StaticClass()},     {"!", THtCommentElement::StaticClass()},
        {"fieldset", TFieldSetElement::StaticClass()}, {"INPUT", TInputElement::StaticClass()},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(LayoutElementClasses().GetElementClass(QString::fromLatin1(C.Tag)), C.Class) << C.Tag;
}

TEST(FormFrames, ACommentTakesNoSpace)
{
    auto Doc = FormDocument(QStringLiteral("<div id=a>x<!-- a long comment that would wrap -->y</div>"
                                           "<div id=b>xy</div>"));
    THtCommentElement* Comment = nullptr;
    // The comment has no id, so it is searched for by walking the nodes in document order.
    for (THtNode* N = Doc.get(); N; N = N->NextNode())
        if (auto* C = dynamic_cast<THtCommentElement*>(N))
            Comment = C;
    ASSERT_NE(Comment, nullptr);
    EXPECT_EQ(Comment->Display(), dsNone);
    // Both divs hold the text xy apart from the comment. If the comment took part in the layout, a
    // would become wider than b or wrap onto more lines.
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).CalcWidth(), ById(*Doc, QStringLiteral("b")).CalcWidth());
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).CalcHeight(), ById(*Doc, QStringLiteral("b")).CalcHeight());
}

TEST(FormFrames, AFieldSetFindsALaterLegendAndLeavesRoomForIt)
{
    // The first legend follows a paragraph, so Legend() has to look beyond the first child.
    auto Doc = FormDocument(QStringLiteral("<fieldset id=f style='padding:0 10px'><p>text</p>"
                                           "<legend id=l>Title</legend></fieldset>"
                                           "<fieldset id=r style='padding:0 10px'><legend id=rl align=right>R</legend>"
                                           "</fieldset>"));
    auto& F = FormById<TFieldSetElement>(*Doc, QStringLiteral("f"));
    ASSERT_EQ(F.Legend(), &ById(*Doc, QStringLiteral("l")));
    float A = 0;
    float B = 0;
    F.LegendExtent(A, B);
    // left: 20px from the user-agent sheet.
    EXPECT_FLOAT_EQ(A, 20);
    // A and B are the left and right edges of the legend; on this side they lie exactly one legend
    // width apart.
    EXPECT_FLOAT_EQ(B, 20 + F.Legend()->CalcWidth());

    // Aligned right (left auto, right 20px): 3 pixels of room on both sides.
    auto& R = FormById<TFieldSetElement>(*Doc, QStringLiteral("r"));
    ASSERT_NE(R.Legend(), nullptr);
    R.LegendExtent(A, B);
    // The 10 is the horizontal padding from the style attribute, the 20 the legend's right offset
    // and the 3 the extra room.
    EXPECT_FLOAT_EQ(B, R.InnerWidth() + R.BorderLeft + 10 - 20 + 3);
    // The extra room counts twice here, 3 + 3 = 6, because it widens the extent at both ends.
    EXPECT_FLOAT_EQ(B - A, R.Legend()->CalcWidth() + 6);
}

TEST(FormFrames, ALabelHandsItsClickToItsCheckBox)
{
    const struct
    {
        const char* Html;
        // Expected state of the box after one click on the label; the markup leaves it unchecked
        // at first.
        bool Checked;
    } Cases[] = {
        {"<label id=l><input type=checkbox id=c> agree</label>", true},
        {"<label id=l for=c>agree</label><input type=checkbox id=c>", true},
        // Names no element: nothing more than a plain element.
        {"<label id=l for=none>agree</label><input type=checkbox id=c>", false},
        // Names itself or another label: no recursion, no forwarding.
        {"<label id=l for=l>agree</label><input type=checkbox id=c>", false},
        {"<label id=l for=m>a</label><label id=m for=l>b</label><input type=checkbox id=c>", false},
    };
    for (const auto& C : Cases) {
        // A new document for each case, so that a box checked by one case cannot affect the next.
        auto Doc = FormDocument(QString::fromLatin1(C.Html));
        auto& Label = FormById<THtLabelElement>(*Doc, QStringLiteral("l"));
        auto& Box = FormById<TInputElement>(*Doc, QStringLiteral("c"));
        // A click is two calls that differ only in the last argument, and the box is read after
        // both of them.
        Label.DoMouseDown(1, 1, ssLeft, false, true);
        Label.DoMouseDown(1, 1, ssLeft, false, false);
        EXPECT_EQ(Box.Checked(), C.Checked) << C.Html;
    }
}

TEST(FormFrames, FrameSetSizesResolveAgainstTheInnerSide)
{
    // The second list has a leading space and a percentage in parentheses; both must still parse
    // as plain sizes.
    auto Doc = FormDocument(QStringLiteral("<frameset id=s rows='30%, 70%'><frame id=a src=x.html><frame id=b>"
                                           "</frameset><frameset id=c cols=' 100px,(50%)'></frameset>"));
    auto& S = FormById<TFrameSetElement>(*Doc, QStringLiteral("s"));
    ASSERT_EQ(S.Rows.size(), 2u);
    EXPECT_TRUE(S.IsRows);
    // Set after the layout on purpose: GetValue works from the current inner size, so 30% of 200
    // gives 60 and 70% gives 140.
    S.FInnerHeight = 200;
    EXPECT_FLOAT_EQ(S.Rows[0].GetValue(), 60);
    EXPECT_FLOAT_EQ(S.Rows[1].GetValue(), 140);
    auto& C = FormById<TFrameSetElement>(*Doc, QStringLiteral("c"));
    // Rows holds the column sizes as well; IsRows tells which side the entries divide.
    ASSERT_EQ(C.Rows.size(), 2u);
    EXPECT_FALSE(C.IsRows);
    // The fixed 100px ignores this width, while 50% of 300 gives 150.
    C.FInnerWidth = 300;
    EXPECT_FLOAT_EQ(C.Rows[0].GetValue(), 100);
    EXPECT_FLOAT_EQ(C.Rows[1].GetValue(), 150);
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).Content(), QStringLiteral("x.html"));
}

TEST(FormFrames, FrameSizesStayEmptyUntilFilled)
{
    auto Doc = FormDocument(QStringLiteral("<frameset id=s cols='1,2,3'><frame id=a><p>x</p><frame id=b>"
                                           "<frame id=c></frameset>"));
    auto& S = FormById<TFrameSetElement>(*Doc, QStringLiteral("s"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    // The paragraph between the frames does not count, so b has index 1. A node that is no frame
    // of this set gives -1.
    EXPECT_EQ(S.FrameIndex(&B), 1);
    EXPECT_EQ(S.FrameIndex(Doc.get()), -1);
    EXPECT_EQ(S.FrameSize(&B), 0);
    EXPECT_EQ(S.FrameLeft(&C), 0);
    // With Sizes empty there is nothing to share out, so the update must not create entries.
    S.UpdateSize(&A, 40, 0);
    EXPECT_TRUE(S.Sizes.empty());

    S.Sizes = {100, 100, 100};
    // The left edge is the sum of the sizes before the frame: 100 + 100.
    EXPECT_EQ(S.FrameLeft(&C), 200);
    // The frame shrinks from 100 to 40 and the 60 left over go to b, 100 + 60 = 160, so the total
    // stays 300.
    S.UpdateSize(&A, 40, 0);  // the next frame takes the rest
    EXPECT_EQ(S.Sizes, (std::vector<int>{40, 160, 100}));
    S.UpdateSize(&C, 10, 0);  // the last one has no neighbour
    S.UpdateSize(&B, 0, 0);   // a zero size changes nothing
    EXPECT_EQ(S.Sizes, (std::vector<int>{40, 160, 100}));
}
