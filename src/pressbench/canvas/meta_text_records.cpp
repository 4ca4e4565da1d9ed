// Construction and replay of the text records.

#include "pressbench/canvas/meta_text_records.h"

#include "pressbench/canvas/font_collection.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
bool IsRecordedAsSpace(QChar Ch)
{
    return Ch == QChar(0x00A0) || Ch == u'\r' || Ch == u'\n';
}

// Shares s when nothing changes: a page records a text per word.
QString RecordedText(const QString& s)
{
    if (std::none_of(s.cbegin(), s.cend(), IsRecordedAsSpace))
        return s;
    QString Result = s;
    std::replace_if(Result.begin(), Result.end(), IsRecordedAsSpace, QChar(u' '));
    return Result;
}

// Bit for bit, so that -0 and 0 stay apart.
bool SameFloat(float A, float B)
{
    return std::bit_cast<quint32>(A) == std::bit_cast<quint32>(B);
}

// Every field: a field added to the style must join the comparison.
bool SameTextStyle(const THtTextStyle& A, const THtTextStyle& B)
{
    static_assert(sizeof(THtTextStyle) == 80, "compare the new field of THtTextStyle");
    return SameFloat(A.WordSpacing, B.WordSpacing) && SameFloat(A.LetterSpacing, B.LetterSpacing)
           && SameFloat(A.Opacity, B.Opacity) && A.Overflow == B.Overflow && A.Shadow == B.Shadow && A.RTL == B.RTL
           && A.EditorMode == B.EditorMode && A.Color == B.Color && A.ShadowColor == B.ShadowColor
           && A.DecorationColor == B.DecorationColor && A.DecorationStyle == B.DecorationStyle
           && SameFloat(A.ShadowX, B.ShadowX) && SameFloat(A.ShadowY, B.ShadowY)
           && SameFloat(A.ShadowBlur, B.ShadowBlur) && A.WritingMode == B.WritingMode && A.UnicodeBidi == B.UnicodeBidi
           && A.FontFeatures == B.FontFeatures;
}

void HoldStyle(THtSharedTextStyle* Style)
{
    Style->Holders.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseStyle(THtSharedTextStyle* Style)
{
    if (Style && Style->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete Style;
}

// The copy of the previous record (of this thread) when its style is equal,
// else a new one; held for the caller.
THtSharedTextStyle* SharedTextStyle(const THtTextStyle& Style)
{
    struct TLast
    {
        THtSharedTextStyle* Style = nullptr;
        ~TLast() { ReleaseStyle(Style); }
    };
    thread_local TLast Last;
    if (!Last.Style || !SameTextStyle(Last.Style->Style, Style)) {
        auto* Made = new THtSharedTextStyle(Style);
        HoldStyle(Made);
        ReleaseStyle(std::exchange(Last.Style, Made));
    }
    HoldStyle(Last.Style);
    return Last.Style;
}

// While a foreign font draws, the canvas measures with the recorded one.
class TMeasureFontScope
{
public:
    TMeasureFontScope(THtCanvas& ACanvas, const THtFont* AFont) : FCanvas(ACanvas) { FCanvas.MeasureFont = AFont; }
    ~TMeasureFontScope() { FCanvas.MeasureFont = nullptr; }
    TMeasureFontScope(const TMeasureFontScope&) = delete;
    TMeasureFontScope& operator=(const TMeasureFontScope&) = delete;

private:
    THtCanvas& FCanvas;
};
}  // namespace

THtMetaTextRec::THtMetaTextRec(const QString& s, const TRectF& AR, THtFont* AFont, const THtTextStyle& ATextStyle)
    : Text(RecordedText(s)), Font(AFont), FontStyle(AFont ? AFont->Style() : THtFontStyles()), R(AR),
      UnderlineColor(ATextStyle.DecorationColor), Opacity(ATextStyle.Opacity), FTextStyle(SharedTextStyle(ATextStyle))
{}

THtMetaTextRec::~THtMetaTextRec()
{
    ReleaseStyle(FTextStyle);
}

bool THtMetaTextRec::PrepareDraw(THtCanvas& Canvas, float AOpacity, THtTextStyle& Style)
{
    if (!Font || !Canvas.DocumentRectInView(R))
        return false;
    Font->SetStyle(FontStyle);
    Style = TextStyle();
    Style.Opacity = Opacity * AOpacity;
    Font->SetScale(1);
    return true;
}

bool THtMetaTextRec::NativeFont(const THtCanvas& Canvas) const
{
    return Font->ClassType() == Canvas.ClassType()->FontClass();
}

THtFont* THtMetaTextRec::ForeignFont(THtCanvas& Canvas) const
{
    THtFontCollection* Collection = Canvas.FontCollection();
    if (!Collection)
        Collection = Canvas.ClassType()->SharedFontCollection();
    if (!Collection)
        return nullptr;
    THtFont* Result = Collection->GetFont(Font->Name(), Font->Style(), {}, Font->Height());
    if (Result) {
        Result->SetStyle(Font->Style());
        Result->SetScale(Font->Scale());
    }
    return Result;
}

void THtMetaTextRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    THtTextStyle Style;
    if (!PrepareDraw(Canvas, AOpacity, Style))
        return;
    if (NativeFont(Canvas)) {
        Canvas.DrawString(Text, R, *Font, Style, 1, qint32(Text.size()));
        return;
    }
    THtFont* Target = ForeignFont(Canvas);
    if (!Target)
        return;
    const TMeasureFontScope Scope(Canvas, Font);
    Canvas.DrawString(Text, R, *Target, Style, 1, qint32(Text.size()));
}

THtMetaTextExRec::THtMetaTextExRec(const QString& s, const TRectF& AR, THtFont* AFont, const THtTextStyle& ATextStyle,
                                   std::span<const float> ASpacing, const THtBrush* AFill, const THtPen* AStroke)
    : THtMetaTextRec(s, AR, AFont, ATextStyle), HasFill(AFill != nullptr), HasStroke(AStroke != nullptr),
      Spacing(ASpacing.begin(), ASpacing.end())
{
    if (AFill) {
        if (AFill->Kind == hbSolid)
            FillColor = AFill->Color();
        else
            Fill = AFill->Clone();
    }
    if (AStroke) {
        if (PenNeedsFullCopy(*AStroke))
            Stroke = AStroke->Clone();
        else {
            StrokeColor = AStroke->Color();
            StrokeWidth = AStroke->Width();
        }
    }
}

void THtMetaTextExRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    THtTextStyle Style;
    if (!PrepareDraw(Canvas, AOpacity, Style))
        return;
    if (NativeFont(Canvas)) {
        DrawNative(Canvas, Style);
        return;
    }
    if (THtFont* Target = ForeignFont(Canvas))
        DrawForeign(Canvas, *Target, AOpacity, Style);
}

void THtMetaTextExRec::DrawNative(THtCanvas& Canvas, const THtTextStyle& Style)
{
    THtBrush* UseFill = Fill ? Fill.get() : HasFill ? &Canvas.GetBrush(FillColor) : nullptr;
    THtPen* UseStroke = Stroke ? Stroke.get() : HasStroke ? &Canvas.GetPen(StrokeColor, StrokeWidth) : nullptr;
    Canvas.DrawStringEx(Text, R, *Font, Style, Spacing, UseFill, UseStroke, 1, qint32(Text.size()));
}

void THtMetaTextExRec::DrawForeign(THtCanvas& Canvas, THtFont& AFont, float AOpacity, const THtTextStyle& Style)
{
    std::unique_ptr<THtBrush> Owned;
    THtBrush* UseFill = Fill      ? &CopyBrushToCanvas(*Fill, Canvas, AOpacity, Owned)
                        : HasFill ? &Canvas.GetBrush(FillColor)
                                  : nullptr;
    THtPen* UseStroke = Stroke      ? &CopyPenToCanvas(*Stroke, Canvas)
                        : HasStroke ? &Canvas.GetPen(StrokeColor, StrokeWidth)
                                    : nullptr;
    {
        const TMeasureFontScope Scope(Canvas, Font);
        Canvas.DrawStringEx(Text, R, AFont, Style, Spacing, UseFill, UseStroke, 1, qint32(Text.size()));
    }
    if (UseStroke)
        UseStroke->SetStyle(hpsSolid);
}
