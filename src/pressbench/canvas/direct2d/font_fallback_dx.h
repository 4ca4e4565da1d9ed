#pragma once
// Font fallback of the Direct2D canvas: the process's system fallback, two
// fallbacks of our own that send Hebrew and Arabic to "Times New Roman" and
// "Tahoma" before anything else (one for upright, one for italic fonts),
// and the per-measurement context through which a font splits a text into
// runs by the family each character maps to.

#include "platform/directwrite/dw_factory.h"
#include "pressbench/canvas/text_runs.h"

#include <QString>

// The factory's system fallback, asked for once; null without level 2.
TDWFontFallbackRef SystemFontFallback();
// The own fallback of the kind when it could be built, else the system
// fallback.
TDWFontFallbackRef FontFallbackFor(bool Italic);
// Attaches FontFallbackFor(Italic) to a format that accepts a fallback,
// unless that is the system fallback.
void ApplyFontFallback(IDWriteTextFormat& Format, bool Italic);
// Forgets the system and own fallbacks (shut-down and tests).
void ReleaseFontFallbacks();

// The family's "en-us" name, else its first name; empty when unreadable.
QString EnglishFamilyName(const IDWriteFont& Font);

// What NeedsFallback hands to GetRunFaces for one measured text.
class THtDXMeterContext : public THtFallbackData
{
public:
    TDWFontFallbackRef FB;
    TDWFontCollectionRef FC;
    TDWTextAnalysisSourceRef Src;
    QString Fam;
};

// Appends a run at Offs, or grows the last run when it has the same
// family (ignoring case), colour flag and scale.
void AppendRunFace(THtRunFaces& Faces, qint32 Offs, qint32 Count, const QString& Family, float Scale, bool Color);
