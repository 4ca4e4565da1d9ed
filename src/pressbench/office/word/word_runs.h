#pragma once
// Script classes of characters, which decide where a run that mixes
// complex-script and other text is split.

#include <QString>

// 0 neutral, 1 ordinary, 2 complex script.
int CharScriptClass(char16_t Character);
// The class of the first character that is not neutral, before the first
// field begin; 1 when there is none.
int TextScriptClass(const QString& Text);
