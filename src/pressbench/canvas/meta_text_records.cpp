// Construction and replay of the text records.

#include "pressbench/canvas/meta_text_records.h"

#include "pressbench/canvas/font_collection.h"

namespace {
QString RecordedText(const QString& s)
{
    QString Result = s;
    for (QChar& Ch : Result)
        if (Ch == QChar(0x00A0) || Ch == u'\r' || Ch == u'\n')
            Ch = u' ';
    return Result;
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
      UnderlineColor(ATextStyle.DecorationColor), Opacity(ATextStyle.Opacity), TextStyle(ATextStyle)
{}

bool THtMetaTextRec::PrepareDraw(THtCanvas& Canvas, float AOpacity)
{
    if (!Font || !Canvas.DocumentRectInView(R))
        return false;
    Font->SetStyle(FontStyle);
    TextStyle.Opacity = Opacity * AOpacity;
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
    if (!PrepareDraw(Canvas, AOpacity))
        return;
    if (NativeFont(Canvas)) {
        Canvas.DrawString(Text, R, *Font, TextStyle, 1, qint32(Text.size()));
        return;
    }
    THtFont* Target = ForeignFont(Canvas);
    if (!Target)
        return;
    const TMeasureFontScope Scope(Canvas, Font);
    Canvas.DrawString(Text, R, *Target, TextStyle, 1, qint32(Text.size()));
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
    if (!PrepareDraw(Canvas, AOpacity))
        return;
    if (NativeFont(Canvas)) {
        DrawNative(Canvas);
        return;
    }
    if (THtFont* Target = ForeignFont(Canvas))
        DrawForeign(Canvas, *Target, AOpacity);
}

void THtMetaTextExRec::DrawNative(THtCanvas& Canvas)
{
    THtBrush* UseFill = Fill ? Fill.get() : HasFill ? &Canvas.GetBrush(FillColor) : nullptr;
    THtPen* UseStroke = Stroke ? Stroke.get() : HasStroke ? &Canvas.GetPen(StrokeColor, StrokeWidth) : nullptr;
    Canvas.DrawStringEx(Text, R, *Font, TextStyle, Spacing, UseFill, UseStroke, 1, qint32(Text.size()));
}

void THtMetaTextExRec::DrawForeign(THtCanvas& Canvas, THtFont& AFont, float AOpacity)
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
        Canvas.DrawStringEx(Text, R, AFont, TextStyle, Spacing, UseFill, UseStroke, 1, qint32(Text.size()));
    }
    if (UseStroke)
        UseStroke->SetStyle(hpsSolid);
}
