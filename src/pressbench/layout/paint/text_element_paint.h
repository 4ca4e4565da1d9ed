#pragma once
// Painting of text elements: TTextElement::Draw, DrawRun and DT with
// highlights, selection background, text shadow and spelling marks, the
// touch-selection handle with its magnifier (declared in text_element.h),
// and the colours they use.

#include <QtGlobal>

// The spelling mark.
constexpr quint32 SpellingWaveColor = 0xFFFF0000u;
constexpr float SpellingWaveWidth = 0.5f;

// The selection fill: the system highlight colour at a quarter of its
// opacity.
quint32 SelectionFillColor();
