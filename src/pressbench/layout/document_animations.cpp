#include "pressbench/css/animations.h"
#include "pressbench/dom/animated_values.h"
#include "pressbench/layout/document.h"

namespace {

// A transition whose animation goes is no longer running.
void ReleaseTransition(TAbstractAnimation& A)
{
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
    const std::lock_guard Lock(FAnimationsLock);
    FAnimations.push_back(std::move(Item));
}

void THtDocument::RemoveAnimation(TAbstractAnimation* Item)
{
    const std::lock_guard Lock(FAnimationsLock);
    std::erase_if(FAnimations, [Item](const std::unique_ptr<TAbstractAnimation>& A) { return A.get() == Item; });
}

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
