/*
 * Steps subscribed documents and repaints the changed ones: StepDocument reports through Repaint
 * that RepaintDocument has work, and through its result whether the document stays subscribed.
 */
#include "pressbench/layout/animation.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/host_control.h"

TAnimationThread& GetAnimationThread()
{
    static const THtAnimationThreadPtr<TAnimationThread> Thread = TBaseAnimationThread::Create<TAnimationThread>();
    return *Thread;
}

bool TAnimationThread::StepDocument(void* Doc, int ElapsedMs, bool& Repaint)
{
    auto* D = static_cast<THtDocument*>(Doc);
    // A document that no host shows has nothing on screen to move.
    if (!D->Visible || (!D->Control && !D->OnRepaint))
        return true;
    D->Animate(ElapsedMs);
    // Tested before the unsubscribing below, so a document whose last animation has just ended
    // still gets its final state painted and leaves on a later step.
    if (D->NeedRepaint || D->Changed) {
        Repaint = true;
        return true;
    }
    if (D->AnimationCount() == 0 && !D->Flags.Has(efHasAnimatedImages)) {
        D->SubscribedtoAnimation = false;
        return false;
    }
    return true;
}

void TAnimationThread::RepaintDocument(void* Doc)
{
    auto* D = static_cast<THtDocument*>(Doc);
    if (!D->NeedRepaint)
        return;
    if (HtInsideLibrary()) {
        if (D->Control)
            D->Control->QueueRepaint();
        return;
    }
    // Style comes before layout and layout before painting; NeedRecalc is read after CalcStyle, so
    // a layout that restyling asks for is done in the same pass.
    if (D->Changed)
        D->CalcStyle(D->Styles.get());
    if (D->NeedRecalc)
        D->Recalc();
    D->Repaint();
}
