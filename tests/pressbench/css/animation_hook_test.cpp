// The document model's element animations reach the CSS engine through the
// installed hook.

#include "pressbench/css/animation_hook.h"

#include "pressbench/dom/animated_values.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

namespace {

TEST(CssAnimations, InstalledHookAnswersForElements)
{
    InstallCSSAnimationHook();
    ASSERT_NE(ElementAnimationHook(), nullptr);
    // A plain document node has no computed style and so no animation.
    THtmlNode Plain(QStringLiteral("div"));
    TAnimatedElement Element;
    Element.Element = &Plain;
    EXPECT_FALSE(Element.Active());
    EXPECT_FALSE(Element.NextStep(10));
}

}  // namespace
