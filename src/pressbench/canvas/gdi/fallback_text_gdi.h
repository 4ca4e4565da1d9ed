#pragma once
// Character classes of the GDI fallback map: clusters (a character or a
// surrogate pair with the combining marks and variation selectors after
// it), Han indexes and the CJK screen of linked runs.

#include <QString>
#include <QtGlobal>

#include <vector>

struct TMapCluster
{
    qint32 Start = 0;
    qint32 Count = 0;
};
std::vector<TMapCluster> MapClusters(const QString& Text);

// A variation selector (visible or not) starts at i.
bool IsSelectorAt(const QString& Text, qsizetype i);
// A combining mark or a variation selector starts at i.
bool IsMarkOrSelectorAt(const QString& Text, qsizetype i);
// The text without selectors and without the combining marks after its
// first character.
QString WithoutMarks(const QString& Text);
// 0 .. 28095 for U+3400-U+4DBF, U+4E00-U+9FFF and U+F900-U+FAFF; -1 else.
qint32 HanIndex(char32_t Ch);
// Hangul jamo and syllables, kana, bopomofo, compatibility jamo and the
// unified and compatibility ideographs.
bool IsCjkChar(char32_t Ch);
// U+0000-U+0009, U+000B, U+000E-U+001F and U+007F.
bool IsMapControl(char16_t c);
