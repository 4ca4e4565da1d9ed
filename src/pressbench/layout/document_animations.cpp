/*
 * Holds a document's running animations and moves them, along with its animated images, by the
 * step given to Animate. Adding an animation also registers the document with the animation
 * thread, once. Each step either keeps an animation or ends it, and the combined result decides
 * between a new layout and a plain repaint. FAnimationsLock guards both the animation list and the
 * image frames.
 */
#include "pressbench/canvas/image_cache.h"
#include "pressbench/css/animations.h"
#include "pressbench/dom/animated_values.h"
#include "pressbench/layout/animation.h"
#include "pressbench/layout/document.h"

namespace {

// A transition whose animation goes is no longer running.
void ReleaseTransition(TAbstractAnimation& A)
{
    // The Animator test matters when a newer animation has taken over the transition: Running then
    // belongs to that one and must stay set.
    if (TCSSTransition* T = A.Transition; T && T->Animator == &A) {
        T->Running = false;
        T->Animator = nullptr;
    }
}

}  // namespace

void THtDocument::AddAnimation(std::unique_ptr<TAbstractAnimation> Item)
{
    if (!Item)
        return;
    {
        const std::lock_guard Lock(FAnimationsLock);
        FAnimations.push_back(std::move(Item));
    }
    // The inner block has released FAnimationsLock by now, so registering with the thread does not
    // happen under it.
    SubscribetoAnimation();
}

void THtDocument::RemoveAnimation(TAbstractAnimation* Item)
{
    const std::lock_guard Lock(FAnimationsLock);
    std::erase_if(FAnimations, [Item](const std::unique_ptr<TAbstractAnimation>& A) { return A.get() == Item; });
}

// AExcept survives even if it belongs to E; a null AExcept spares nothing.
void THtDocument::DeleteElementAnimations(const TElement* E, const TAbstractAnimation* AExcept)
{
    const std::lock_guard Lock(FAnimationsLock);
    std::erase_if(FAnimations, [E, AExcept](const std::unique_ptr<TAbstractAnimation>& A) {
        if (A.get() == AExcept || A->Element != E)
            return false;
        ReleaseTransition(*A);
        return true;
    });
}

void THtDocument::DeleteAllAnimations()
{
    const std::lock_guard Lock(FAnimationsLock);
    for (const std::unique_ptr<TAbstractAnimation>& A : FAnimations)
        ReleaseTransition(*A);
    FAnimations.clear();
}

int THtDocument::AnimationCount() const
{
    const std::lock_guard Lock(FAnimationsLock);
    return int(FAnimations.size());
}

void THtDocument::SubscribetoAnimation()
{
    if (SubscribedtoAnimation)
        return;
    GetAnimationThread().RegisterDoc(this);
    SubscribedtoAnimation = true;
}

bool THtDocument::StepAnimatedImages(int Step)
{
    if (!Flags.Has(efHasAnimatedImages) || !FImages)
        return false;
    bool Change = false;
    const std::lock_guard Lock(FAnimationsLock);
    for (int I = 0; I < FImages->Count(); ++I) {
        THtImage* Image = FImages->Objects(I);
        if (Image && Image->Animated && Image->NextFrame(Step)) {
            Image->SelectFrame();
            Change = true;
        }
    }
    return Change;
}

void THtDocument::Animate(int Step)
{
    if (Paged)
        return;
    bool Change = StepAnimatedImages(Step);
    bool NeedLayout = false;
    {
        // StepAnimatedImages takes this same lock, so it has to return before the lock is taken
        // here.
        const std::lock_guard Lock(FAnimationsLock);
        for (std::size_t I = 0; I < FAnimations.size();) {
            TAbstractAnimation& A = *FAnimations[I];
            auto* E = dynamic_cast<TElement*>(A.Element);
            if (A.NextStep(Step)) {
                if (A.ChangeStyle && E) {
                    E->SetStyleCalculated(false);
                    Changed = true;
                }
                NeedLayout = NeedLayout || A.NeedRecalc;
                Change = true;
                ++I;
                continue;
            }
            // An active animation with nothing to show for this step is kept without asking for a
            // repaint.
            if (A.Active()) {
                ++I;
                continue;
            }
            // The handler receives a pointer into the list, so the erase that destroys A comes
            // last.
            if (OnAnimationEnd)
                OnAnimationEnd(this, &A);
            if (E)
                AddElementEvent(E, QStringLiteral("transitionend"), 0);
            NeedLayout = NeedLayout || A.NeedRecalc;
            ReleaseTransition(A);
            FAnimations.erase(FAnimations.begin() + std::ptrdiff_t(I));
            Change = true;
        }
    }
    if (!Change)
        return;
    NeedRepaint = true;
    if (NeedLayout)
        NeedRecalc = true;
    else
        ResetCache();
}
