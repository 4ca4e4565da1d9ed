/*
 * Steps documents by hand and checks when animations stay, end and mark the document for layout,
 * style or repaint. TScriptedAnimation gives each test a known number of changing and waiting
 * steps. StillClock turns the animation thread off for the length of a test, and AnimatedDocument
 * clears the marks left by loading, so that a mark seen later comes from a step. The last test
 * goes one level up and steps through the thread object, which also decides whether a document
 * stays subscribed.
 */
#include "style_test_document.h"

#include "pressbench/dom/animated_values.h"
#include "pressbench/layout/animation.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// An animation that changes for Changing more steps, then waits for
// Waiting more steps, then ends.
class TScriptedAnimation : public TAbstractAnimation
{
public:
    TScriptedAnimation(TElement* E, int AChanging, int AWaiting, bool ANeedRecalc = false, bool AChangeStyle = false)
        : Changing(AChanging), Waiting(AWaiting)
    {
        Element = E;
        NeedRecalc = ANeedRecalc;
        ChangeStyle = AChangeStyle;
    }
    bool Active() const override { return Waiting > 0; }
    // Returns whether this step changed something, and ignores the time passed. An animation made
    // with 1 and 0 changes in its first step; the second returns false with Active() false, which
    // is its end.
    bool NextStep(int) override
    {
        if (Changing > 0) {
            --Changing;
            return true;
        }
        if (Waiting > 0)
            --Waiting;
        return false;
    }

    int Changing;
    int Waiting;
};

// The clock stands still: the tests step the documents themselves.
auto StillClock()
{
    // The caller has to keep the returned guard in a named variable: it turns the thread on again
    // when destroyed.
    GetAnimationThread().Disabled = true;
    return qScopeGuard([] { GetAnimationThread().Disabled = false; });
}

std::unique_ptr<THtDocument> AnimatedDocument()
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='a'>a</div><div id='b'>b</div>"));
    Doc->NeedRecalc = false;
    Doc->NeedRepaint = false;
    Doc->Changed = false;
    return Doc;
}

}  // namespace

TEST(DocumentAnimation, TwoEndingInOneStepMarkTheLayoutWhenOneNeedsIt)
{
    const auto Clock = StillClock();
    auto Doc = AnimatedDocument();
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    QStringList Ended;
    Doc->OnAnimationEnd = [&](THtDocument*, TAbstractAnimation* Item) {
        Ended.append(static_cast<TElement*>(Item->Element)->GetAttribute(QStringLiteral("id")));
    };
    Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&A, 0, 0, true));
    // B needs no layout and ends after A; its false must not wipe out the mark set for A.
    Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&B, 0, 0, false));
    EXPECT_TRUE(Doc->SubscribedtoAnimation);
    Doc->Animate(10);
    EXPECT_EQ(Ended, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Doc->AnimationCount(), 0);
    EXPECT_TRUE(Doc->NeedRecalc);
    EXPECT_TRUE(Doc->NeedRepaint);
    // The ends are queued as element events, one for each animation, in the order of ending.
    ASSERT_EQ(Doc->ElementEvents.size(), 2u);
    EXPECT_EQ(Doc->ElementEvents[0].Event, QStringLiteral("transitionend"));
    EXPECT_EQ(Doc->ElementEvents[1].E, &B);
}

TEST(DocumentAnimation, StepsMarkTheDocumentAsTheyAsk)
{
    const auto Clock = StillClock();
    const struct
    {
        bool NeedRecalc;
        bool ChangeStyle;
    } Cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.NeedRecalc * 2 + C.ChangeStyle);
        auto Doc = AnimatedDocument();
        TElement& A = ById(*Doc, QStringLiteral("a"));
        // Set first, so that its loss under ChangeStyle can be seen.
        A.SetStyleCalculated(true);
        Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&A, 1, 0, C.NeedRecalc, C.ChangeStyle));
        Doc->Animate(10);
        EXPECT_EQ(Doc->AnimationCount(), 1);
        EXPECT_TRUE(Doc->NeedRepaint);
        EXPECT_EQ(Doc->NeedRecalc, C.NeedRecalc);
        EXPECT_EQ(Doc->Changed, C.ChangeStyle);
        EXPECT_EQ(A.Flags.Has(efStyleCalculated), !C.ChangeStyle);
        EXPECT_TRUE(Doc->ElementEvents.empty());
    }
}

TEST(DocumentAnimation, ADelayedAnimationStaysWithoutMarking)
{
    const auto Clock = StillClock();
    auto Doc = AnimatedDocument();
    Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&ById(*Doc, QStringLiteral("a")), 0, 2, true));
    // Waiting falls from 2 to 1: the step returns false, but the animation is still active and is
    // kept.
    Doc->Animate(10);
    EXPECT_EQ(Doc->AnimationCount(), 1);
    EXPECT_FALSE(Doc->NeedRepaint);
    EXPECT_FALSE(Doc->NeedRecalc);
    EXPECT_TRUE(Doc->ElementEvents.empty());
    // A paged document does not animate.
    Doc->Paged = true;
    // One wait is left, which two steps would use up, so the count of 1 shows that neither was
    // taken.
    Doc->Animate(10);
    Doc->Animate(10);
    EXPECT_EQ(Doc->AnimationCount(), 1);
}

TEST(DocumentAnimation, AFinishedDocumentIsDroppedAndCanSubscribeAgain)
{
    const auto Clock = StillClock();
    auto Doc = AnimatedDocument();
    Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&ById(*Doc, QStringLiteral("a")), 1, 0));
    TAnimationThread& Thread = GetAnimationThread();
    bool Repaint = false;
    // Nobody shows the document yet: not stepped.
    EXPECT_TRUE(Thread.StepDocument(Doc.get(), 10, Repaint));
    EXPECT_FALSE(Repaint);
    EXPECT_EQ(Doc->AnimationCount(), 1);
    EXPECT_FALSE(Doc->NeedRepaint);
    // A repaint handler is what makes the document count as shown.
    Doc->OnRepaint = [](THtDocument*) {};
    // Changing: stays, asks for a repaint.
    EXPECT_TRUE(Thread.StepDocument(Doc.get(), 10, Repaint));
    EXPECT_TRUE(Repaint);
    // Ends: the end is a change, so it stays once more.
    Doc->NeedRepaint = false;
    Repaint = false;
    EXPECT_TRUE(Thread.StepDocument(Doc.get(), 10, Repaint));
    EXPECT_EQ(Doc->AnimationCount(), 0);
    // Nothing left: dropped.
    Doc->NeedRepaint = false;
    // Reset by hand, so the value checked below belongs to the next step alone.
    Repaint = false;
    EXPECT_FALSE(Thread.StepDocument(Doc.get(), 10, Repaint));
    EXPECT_FALSE(Repaint);
    EXPECT_FALSE(Doc->SubscribedtoAnimation);
    Doc->SubscribetoAnimation();
    EXPECT_TRUE(Doc->SubscribedtoAnimation);
    // An invisible document stays without a step.
    Doc->AddAnimation(std::make_unique<TScriptedAnimation>(&ById(*Doc, QStringLiteral("a")), 1, 0));
    Doc->Visible = false;
    EXPECT_TRUE(Thread.StepDocument(Doc.get(), 10, Repaint));
    EXPECT_FALSE(Doc->NeedRepaint);
}
