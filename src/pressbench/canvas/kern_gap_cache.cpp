/*
 * Finds how much closer or wider two characters stand when set together than when their runs are
 * measured apart, so that text split into runs can keep its kerning. KernGapBetweenRuns picks
 * neighbouring runs, KernGapAfterRun finds the characters that meet and the spaces between them,
 * and KernGap answers from a process-wide cache or measures. Every access to the cache holds
 * CanvasFontLock, while the measuring runs without it.
 */
#include "pressbench/canvas/kern_gap_cache.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/text_split.h"

#include <QHashFunctions>

#include <bit>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

constexpr int MaxKernGaps = 65535;
constexpr int MaxKernSpaces = 3;

// A pair in one font: class, font key, size (64ths of a pixel) and scale
// (thousandths), as whole numbers kept in doubles so that absurd sizes
// keep keys of their own.
struct TKernGapKey
{
    THtFontClass Class = nullptr;
    QString FontKey;
    size_t FontKeyHash = 0;  // the font's hash of FontKey
    quint64 Height = 0;      // bits of the double
    quint64 Scale = 0;       // bits of the double
    char16_t Prev = 0;
    char16_t Next = 0;
    int Spaces = 0;

    // The whole key is compared, FontKey included; the stored hash just speeds up finding the
    // bucket.
    bool operator==(const TKernGapKey&) const = default;
};

struct TKernGapKeyHash
{
    size_t operator()(const TKernGapKey& K) const
    {
        return qHashMulti(K.FontKeyHash, K.Class, K.Height, K.Scale, K.Prev, K.Next, K.Spaces);
    }
};

// Created on first insertion; guarded by CanvasFontLock.
std::unique_ptr<std::unordered_map<TKernGapKey, float, TKernGapKeyHash>> KernGapCache;

bool IsKernableChar(char16_t C)
{
    struct TRange
    {
        char16_t First, Last;
    };
    // Surrogates lie in none of these ranges, so half of a pair is not measured as a character.
    // The soft hyphen U+00AD is left out too.
    static constexpr TRange Ranges[] = {
        {0x0020, 0x007E}, {0x00A0, 0x00AC}, {0x00AE, 0x024F}, {0x0370, 0x0482}, {0x048A, 0x052F},
        {0x1E00, 0x1FFF}, {0x2010, 0x2027}, {0x2030, 0x205E}, {0x20A0, 0x20CF},
    };
    for (const TRange& R : Ranges)
        if (C >= R.First && C <= R.Last)
            return true;
    return false;
}

bool IsKernableRun(const TKernRun& Run)
{
    // In a right-to-left run the last character of the text is not the one that touches the next
    // run.
    return Run.Count > 0 && Run.Bidi != bdRTL && !Run.Flags.Has(trfSpace) && !Run.Flags.Has(trfLineBreak)
           && !Run.Flags.Has(trfTab);
}

// The character at the 1-based Pos of s; U+0000 outside s.
QChar CharAt(const QString& s, int Pos)
{
    return Pos >= 1 && Pos <= s.size() ? s[Pos - 1] : QChar();
}

QChar NoBreakAsSpace(QChar C)
{
    return C == QChar(0x00A0) ? QChar(u' ') : C;
}

float MeasureText(THtCanvasClass CanvasClass, const THtFont& Font, const QString& Text)
{
    return CanvasClass->MeasureString(Text, Font, THtTextStyle::Default(), 1.0f, 1, qint32(Text.size()));
}

TKernGapKey KernGapKey(const THtFont& Font, QChar Prev, int Spaces, QChar Next)
{
    return TKernGapKey{Font.ClassType(),
                       Font.FontKey(),
                       Font.FontKeyHash(),
                       std::bit_cast<quint64>(std::nearbyint(double(Font.Height()) * 64)),
                       std::bit_cast<quint64>(std::nearbyint(double(Font.Scale()) * 1000)),
                       Prev.unicode(),
                       Next.unicode(),
                       Spaces};
}

float MeasureKernGap(THtCanvasClass CanvasClass, const THtFont& Font, QChar Prev, int Spaces, QChar Next)
{
    QString Text;
    if (!Prev.isNull())
        Text += Prev;
    Text += QString(Spaces, u' ');
    Text += Next;
    // The joined width less its parts: "A V" of 20 with letters of 9 each and a space of 4 gives
    // 20 - 9 - 4 - 9 = -2. Without Prev, just the effect between the spaces and Next remains.
    float Gap = MeasureText(CanvasClass, Font, Text) - MeasureText(CanvasClass, Font, QString(Next))
                - float(Spaces) * Font.SpaceWidth;
    if (!Prev.isNull())
        Gap -= MeasureText(CanvasClass, Font, QString(Prev));
    // Rounding noise and differences above half the font height do not count as kerning. The 0 is
    // cached like any other gap.
    if (std::fabs(Gap) < 0.001f || std::fabs(Gap) > Font.Height() / 2)
        return 0;
    return Gap;
}

}  // namespace

float KernGap(THtCanvasClass CanvasClass, const THtFont& Font, QChar Prev, int Spaces, QChar Next)
{
    // Without Prev and without spaces there is nothing Next could kern against.
    if (!CanvasClass || !(Font.Height() > 0) || Next.isNull() || Spaces < 0 || (Prev.isNull() && Spaces == 0))
        return 0;
    // A no-break space turns into a space first, so the test below refuses it although
    // IsKernableChar accepts it.
    Prev = NoBreakAsSpace(Prev);
    Next = NoBreakAsSpace(Next);
    if (Prev == u' ' || Next == u' ' || !IsKernableChar(Next.unicode())
        || (!Prev.isNull() && !IsKernableChar(Prev.unicode())))
        return 0;
    // Four or more spaces share the entry measured with three.
    Spaces = std::min(Spaces, MaxKernSpaces);
    TKernGapKey Key = KernGapKey(Font, Prev, Spaces, Next);
    {
        const std::lock_guard<std::mutex> Lock(CanvasFontLock);
        if (KernGapCache)
            if (const auto It = KernGapCache->find(Key); It != KernGapCache->end())
                return It->second;
    }
    // Measured outside the lock: two threads may measure the same pair, the
    // first insertion wins.
    const float Gap = MeasureKernGap(CanvasClass, Font, Prev, Spaces, Next);
    const std::lock_guard<std::mutex> Lock(CanvasFontLock);
    // The size is tested before inserting, so the map may reach 65536 entries; the next insertion
    // empties it and starts again.
    if (!KernGapCache)
        KernGapCache = std::make_unique<std::unordered_map<TKernGapKey, float, TKernGapKeyHash>>();
    else if (KernGapCache->size() > size_t(MaxKernGaps))
        KernGapCache->clear();
    // try_emplace keeps an entry another thread has added meanwhile, and the stored value is
    // returned, so both threads get the same gap.
    return KernGapCache->try_emplace(std::move(Key), Gap).first->second;
}

float KernGapAfterRun(THtCanvasClass CanvasClass, const THtFont& Font, const QString& s, bool Collapse,
                      const TKernRun* Prev, const TKernRun& Run, const TKernRun& Next)
{
    if (!IsKernableRun(Next))
        return 0;
    const QChar NextChar = CharAt(s, Next.Start);
    if (Run.Flags.Has(trfSpace)) {
        if (Run.Flags.Has(trfLineBreak) || Run.Flags.Has(trfTab))
            return 0;
        // A collapsed blank run is drawn as one space, however many characters it has.
        const int Spaces = Collapse && Run.Flags.Has(trfBlank) ? 1 : Run.Count;
        // If the run before cannot be kerned, a null character stands in and the spaces are
        // measured with Next alone.
        const QChar PrevChar = Prev && IsKernableRun(*Prev) ? CharAt(s, Prev->Start + Prev->Count - 1) : QChar();
        return KernGap(CanvasClass, Font, PrevChar, Spaces, NextChar);
    }
    if (!IsKernableRun(Run))
        return 0;
    return KernGap(CanvasClass, Font, CharAt(s, Run.Start + Run.Count - 1), 0, NextChar);
}

float KernGapBetweenRuns(THtCanvasClass CanvasClass, const THtFont& Font, const QString& s, bool Collapse, int Index,
                         const THtTextRuns& Runs)
{
    // The last run has no neighbour after it: with 5 runs Index may go up to 3.
    if (Index < 0 || Index > Runs.Count() - 2)
        return 0;
    const auto View = [&Runs](int i) {
        const THtTextRun& R = *Runs[i];
        return TKernRun{R.Flags, R.Start, R.Count, R.Bidi};
    };
    const TKernRun Prev = Index > 0 ? View(Index - 1) : TKernRun{};
    return KernGapAfterRun(CanvasClass, Font, s, Collapse, Index > 0 ? &Prev : nullptr, View(Index), View(Index + 1));
}

void ClearKernGapCache()
{
    const std::lock_guard<std::mutex> Lock(CanvasFontLock);
    if (KernGapCache)
        KernGapCache->clear();
}

int KernGapCacheCount()
{
    const std::lock_guard<std::mutex> Lock(CanvasFontLock);
    return KernGapCache ? int(KernGapCache->size()) : 0;
}
