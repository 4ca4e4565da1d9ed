#pragma once
// Extra spacing of glyph runs drawn through the canvas's text renderer:
// letter spacing after every character and per-character extra advances
// (Spacing entry k + 1 follows character k of the laid-out text; entry 0 is
// not used).

#include <QtGlobal>

#include <span>

// Moves the run starting at text position TextPos right by the extra space
// of every character before it and widens the advances of its glyphs;
// answers the shift. Nothing changes without letter spacing and spacing
// entries, or for a run without glyphs.
float ApplyRunSpacing(quint32 TextPos, float LetterSpacing, std::span<const float> Spacing,
                      std::span<const quint16> ClusterMap, std::span<float> Advances);
