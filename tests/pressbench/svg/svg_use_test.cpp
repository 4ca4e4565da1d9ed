/*
 * Checks how a use element finds its target and paints it. A target in the same svg is painted
 * where it stands, with the paints and font of the use lent to it for that one paint, while a
 * target in another svg is copied below the use. The tests read the resulting tree, the recorded
 * calls or rendered pixels. Later ones feed in cyclic, deeply nested and exponentially growing
 * references to see that the limits hold.
 */
#include "svg_raster.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/svg/svg_structure.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_use.h"
#include "pressbench/svg/svg_use_handdown.h"

#include <gtest/gtest.h>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
// The colour keyword green is 128, not full green.
const QColor Green(0, 128, 0);
const QColor White(255, 255, 255);

// Every element of the subtree below Node (Node excluded) with the tag.
int CountTags(const THtNode* Node, QStringView Tag)
{
    // Each child adds itself if its tag matches and then its own subtree. The count is tested
    // first because a node without children has no node 0.
    int N = 0;
    for (THtNode* C = Node->Count() > 0 ? Node->GetNode(0) : nullptr; C; C = C->NextSibling())
        N += (C->Tag() == Tag) + CountTags(C, Tag);
    return N;
}

// A styled, laid-out and painted page; svg content is prepared when it
// comes into view.
std::unique_ptr<THtDocument> PaintedPage(const QString& Markup)
{
    auto Doc = SvgPage(Markup);
    // The page is tall so that several svg elements one below the other all come into view and get
    // prepared.
    RenderDocument(*Doc, 400, 2000);
    return Doc;
}

// Content goes into defs, where it does not paint by itself, so whatever appears on the page came
// through Uses.
QString Defs(const QString& Content, const QString& Uses)
{
    return Doc100(QStringLiteral("<defs>") + Content + QStringLiteral("</defs>") + Uses);
}

}  // namespace

TEST(SvgUse, SameSvgTargetPaintsInPlaceOtherSvgTargetIsCopiedOnce)
{
    auto Doc = PaintedPage(Defs(QStringLiteral("<rect id=r width=20 height=20 fill=red />"),
                                QStringLiteral("<use id=u href='#r' x=50 y=50 />"))
                           + QStringLiteral("<svg width=100 height=100><use id=v href='#r' /></svg>"));
    auto* InPlace = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
    auto* Copying = SvgById<TSVGUseElement>(*Doc, QStringLiteral("v"));
    ASSERT_TRUE(InPlace && Copying);
    // No children means the target was painted in place. The use in the second svg holds one child
    // instead, the copy.
    EXPECT_EQ(InPlace->Count(), 0);
    EXPECT_FALSE(InPlace->FoundOutside);
    ASSERT_EQ(Copying->Count(), 1);
    EXPECT_TRUE(Copying->FoundOutside);
    // The copy remembers the original rect, the very node the first use refers to.
    EXPECT_EQ(Copying->InstanceOf, InPlace->RefTarget);
    EXPECT_EQ(Copying->GetNode(0)->GetAttribute(u"id"), QStringLiteral("r"));
    // Another layout keeps the single copy.
    RenderDocument(*Doc, 400, 400);
    EXPECT_EQ(Copying->Count(), 1);

    const QImage I = Render(Defs(QStringLiteral("<rect id=r width=20 height=20 fill=red />"),
                                 QStringLiteral("<use href='#r' x=50 y=50 />")));
    // The rect lies at the origin and the use moves it to 50 to 70, so (60, 60) is red. The spot
    // at the origin stays white because defs paints nothing.
    EXPECT_EQ(I.pixelColor(60, 60), Red);
    EXPECT_EQ(I.pixelColor(10, 10), White);
}

TEST(SvgUse, DanglingReferenceResolvesOnceTheIdAppears)
{
    auto Doc = PaintedPage(Defs(QStringLiteral("<rect id=r width=20 height=20 fill=red />"),
                                QStringLiteral("<use id=u href='#later' x=50 y=50 />")));
    auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
    auto* Rect = SvgById<TSVGBaseElement>(*Doc, QStringLiteral("r"));
    ASSERT_TRUE(Use && Rect);
    // The first paint looked for an id that no element has yet.
    EXPECT_EQ(Use->RefTarget, nullptr);
    // The remembered miss goes with the id change.
    Rect->SetAttr(QStringLiteral("id"), QStringLiteral("later"));
    RenderDocument(*Doc, 400, 2000);
    EXPECT_EQ(Use->RefTarget, Rect);
}

// A bare # names no element, so the use turns to xlink:href. When both attributes name one, href
// wins.
TEST(SvgUse, HashOnlyHrefFallsBackToXlinkHref)
{
    auto Doc = PaintedPage(Defs(QStringLiteral("<rect id=r width=5 height=5 /><rect id=s width=5 height=5 />"),
                                QStringLiteral("<use id=a href='#' xlink:href='#r' />"
                                               "<use id=b href='#s' xlink:href='#r' />")));
    EXPECT_EQ(SvgById<TSVGUseElement>(*Doc, QStringLiteral("a"))->RefTarget,
              SvgById<TSVGBaseElement>(*Doc, QStringLiteral("r")));
    EXPECT_EQ(SvgById<TSVGUseElement>(*Doc, QStringLiteral("b"))->RefTarget,
              SvgById<TSVGBaseElement>(*Doc, QStringLiteral("s")));
}

TEST(SvgUse, RemoveMarkupElementsCutsStyleScriptAndLink)
{
    // Tag names match in any case, and self-closed tags and a link without an end tag are cut too.
    // Names that merely begin like a cut one, such as styles, stay. A style that is never closed
    // also stays, as cutting it would have no end to stop at.
    const struct
    {
        const char* In;
        const char* Out;
    } Cases[] = {
        {"<g><style>rect{fill:red}</style><rect/></g>", "<g><rect/></g>"},
        {"<g><SCRIPT type=x>alert(1)</SCRIPT><rect/></g>", "<g><rect/></g>"},
        {"<g><script src=a.js /><rect/></g>", "<g><rect/></g>"},
        {"<g><link rel=stylesheet href=a.css><rect/></g>", "<g><rect/></g>"},
        {"<g><styles/><linkage/></g>", "<g><styles/><linkage/></g>"},
        {"<g><style>unclosed<rect/></g>", "<g><style>unclosed<rect/></g>"},
        {"<g><script>a</script><script>b</script></g>", "<g></g>"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(RemoveMarkupElements(QString::fromLatin1(C.In)), QString::fromLatin1(C.Out)) << C.In;
}

TEST(SvgUse, CopiedMarkupLosesStyleScriptAndLink)
{
    // The use sits in a second svg because only a target from another svg is copied, and the
    // markup is filtered on the way into the copy.
    auto Doc =
        PaintedPage(Doc100(QStringLiteral("<g id=t><style>rect{fill:red}</style><script>x()</script><script src=a.js />"
                                          "<link rel=stylesheet href=a.css><rect width=5 height=5 /></g>"))
                    + QStringLiteral("<svg width=100 height=100><use id=u href='#t' /></svg>"));
    auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
    ASSERT_EQ(Use->Count(), 1);
    EXPECT_EQ(CountTags(Use, u"rect"), 1);
    for (const char16_t* Tag : {u"style", u"script", u"link"})
        EXPECT_EQ(CountTags(Use, Tag), 0) << QString::fromUtf16(Tag).toStdString();
}

TEST(SvgUse, AncestorReferencePaintsNothing)
{
    // One use points at the group around it and the other at itself. Following either would never
    // end, so neither gets a target.
    auto Doc = SvgPage(Doc100(QStringLiteral("<g id=g><rect width=10 height=10 fill=red /><use id=u href='#g' /></g>")
                              + QStringLiteral("<use id=self href='#self' />")));
    TSvgRecordingCanvas& R = RecordDocument(*Doc);
    EXPECT_EQ(SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"))->RefTarget, nullptr);
    EXPECT_EQ(SvgById<TSVGUseElement>(*Doc, QStringLiteral("self"))->RefTarget, nullptr);
    // The single call is the rect of the group, painted directly.
    EXPECT_EQ(R.Calls.size(), 1u);
}

TEST(SvgUse, CopiesNineDeepMarkTheUseBroken)
{
    // Each target lies in its own svg and uses the next one: every copy
    // holds a use that copies the next target.
    QString Html = QStringLiteral("<svg width=10 height=10><use id=start href='#t1' /></svg>");
    // The last group refers to a t12 that does not exist. The chain has to be cut off before it
    // gets there, or the loop below would end on a use that is empty but not broken.
    for (int I = 1; I <= 11; ++I)
        Html += QStringLiteral("<svg width=10 height=10><g id=t%1><use href='#t%2' /></g></svg>").arg(I).arg(I + 1);
    auto Doc = PaintedPage(Html);
    auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("start"));
    int Depth = 0;
    // Goes from a use to its copy, a group, and on to the use inside that group, counting one
    // level each time, until a use is broken or holds no copy.
    while (Use && !Use->Broken && Use->Count() > 0) {
        ++Depth;
        THtNode* Copy = Use->GetNode(Use->Count() - 1);
        Use = Copy->Count() > 0 ? dynamic_cast<TSVGUseElement*>(Copy->GetNode(0)) : nullptr;
    }
    ASSERT_NE(Use, nullptr);
    EXPECT_TRUE(Use->Broken);
    EXPECT_EQ(Depth, SvgUseMaxCopyNesting + 1);

    // A copy holding a use of its own target stops at once.
    auto Self = PaintedPage(QStringLiteral("<svg width=10 height=10><use id=u href='#t' /></svg>"
                                           "<svg width=10 height=10><g id=t><use href='#t' /></g></svg>"));
    auto* Outer = SvgById<TSVGUseElement>(*Self, QStringLiteral("u"));
    ASSERT_EQ(Outer->Count(), 1);
    // The path runs from the outer use to the copied group and to the use in it, which has the
    // same target and so must not copy again.
    auto* Inner = dynamic_cast<TSVGUseElement*>(Outer->GetNode(0)->GetNode(0));
    ASSERT_NE(Inner, nullptr);
    EXPECT_TRUE(Inner->Broken);
    EXPECT_EQ(Inner->Count(), 0);
}

TEST(SvgUse, SymbolViewport)
{
    // The first three rows fit a 100 by 100 viewBox into 200 by 100. Meet takes the smaller scale,
    // 1, and leaves 100 spare: xMax puts all of it on the left and the default half of it, 50.
    // Slice takes the larger scale, 2, and leaves nothing spare.
    const struct
    {
        const char* Symbol;
        const char* Use;
        bool Paints;
        // Expected horizontal shift and scale, then the size of the viewport. They are not
        // compared in rows where Paints is false.
        float TX, Scale, W, H;
    } Cases[] = {
        {"viewBox='0 0 100 100' preserveAspectRatio='xMaxYMid meet'", "width=200 height=100", true, 100, 1, 200, 100},
        {"viewBox='0 0 100 100'", "width=200 height=100", true, 50, 1, 200, 100},
        {"viewBox='0 0 100 100' preserveAspectRatio='xMinYMin slice'", "width=200 height=100", true, 0, 2, 200, 100},
        {"viewBox='0 0 0 10'", "width=200 height=100", false, 0, 1, 200, 100},
        {"viewBox='0 0 10'", "width=200 height=100", true, 0, 1, 200, 100},
        {"viewBox='0 0 100 100'", "width=0 height=100", false, 0, 1, 0, 100},
        {"viewBox='0 0 100 50'", "", true, 0, 4, 400, 400},
    };
    for (const auto& C : Cases) {
        // A viewBox of zero width and a use of zero width both stop the painting, but a viewBox
        // with three numbers is ignored and gives scale 1. A use without a size takes the 400 by
        // 400 of the svg, where min(400 / 100, 400 / 50) makes the scale 4.
        auto Doc = PaintedPage(QStringLiteral("<svg width=400 height=400><symbol id=s %1><rect width=10 height=10 />"
                                              "</symbol><use id=u href='#s' %2 /></svg>")
                                   .arg(QString::fromLatin1(C.Symbol), QString::fromLatin1(C.Use)));
        auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
        auto* Symbol = SvgById<TSVGSymbolElement>(*Doc, QStringLiteral("s"));
        TSvgSymbolViewport V;
        ASSERT_EQ(SymbolViewport(Use, Symbol, V), C.Paints) << C.Symbol << " " << C.Use;
        if (!C.Paints)
            continue;
        // Mapping the origin and a point one unit to its right yields the shift and the scale
        // without reading the fields of the matrix.
        const TPointF Origin = V.M.TransformPoint(TPointF{0, 0});
        const TPointF One = V.M.TransformPoint(TPointF{1, 0});
        EXPECT_FLOAT_EQ(Origin.X, C.TX) << C.Symbol;
        EXPECT_FLOAT_EQ(One.X - Origin.X, C.Scale) << C.Symbol;
        EXPECT_FLOAT_EQ(V.W, C.W) << C.Symbol;
        EXPECT_FLOAT_EQ(V.H, C.H) << C.Symbol;
    }
}

TEST(SvgUse, SymbolPaintsOnlyThroughUseInsideItsViewport)
{
    const QString Symbol = QStringLiteral("<symbol id=s viewBox='0 0 10 10' preserveAspectRatio='xMaxYMid meet'>"
                                          "<rect x=-5 width=20 height=10 fill=blue /></symbol>");
    const QImage Alone = Render(Doc100(Symbol));
    EXPECT_EQ(Alone.pixelColor(5, 5), White);
    const QImage Used = Render(Doc100(Symbol + QStringLiteral("<use href='#s' x=10 y=10 width=40 height=20 />")));
    // Scale 2, moved right by 20, clipped to 40 x 20 at (10, 10).
    EXPECT_EQ(Used.pixelColor(35, 20), Blue);
    // The rect starts at -5, so it reaches from 10 + 20 - 10 = 20 to 60 on the page. Blue at 25
    // lies left of the viewBox, which begins at 30, so the clip follows the viewport and not the
    // viewBox.
    EXPECT_EQ(Used.pixelColor(25, 20), Blue);
    EXPECT_EQ(Used.pixelColor(8, 20), White);
    // The rect runs on to 60, but the viewport ends at 50.
    EXPECT_EQ(Used.pixelColor(52, 20), White);
    EXPECT_EQ(Used.pixelColor(35, 32), White);
}

TEST(SvgUse, UseInsideClipPathAddsItsTargetsOutline)
{
    auto Doc = PaintedPage(Doc100(QStringLiteral("<defs><rect id=r x=10 y=10 width=30 height=30 /></defs>"
                                                 "<clipPath id=c><use id=u href='#r' /></clipPath>")));
    auto* Clip = SvgById<TSVGClipPathElement>(*Doc, QStringLiteral("c"));
    auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
    THtCustomPath Path;
    Clip->AddToPath(Path);
    TRectF Bounds;
    Path.GetBounds(Bounds, nullptr);
    // The edges are 10 and 10 + 30 = 40: the outline of the rect reaches the clip path through the
    // use.
    EXPECT_EQ(Bounds, (TRectF{10, 10, 40, 40}));
    // Set by hand to show that a broken use adds nothing, although its target is still there.
    Use->Broken = true;
    THtCustomPath None;
    Clip->AddToPath(None);
    EXPECT_TRUE(None.Empty());
}

TEST(SvgUse, HiddenGroupPaintsNoContent)
{
    // The rect sets no visibility of its own and takes hidden from its group. The second group
    // shows that painting goes on normally afterwards.
    const QImage I = Render(Doc100(QStringLiteral("<g visibility=hidden><rect width=40 height=40 fill=red /></g>"
                                                  "<g><rect x=50 width=40 height=40 fill=blue /></g>")));
    EXPECT_EQ(I.pixelColor(20, 20), White);
    EXPECT_EQ(I.pixelColor(70, 20), Blue);
}

TEST(SvgUse, GroupHitTestAsksItsChildren)
{
    auto Doc = PaintedPage(Doc100(QStringLiteral("<g id=g><rect width=10 height=10 />"
                                                 "<rect x=50 y=50 width=10 height=10 /></g>"
                                                 "<g id=empty />")));
    auto* G = SvgById<TSVGGElement>(*Doc, QStringLiteral("g"));
    EXPECT_TRUE(G->ContainsPoint(false, false, 5, 5));
    EXPECT_TRUE(G->ContainsPoint(false, false, 55, 55));
    // This point lies between the two rects, inside the box that would enclose both, so the group
    // has to ask each child instead of using such a box.
    EXPECT_FALSE(G->ContainsPoint(false, false, 30, 30));
    EXPECT_FALSE(G->ContainsPoint(false, true, 5, 5));
    // A group without children has nothing that could be hit.
    EXPECT_FALSE(SvgById<TSVGGElement>(*Doc, QStringLiteral("empty"))->ContainsPoint(false, false, 5, 5));
}

TEST(SvgUse, GroupHitTestFollowsEveryTransformOnce)
{
    // Each rect paints at (40, 40) - (50, 50) of the document, through the
    // group's transform, its own, or both.
    auto Doc = PaintedPage(Doc100(QStringLiteral(
        "<g id=a><rect transform=\"translate(40 40)\" width=10 height=10 /></g>"
        "<g id=b transform=\"translate(40 40)\"><rect width=10 height=10 /></g>"
        "<g id=c transform=\"translate(20 20)\"><rect transform=\"translate(20 20)\" width=10 height=10 /></g>")));
    for (const char* Id : {"a", "b", "c"}) {
        auto* G = SvgById<TSVGGElement>(*Doc, QString::fromLatin1(Id));
        ASSERT_NE(G, nullptr) << Id;
        EXPECT_TRUE(G->HitTest(false, false, 45, 45)) << Id;
        // A hit here would mean that the transforms were left out.
        EXPECT_FALSE(G->HitTest(false, false, 5, 5)) << Id;
        // In group c, applying just one of the two shifts would put the rect at 20 to 30 and make
        // this point hit.
        EXPECT_FALSE(G->HitTest(false, false, 25, 25)) << Id;
    }
}

TEST(SvgUse, PaintsAndFontsHandDownForOnePaint)
{
    // The red of the use reaches a shape only if nothing nearer declares a fill: a fill on the
    // target itself, shape or group, wins.
    const struct
    {
        const char* Target;
        QColor Expected;
    } Cases[] = {
        {"<rect id=t width=50 height=50 />", Red},
        {"<rect id=t width=50 height=50 fill=blue />", Blue},
        {"<g id=t><rect width=50 height=50 /></g>", Red},
        {"<g id=t fill=green><rect width=50 height=50 /></g>", Green},
    };
    for (const auto& C : Cases) {
        const QImage I = Render(Defs(QString::fromLatin1(C.Target), QStringLiteral("<use href='#t' fill=red />")));
        EXPECT_EQ(I.pixelColor(25, 25), C.Expected) << C.Target;
    }
}

TEST(SvgUse, HandedValuesAreRestoredAfterThePaint)
{
    auto Doc = SvgPage(Defs(QStringLiteral("<rect id=t width=50 height=50 />"),
                            QStringLiteral("<use href='#t' fill=red stroke=blue stroke-width=4 />")));
    RenderDocument(*Doc);
    auto* T = SvgById<TSVGBaseElement>(*Doc, QStringLiteral("t"));
    const quint32 Fill = T->SvgStyle()->Fill;
    const quint32 Stroke = T->SvgStyle()->Stroke;
    const float Width = T->SvgStyle()->FStrokeWidth;
    // Makes the next render count as a new paint, so the values are lent and taken back once more.
    ++Doc->PaintCount;
    RenderDocument(*Doc);
    EXPECT_EQ(T->SvgStyle()->Fill, Fill);
    EXPECT_EQ(T->SvgStyle()->Stroke, Stroke);
    EXPECT_FLOAT_EQ(T->SvgStyle()->FStrokeWidth, Width);
    // The comparisons above would also hold if the red of the use had stuck after the first paint,
    // and this one rules that out.
    EXPECT_NE(Fill, 0xFFFF0000u);
}

TEST(SvgUse, PlainFillOpacityIsHandedDown)
{
    const QImage Plain = Render(Defs(QStringLiteral("<rect id=t width=50 height=50 fill=red />"),
                                     QStringLiteral("<use href='#t' fill-opacity=0.5 />")));
    // Half of the red over white leaves green at about 255 / 2.
    EXPECT_NEAR(Plain.pixelColor(25, 25).green(), 128, 3);
    const QImage Own = Render(Defs(QStringLiteral("<rect id=t width=50 height=50 fill=red fill-opacity=1 />"),
                                   QStringLiteral("<use href='#t' fill-opacity=0.5 />")));
    // The target declares its own opacity of 1, which the use does not override.
    EXPECT_EQ(Own.pixelColor(25, 25), Red);
}

TEST(SvgUse, ImplicitBlackFillOfAnSvgElementIsNotDeclared)
{
    const struct
    {
        const char* TargetAttrs;
        // The fill the svg element has while the paints of the use are lent to it, with alpha in
        // the top byte.
        quint32 Handed;
    } Cases[] = {
        {"", 0xFFFF0000u},
        {"fill=black", 0xFF000000u},
        {"style='color: red;fill :black'", 0xFF000000u},
        {"fill=blue", 0xFF0000FFu},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.TargetAttrs);
        auto Doc = PaintedPage(QStringLiteral("<svg id=t width=100 height=100 %1><rect id=r width=5 height=5 /></svg>"
                                              "<svg width=100 height=100><use id=u href='#r' fill=red /></svg>")
                                   .arg(QString::fromLatin1(C.TargetAttrs)));
        auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
        auto* T = SvgById<TSVGElement>(*Doc, QStringLiteral("t"));
        ASSERT_TRUE(Use && T);
        auto* S = static_cast<TSVGElementStyle*>(T->BaseStyle());
        // The fill counts as set even in the first row, where the markup gives none. This flag
        // therefore cannot tell a declared black from the implicit one, yet only the implicit one
        // may give way to red.
        ASSERT_TRUE(S->PropertySet[cspFill]);
        const quint32 Before = S->Fill;
        TSvgPaintSaves Saves;
        // Writes the lent paints straight into the style of the target and notes the old values in
        // Saves. RestoreUsePaints has to follow with the same Saves, or the target keeps the lent
        // values.
        SaveUsePaints(*Use->SvgStyle(), T, Saves);
        EXPECT_EQ(S->Fill, C.Handed);
        RestoreUsePaints(Saves);
        EXPECT_EQ(S->Fill, Before);
    }
}

TEST(SvgUse, PercentageStrokeWidthIsNotHandedDown)
{
    for (const char* Width : {"4", "10%"}) {
        auto Doc = PaintedPage(Defs(
            QStringLiteral("<rect id=t width=50 height=50 />"),
            QStringLiteral("<use id=u href='#t' stroke=blue stroke-width='%1' />").arg(QString::fromLatin1(Width))));
        auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
        auto* T = SvgById<TSVGBaseElement>(*Doc, QStringLiteral("t"));
        TSvgPaintSaves Saves;
        SaveUsePaints(*Use->SvgStyle(), T, Saves);
        // Read between the save and the restore, the only time the lent width can be seen. The
        // plain 4 arrives, while 10% leaves the target at its default of 1.
        const float Handed = T->SvgStyle()->FStrokeWidth;
        RestoreUsePaints(Saves);
        if (QByteArray(Width) == "4")
            EXPECT_FLOAT_EQ(Handed, 4);
        else
            EXPECT_FLOAT_EQ(Handed, 1);
    }
}

TEST(SvgUse, ExponentialUseTreesStayWithinTheBudgets)
{
    // Ten uses per level, eight levels: 10^8 paints without the budget.
    QString Levels = QStringLiteral("<g id=l0><rect width=1 height=1 fill=red /></g>");
    // Group l1 uses l0 ten times, l2 uses l1 ten times, and so on, so a single use of l8 stands
    // for 10^8 rects.
    for (int L = 1; L <= 8; ++L) {
        Levels += QStringLiteral("<g id=l%1>").arg(L);
        for (int I = 0; I < 10; ++I)
            Levels += QStringLiteral("<use href='#l%1' />").arg(L - 1);
        Levels += QStringLiteral("</g>");
    }
    const QString InPlace = Defs(Levels, QStringLiteral("<use href='#l8' />"));
    // The first svg spends the paint budget in place. The second refers to the same target from
    // outside, which puts the node budget for copies to the test as well.
    auto Doc = SvgPage(InPlace + QStringLiteral("<svg width=10 height=10><use id=copy href='#l8' /></svg>"));
    TSvgRecordingCanvas& First = RecordDocument(*Doc);
    EXPECT_GT(First.Calls.size(), 0u);
    EXPECT_LE(First.Calls.size(), std::size_t(2 * SvgUsePaintBudget));
    EXPECT_LE(Doc->SvgUseCopyNodes, SvgUseCopyNodeBudget);
    // A new paint starts with a fresh budget and paints again.
    ++Doc->PaintCount;
    TSvgRecordingCanvas& Second = RecordDocument(*Doc);
    EXPECT_GT(Second.Calls.size(), 0u);

    // Outlines through uses stop at the budget as well.
    auto Clip = PaintedPage(Defs(Levels, QStringLiteral("<clipPath id=c><use href='#l8' /></clipPath>")));
    THtCustomPath Path;
    // The clip path follows the same tree of uses. It must come back in reasonable time and still
    // hold the outlines gathered before the limit.
    SvgById<TSVGClipPathElement>(*Clip, QStringLiteral("c"))->AddToPath(Path);
    EXPECT_FALSE(Path.Empty());
}

TEST(SvgUse, LongChainsOfUsesStop)
{
    QString Chain = QStringLiteral("<rect id=u0 width=1 height=1 />");
    // Each use refers to the one before it, so painting u3000 means passing through 3000 uses to
    // reach one rect.
    for (int I = 1; I <= 3000; ++I)
        Chain += QStringLiteral("<use id=u%1 href='#u%2' />").arg(I).arg(I - 1);
    auto Doc = SvgPage(Defs(Chain, QStringLiteral("<use href='#u3000' />")));
    // A chain that is too long paints nothing at all. The same definitions entered at u100 reach
    // the rect and paint it once.
    EXPECT_EQ(RecordDocument(*Doc).Calls.size(), 0u);
    auto Short = SvgPage(Defs(Chain, QStringLiteral("<use href='#u100' />")));
    EXPECT_EQ(RecordDocument(*Short).Calls.size(), 1u);
}

TEST(SvgUse, DefinitionContainersNeverPaint)
{
    // Each container gets a display value that would make an ordinary element visible, and still
    // its rect must not appear.
    const QImage I = Render(Doc100(QStringLiteral(
        "<defs style='display: inline'><rect width=40 height=40 fill=red /></defs>"
        "<linearGradient style='display: block'><rect x=50 width=40 height=40 fill=red /></linearGradient>"
        "<mask style='display: inline'><rect y=50 width=40 height=40 fill=red /></mask>")));
    // Each point is the middle of one of the three rects, so a red pixel tells which container
    // painted.
    for (const QPoint P : {QPoint(20, 20), QPoint(70, 20), QPoint(20, 70)})
        EXPECT_EQ(I.pixelColor(P), White) << P.x() << "," << P.y();
}
