#pragma once
// The way the document's animation thread reaches the CSS animations of
// elements.

#include <cstdint>

class THtmlNode;

// Installs the element animation hook of the document model; call once at
// start-up.
void InstallCSSAnimationHook();

// What the hook answers, for any thread: the element's animation is running;
// advance it (True when the element must be restyled). False for elements
// without a computed style or animation.
bool CSSAnimationRunning(THtmlNode* Element);
bool AdvanceCSSAnimation(THtmlNode* Element, std::int64_t ElapsedMs);
