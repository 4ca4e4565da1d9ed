/*
 * Keeps the process's font fallbacks and names the families they lead to. FontFallbackFor builds
 * one fallback for upright and one for italic text on first use and answers the system fallback
 * when that fails; ApplyFontFallback attaches the result to a format. The cached objects are
 * reached under the lock in TFallbacks. EnglishFamilyName and AppendRunFace serve the code that
 * splits a text into runs.
 */
#include "pressbench/canvas/direct2d/font_fallback_dx.h"

#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"

#include <mutex>
#include <span>

namespace {

constexpr DWRITE_UNICODE_RANGE HebrewRanges[] = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
// Both ends of a range are inclusive. The last range stops before U+FEFF, the byte order mark,
// which is no Arabic letter.
constexpr DWRITE_UNICODE_RANGE ArabicRanges[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFC}};

// Built and SystemAsked record the attempt, not its success, so a failed request is not repeated
// until ReleaseFontFallbacks. Index 0 is upright, 1 italic.
struct TFallbacks
{
    std::mutex Lock;
    bool SystemAsked = false;
    TDWFontFallbackRef System;
    bool Built[2] = {false, false};
    TDWFontFallbackRef Own[2];
};

TFallbacks& Fallbacks()
{
    static TFallbacks F;
    return F;
}

// Called under the lock.
TDWFontFallbackRef SystemFallbackLocked(TFallbacks& F)
{
    if (!F.SystemAsked) {
        F.SystemAsked = true;
        if (IDWriteFactory2* F2 = DXWriteFactory().AsFactory2())
            if (!Succeeded(F2->GetSystemFontFallback(F.System)))
                F.System.reset();
    }
    return F.System;
}

bool AddMapping(IDWriteFontFallbackBuilder& Builder, std::span<const DWRITE_UNICODE_RANGE> Ranges,
                const QStringList& Families)
{
    return Succeeded(
        Builder.AddMapping(Ranges.data(), quint32(Ranges.size()), Families, nullptr, QString(), QString(), 1.0f));
}

TDWFontFallbackRef BuildOwnFallback(bool Italic, const TDWFontFallbackRef& System)
{
    IDWriteFactory2* F2 = DXWriteFactory().AsFactory2();
    TDWFontFallbackBuilderRef Builder;
    if (!System || !F2 || !Succeeded(F2->CreateFontFallbackBuilder(Builder)) || !Builder)
        return nullptr;
    const QStringList Both{QStringLiteral("Times New Roman"), QStringLiteral("Tahoma")};
    bool Ok = AddMapping(*Builder, HebrewRanges, Both);
    Ok = Ok && AddMapping(*Builder, ArabicRanges, Italic ? QStringList{QStringLiteral("Tahoma")} : Both);
    TDWFontFallbackRef Result;
    // The system mappings go in after our own, so Hebrew and Arabic reach ours first; other
    // characters use the system's.
    if (!Ok || !Succeeded(Builder->AddMappings(System)) || !Succeeded(Builder->CreateFontFallback(Result)))
        return nullptr;
    return Result;
}

}  // namespace

TDWFontFallbackRef SystemFontFallback()
{
    TFallbacks& F = Fallbacks();
    std::lock_guard Guard(F.Lock);
    return SystemFallbackLocked(F);
}

TDWFontFallbackRef FontFallbackFor(bool Italic)
{
    TFallbacks& F = Fallbacks();
    std::lock_guard Guard(F.Lock);
    // Calling SystemFontFallback here would lock the same non-recursive mutex again and deadlock.
    const TDWFontFallbackRef System = SystemFallbackLocked(F);
    const int Kind = Italic ? 1 : 0;
    if (!F.Built[Kind]) {
        F.Built[Kind] = true;
        F.Own[Kind] = BuildOwnFallback(Italic, System);
    }
    return F.Own[Kind] ? F.Own[Kind] : System;
}

void ApplyFontFallback(IDWriteTextFormat& Format, bool Italic)
{
    const TDWFontFallbackRef Fallback = FontFallbackFor(Italic);
    // Equal means no own fallback exists, and a DirectWrite format already uses the system
    // fallback by default.
    if (Fallback == SystemFontFallback())
        return;
    if (IDWriteTextFormat1* Format1 = Format.AsTextFormat1())
        Format1->SetFontFallback(Fallback);
}

void ReleaseFontFallbacks()
{
    TFallbacks& F = Fallbacks();
    std::lock_guard Guard(F.Lock);
    // The flags must go with the references; left set, they would keep the next caller from asking
    // again.
    F.SystemAsked = false;
    F.System.reset();
    for (int Kind = 0; Kind < 2; ++Kind) {
        F.Built[Kind] = false;
        F.Own[Kind].reset();
    }
}

QString EnglishFamilyName(const IDWriteFont& Font)
{
    TDWFontFamilyRef Family;
    std::shared_ptr<IDWriteLocalizedStrings> Names;
    if (!Succeeded(Font.GetFontFamily(Family)) || !Family || !Succeeded(Family->GetFamilyNames(Names)) || !Names)
        return {};
    quint32 Index = 0;
    if (!Names->FindLocaleName(QStringLiteral("en-us"), Index))
        Index = 0;
    QString Name;
    if (!Succeeded(Names->GetString(Index, Name)))
        return {};
    return Name;
}

void AppendRunFace(THtRunFaces& Faces, qint32 Offs, qint32 Count, const QString& Family, float Scale, bool Color)
{
    if (!Faces.empty()) {
        THtRunFace& Last = Faces.back();
        if (Last.Family.compare(Family, Qt::CaseInsensitive) == 0 && Last.Color == Color
            && HtSameSingle(Last.Scale, Scale)) {
            // Offs is not looked at here, so runs must arrive in text order without gaps: 3
            // characters in Tahoma and then 2 in tahoma become one run of 5.
            Last.Count += Count;
            return;
        }
    }
    THtRunFace Face;
    Face.Offs = Offs;
    Face.Count = Count;
    Face.Family = Family;
    Face.Scale = Scale;
    Face.Color = Color;
    Face.X = 0;
    Face.W = -1;
    Faces.push_back(Face);
}
