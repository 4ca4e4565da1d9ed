// The fallback runs of THtFontDX: which family DirectWrite maps each part
// of a text to.

#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"

#include <algorithm>

// True means that a context could be made, not that a character is missing; GetRunFaces finds the
// actual substitutions. Data stays null on false.
bool THtFontDX::NeedsFallback(const QString& s, std::unique_ptr<THtFallbackData>& Data) const
{
    Data.reset();
    if (s.isEmpty() || !FontFormat || !Font)
        return false;
    auto Context = std::make_unique<THtDXMeterContext>();
    Context->FB = FontFallbackFor(Style().Contains(hfsItalic));
    if (!Context->FB || !Succeeded(FontFormat->GetFontCollection(Context->FC))
        || !Succeeded(FontFormat->GetFontFamilyName(Context->Fam)))
        return false;
    // Filled on first need; GetRunFaces compares mapped families with it.
    if (FFallbackBaseFamily.isEmpty())
        FFallbackBaseFamily = EnglishFamilyName(*Font);
    Context->Src = DWriteCreateTextSource(s, QStringLiteral("en-us"));
    Data = std::move(Context);
    return true;
}

void THtFontDX::GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData* Data,
                            THtRunFaces& Faces) const
{
    Faces.clear();
    const auto* Context = dynamic_cast<const THtDXMeterContext*>(Data);
    if (!Context || Start < 1 || Count <= 0)
        return;
    // Start counts from 1: Start 3 and Count 4 on five characters give First 2 and End 5, as the
    // range is cut at the text's end.
    const auto First = quint32(Start - 1);
    const quint32 End = std::min(First + quint32(Count), quint32(s.size()));
    quint32 p = First;
    while (p < End) {
        quint32 Mapped = 0;
        TDWFontRef MappedFont;
        float Scale = 1.0f;
        if (!Succeeded(Context->FB->MapCharacters(*Context->Src, p, End - p, Context->FC.get(), Context->Fam,
                                                  FontFormat->GetFontWeight(), FontFormat->GetFontStyle(),
                                                  FontFormat->GetFontStretch(), Mapped, MappedFont, Scale))
            || Mapped == 0) {
            // A failed or empty mapping assigns the whole rest to the font itself; a length of 0
            // would keep the loop from ending.
            Mapped = End - p;
            MappedFont.reset();
            Scale = 1.0f;
        }
        Mapped = std::min(Mapped, End - p);
        QString Family = MappedFont ? EnglishFamilyName(*MappedFont) : QString();
        // An empty family in a run stands for the font itself, so its own name is cleared and such
        // runs can merge.
        if (Family.compare(FFallbackBaseFamily, Qt::CaseInsensitive) == 0)
            Family.clear();
        IDWriteFont3* Font3 = MappedFont && !Family.isEmpty() ? MappedFont->AsFont3() : nullptr;
        AppendRunFace(Faces, qint32(p - First), qint32(Mapped), Family, Scale, Font3 && Font3->IsColorFont());
        p += Mapped;
    }
}
