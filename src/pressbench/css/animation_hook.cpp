// The element animation hook handed to the document model.

#include "pressbench/css/animation_hook.h"

#include "pressbench/dom/animated_values.h"

namespace {

class TCSSElementAnimationHook final : public IHtElementAnimationHook
{
public:
    bool AnimationActive(THtmlNode* Element) override { return CSSAnimationRunning(Element); }
    bool AdvanceAnimation(THtmlNode* Element, std::int64_t ElapsedMs) override
    {
        return AdvanceCSSAnimation(Element, ElapsedMs);
    }
};

}  // namespace

void InstallCSSAnimationHook()
{
    // Static, because the document model is handed only its address and must find it there later;
    // the hook holds no state, so one object serves whichever element is asked about.
    static TCSSElementAnimationHook Hook;
    SetElementAnimationHook(&Hook);
}
