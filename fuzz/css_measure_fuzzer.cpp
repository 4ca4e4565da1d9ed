// CSS lengths and the value readers of style text: each line is read as a
// plain length text and as declaration value tokens, whose math functions
// (nested calc(), min(), max(), clamp()) are evaluated against a style with
// an element, a query container and a percentage base.

#include "fuzz_support.h"

#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/css/measure.h"

namespace {

// Drives the length parser, the calc evaluator and the keyword and attribute readers with every
// input line and ignores their results, so a run fails only by crashing, hanging or letting an
// exception out. The entry point builds one two-level element chain and one style on its stack,
// and ReadMeasures lends them to its measures through raw pointers. The style answers with fixed
// numbers except for ZoomFactor, which is set before each plain read. The token half of
// ReadMeasures follows that loop and so runs at the last zoom, 1.75.
struct TMeasuredElement : IMeasureElement
{
    TMeasuredElement* Parent = nullptr;
    TMeasure* RootFont = nullptr;

    IMeasureElement* ParentElement() const override { return Parent; }
    QSizeF ViewportSize() const override { return {1024, 768}; }
    float PixelScale() const override { return 1.25f; }
    TMeasure* RootFontSize() const override { return RootFont; }
    // Only a parentless element has a width: Root answers 640, Node answers 0.
    float InnerWidth() const override { return Parent ? 0 : 640; }
    float InnerHeight() const override { return 480; }
    void NoteContainerRead(IMeasureElement*, bool, float) override {}
};

struct TStyle : IMeasureStyle
{
    TMeasuredElement* Node = nullptr;
    float ZoomFactor = 1;

    IMeasureElement* Element() const override { return Node; }
    float IntFontSize() const override { return 15; }
    float ExHeight() const override { return 7.5f; }
    float Zoom() const override { return ZoomFactor; }
    int CQChild() const override { return 0; }
    // Climbs to the topmost ancestor whatever axis is asked for: from Node it returns Root, and a
    // null start returns null.
    IMeasureElement* FindQueryContainer(IMeasureElement* From, bool) const override
    {
        IMeasureElement* Top = From;
        while (Top && Top->ParentElement())
            Top = Top->ParentElement();
        return Top;
    }
};

TCSSTokens ValueTokens(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    TCSSTokens Tokens;
    while (Tokenizer.NextToken())
        if (Tokenizer.Token.CType != ctSpace && Tokenizer.Token.CType != ctComment)
            Tokens.append(Tokenizer.Token);
    return Tokens;
}

void ReadMeasures(const QString& Line, TStyle& Style)
{
    // Measures keep the address of this local, so it has to outlive both loops.
    const float Base = 333;
    for (const float Zoom : {1.0f, 1.75f}) {
        Style.ZoomFactor = Zoom;
        TMeasure Plain;
        Plain.Init(&Style);
        Plain.Parent = &Base;
        Plain.Parse(Line);
        Plain.GetValue();
        Plain.GetZoomedValue();
        Plain.AsString();
    }
    const TCSSTokens Tokens = ValueTokens(Line);
    // Every token as the start of a value, math functions included.
    for (qsizetype I = 0; I < Tokens.size() && I < 64; ++I) {
        const TCSSTokens Value = Tokens.mid(I);
        TCSSTokenSequence TS;
        TS.Init(const_cast<TCSSTokens*>(&Value));
        TMeasure M;
        M.Init(&Style);
        M.Parent = &Base;
        M.Decode(TS);
        M.GetValue();
        M.GetZoomedValue();
        M.AsString();
        THtAlphaCalc Calc;
        Calc.Tokens = Value;
        // Even starts check spacing and odd ones do not, so a line of two or more tokens runs both
        // modes.
        Calc.CheckSpacing = I % 2 == 0;
        THtCalcResult Result;
        EvalCalcFunction(Calc, Result);
    }
    float Alpha = 0;
    AlphaValue(Tokens, Alpha);
    // Normalizing works on a copy, so the readers below still get the tokens as scanned.
    TCSSTokens Normalized = Tokens;
    NormalizeAlpha(Normalized);
    // This measure gets no style, and all five keyword calls share it, so a later call may start
    // from what an earlier one left.
    TMeasure Keyword;
    for (const int Id : {cspWidth, cspMaxWidth, cspInlineSize})
        SizingKeyword(Id, Tokens, Keyword);
    IsUnknownFontSizeIdent(Tokens);
    HasUnknownUnit(Tokens);
    HasTopLevelComma(Tokens);
    DisplayValueKind(Tokens);
    QStringList Pairs;
    ParseQuotePairs(Tokens, Pairs);
    FontSizeKeyword(Line, Keyword);
    BorderWidthKeyword(Line, Keyword);
    ViewportUnitFromWord(Line);
    ContainerUnitFromWord(Line);
    LegacyFontSizeKeyword(Line);
    LegacyFontSizePx(Line);
    HAlignFromText(Line);
    for (const char16_t* Tag : {u"td", u"table", u"img"}) {
        HtmlLengthAttrToCSS(Line, QStringView(Tag), true);
        HtmlLengthAttrToCSS(Line, QStringView(Tag), false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Text = fuzz::Text(Data, Size);
    TMeasuredElement Root;
    TMeasuredElement Node;
    Node.Parent = &Root;
    TMeasure RootFont;
    RootFont.Parse(u"1.5rem");  // a rem root font size falls back to 13 px per rem
    Node.RootFont = &RootFont;
    TStyle Style;
    Style.Node = &Node;
    // Splitting empty text still yields one empty line, so the readers also run on no content.
    for (const QString& Line : Text.split(u'\n'))
        ReadMeasures(Line, Style);
    return 0;
}
