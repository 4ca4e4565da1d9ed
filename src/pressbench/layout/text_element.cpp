/*
 * Keeps a text node's content, shared style, font and widths in step, and cuts its line blocks in
 * two when only part of one fits. A style pass picks the container, fills the drawing attributes
 * and marks the font as changed; ApplyFont then resolves the font and measures the runs again if
 * needed. Splitting measures the display text FText with that font, so both must be in place
 * first. Character positions in blocks and runs are 1-based, while QString indexes are 0-based.
 * Edited text first has its collapsible spaces protected according to the neighbouring blocks.
 */
#include "pressbench/layout/text_element.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/dom/char_classes.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <QLocale>

#include <cmath>

namespace {

bool IsTemplateParent(const THtNode* Parent)
{
    return Parent && Parent->Tag() == u"xtemplate";
}

// Covers U+4E00 to U+9FFF and U+F900 to U+FAFF only; TextWidth uses it to decide whether a
// fixed-pitch shortcut applies.
bool IsCJKIdeograph(QChar C)
{
    const char16_t U = C.unicode();
    return (U >= 0x4E00 && U <= 0x9FFF) || (U >= 0xF900 && U <= 0xFAFF);
}

bool HasCJKIdeographs(const QString& S)
{
    return std::any_of(S.begin(), S.end(), IsCJKIdeograph);
}

bool IsBlankOrMarker(const THtLineBlock* B)
{
    return B->Flags.Has(trfBlank) || B->Flags.Has(trfHidden) || B->Flags.Has(trfInlineStart)
           || B->Flags.Has(trfInlineEnd);
}

// Whether the text would start (Forward false) or end (Forward true) a
// block: no neighbour in the chain beside the element's blocks other than
// blanks and markers, or a block-level one.
bool TextTouchesBlock(const THtLineBlocks& Blocks, bool Forward)
{
    if (Blocks.Count() == 0)
        return true;
    const THtLineBlock* B = Forward ? Blocks.Last()->NextBlock() : Blocks.First()->PreviousBlock();
    // Blanks and markers take no part in the decision, so the walk passes over them; the step
    // limit bounds it however long the chain is.
    for (int Steps = 0; B && IsBlankOrMarker(B) && Steps < LineBlockWalkLimit; ++Steps)
        B = Forward ? B->NextBlock() : B->PreviousBlock();
    return !B || B->Flags.Has(trfBlock);
}

// Spaces that would collapse become no-break spaces.
QString KeepSpaces(QString S, bool StartsBlock, bool EndsBlock)
{
    const QChar Nbsp(0x00A0);
    if (S.isEmpty())
        return S;
    // The edge spaces are replaced first. The next loop runs over inner characters only, so it
    // cannot turn these two back into plain spaces.
    if (StartsBlock && S.front() == u' ')
        S[0] = Nbsp;
    if (EndsBlock && S.back() == u' ')
        S[S.size() - 1] = Nbsp;
    // A no-break space with no plain space beside it is not needed and becomes plain again. The
    // loop sees its own changes: of two no-break spaces between letters the first turns plain, and
    // the second then stays because a plain space now precedes it.
    for (qsizetype i = 1; i + 1 < S.size(); ++i)
        if (S.at(i) == Nbsp && S.at(i - 1) != u' ' && S.at(i + 1) != u' ')
            S[i] = u' ';
    // Every pair of spaces: the first becomes a no-break space; one pass
    // from the left leaves no pair behind.
    for (qsizetype i = 0; i + 1 < S.size(); ++i)
        if (S.at(i) == u' ' && S.at(i + 1) == u' ')
            S[i] = Nbsp;
    // Three plain spaces between two letters end as two no-break spaces and one plain space, so
    // all three keep their width and the last can still break the line.
    return S;
}

}  // namespace

// The parent's style object is used until the element is styled apart.
TTextElement::TTextElement() : TElement(TNoOwnStyle{})
{
    // AsTextElement relies on this flag for its static_cast, so it must be set on text elements
    // and on nothing else.
    Flags.Include(efText);
}

TTextElement::~TTextElement() = default;

THtCanvasClass TTextElement::CanvasClass() const
{
    return Document ? Document->CanvasClass() : nullptr;
}

float TTextElement::SceneScale() const
{
    return Document ? Document->Scene.Scale : 1.0f;
}

// ---------------------------------------------------------------------------
// Tree, content and style

void TTextElement::SetParent(THtNode* Value)
{
    TElement::SetParent(Value);
    // A detached element must let go of the style object it shared with its parent. When attached
    // under a template parent, content that was set before there was a parent is saved as the
    // template, unless one exists already.
    if (!Value)
        ShareStyle(nullptr);
    else if (Template().isEmpty() && IsTemplateParent(Value))
        SetTemplate(Content());
}

const QString& TTextElement::Template() const
{
    // A shared empty string lets the accessor return a reference although most elements allocate
    // no template.
    static const QString None;
    return FTemplate ? *FTemplate : None;
}

void TTextElement::SetTemplate(const QString& Value)
{
    if (FTemplate)
        *FTemplate = Value;
    else
        FTemplate = std::make_unique<QString>(Value);
}

const std::vector<float>& TTextElement::KernGaps() const
{
    static const std::vector<float> None;
    return FKernGaps ? *FKernGaps : None;
}

void TTextElement::SetContent(const QString& Value)
{
    TElement::SetContent(Value);
    TextFlags.Exclude(tfTextPrepared);
    if (IsTemplateParent(Parent()))
        SetTemplate(Value);
}

bool TTextElement::Visible() const
{
    const TElement* P = Parent();
    if (!P || !P->Flags.Has(efVisible))
        return false;
    return !(LineBlocks && LineBlocks->Count() == 1 && LineBlocks->GetBlock(0)->Flags.Has(trfHidden));
}

void TTextElement::ClearJointMatrices()
{
    TElement::ClearJointMatrices();
    Font = nullptr;
}

TWhiteSpace TTextElement::WhiteSpace() const
{
    // The content of a "br" is a newline, which pre-line keeps as a line break whatever the
    // parent's white-space says.
    if (Flags.Has(efLineBreak))
        return wsPreLine;
    const TElementStyle* S = Style();
    return S ? S->WhiteSpace : wsNormal;
}

bool TTextElement::CalcStyle(TCSSStyleSheet* /*Styles*/)
{
    // Climbs out of inline, non-floated ancestors to the box whose flow receives the text. The
    // topmost styled ancestor is accepted even if it is inline, as there is nothing above it.
    TStyledHTMLNode* C = StyledParent();
    while (C && C->BaseStyle() && C->Display() == dsInline && !C->IsFloated() && C->StyledParent())
        C = C->StyledParent();
    Container = C;
    // Once efLineBreak is set this step is skipped, so a "br" gets its newline only once. A "wbr"
    // becomes a zero-width space, or empty text inside an svg.
    if (!Tag().isEmpty() && !Flags.Has(efLineBreak)) {
        if (Tag() != u"wbr") {
            Flags.Include(efLineBreak);
            SetContent(QStringLiteral("\n"));
        } else {
            SetContent(IsInsideSvg(this) ? QString() : QStringLiteral("\u200B"));
        }
        Empty = Content().isEmpty();
    }
    TextFlags.Include(tfFontChanged);
    // Reset comes before the style test, so an element without a style is left with default
    // attributes, not those of an earlier pass.
    TextStyle.Reset();
    TElementStyle* S = Style();
    if (!S)
        return false;
    TMeasure M;
    S->WordSpacing(M);
    TextStyle.WordSpacing = M.GetValue();
    S->LetterSpacing(M);
    TextStyle.LetterSpacing = M.GetValue();
    TextStyle.Color = S->TextColor();
    TextStyle.DecorationColor = S->TextDecorationColor();
    TextStyle.Overflow = S->TextOverflow();
    TextStyle.RTL = S->CalculatedDirection == cdRTL;
    TextStyle.WritingMode = S->WritingMode();
    TextStyle.UnicodeBidi = S->UnicodeBidi();
    return false;
}

// ---------------------------------------------------------------------------
// Fonts and widths

bool TTextElement::ApplyFont(bool ApplyColor, float COpacity)
{
    TElementStyle* S = Style();
    if (!S || !Document)
        return false;
    // Widths depend on the scene scale, so existing runs are measured again when it differs from
    // FRunScale, unless the canvas class reports that it caches text widths.
    const THtCanvasClass CC = CanvasClass();
    const bool Remeasure =
        !FRuns.empty() && !SameFloat(SceneScale(), FRunScale) && !(CC && CC->GetFlags().Has(hcfCacheTextWidth));
    THtFont* Old = Font;
    bool Resolved = false;
    // A size in percent, vw or vh depends on something outside the element, so such a font is
    // looked up on every call even without tfFontChanged.
    if (TextFlags.Has(tfFontChanged) || !Font || TextFlags.Has(tfRelativeFont)) {
        TextFlags.Exclude(tfFontChanged);
        ResolveFont(S->IntFontSize() * Document->FontScale);
        Resolved = Font != Old;
    }
    if (Remeasure || Resolved)
        MeasureRuns();
    if (ApplyColor) {
        TextStyle.Opacity = COpacity;
        if (Font)
            Font->SetStyle(S->TextStyle());
        TextStyle.DecorationStyle = S->TextDecorationStyle();
    }
    return Resolved;
}

void TTextElement::ResolveFont(float Size)
{
    TElementStyle* S = Style();
    THtFontCollection* Fonts = Document ? Document->FontCollection() : nullptr;
    TMeasure M;
    S->FontSize(M);
    TextFlags.Set(tfRelativeFont, M.FMUnit == muPercent || M.FMUnit == muVW || M.FMUnit == muVH);
    const QString Family = FMappedFamily ? *FMappedFamily : S->FontFamily();
    // A font class that is not locale-sensitive can keep its font when the document's locale
    // changes.
    const bool LocaleKept = Font && (!Font->ClassType()->LocaleSensitive() || Font->Locale() == Document->FontLocale);
    const auto SameName = [&Family](const QString& Name) {
        return Name == Family || Name.compare(Family, Qt::CaseInsensitive) == 0;  // the exact test is the cheap one
    };
    if (Font && SameFloat(Font->Height(), Size) && SameName(Font->Name()) && Font->Style() == S->FontStyle()
        && LocaleKept)
        return;
    if (!Fonts)
        return;
    QString Mapped;
    Document->ResolveFontFaceName(Family, S->FontStyle(), Mapped);
    Font = Fonts->GetCachedFont(Mapped, S->TextStyle(), Document->FontLocale, Size);
    if (Font) {
        // The font scale combines device resolution and zoom: 192 DPI at scene scale 1.5 gives 3.
        // Without a surface 96 DPI is assumed.
        const float DPI = Document->Surface ? float(Document->Surface->DPI()) : 96.0f;
        Font->SetScale(DPI * SceneScale() / 96.0f);
    }
}

float TTextElement::LineHeight() const
{
    TElementStyle* S = Style();
    const float FontLine = Font ? Font->LineHeight : (S ? S->IntFontSize() : 0);
    if (!S || !S->FindProp(cspLineHeight, true))
        return FontLine;
    TMeasure M;
    S->LineHeight(M);
    if (M.GetAuto() || M.Flags.Has(mfInherit) || M.Flags.Has(mfInitial))
        return FontLine;
    // A plain number multiplies the font's own line height, and the result never falls below that
    // height. With a font line of 20, 1.5 gives 30, while 0.8 gives 16 and is raised to 20.
    const float Value = M.FMUnit == muNone ? FontLine * M.FValue : float(M.GetZoomedValue());
    return std::max(Value, FontLine);
}

float TTextElement::TextWidth(const QString& S, qint32 AFirstChar, qint32 ALength) const
{
    // A negative length means up to the end: 10 characters from position 4 leave 10 - 4 + 1 = 7.
    if (ALength < 0)
        ALength = qint32(S.size()) - AFirstChar + 1;
    const THtCanvasClass CC = CanvasClass();
    if (S.isEmpty() || ALength <= 0 || !Font || Font->Height() == 0 || !CC)
        return 0;
    // Fixed-pitch text needs no measuring call. One ideograph anywhere in S, even outside the
    // requested range, sends the whole request to the canvas class.
    if (Font->Fixed && !HasCJKIdeographs(S))
        return float(ALength) * Font->FixedCharWidth;
    return CC->MeasureString(S, *Font, TextStyle, SceneScale(), AFirstChar, ALength);
}

// ---------------------------------------------------------------------------
// Splitting blocks

THtLineBlock* TTextElement::SplitBlock(THtLineBlock* LB, float Offset)
{
    // Returning LB itself is how callers learn that no split took place; single characters and
    // blocks narrower than 8 are left whole.
    if (LB->Count < 2 || LB->LogicalWidth < 8)
        return LB;
    // The first guess from the mean character width; a width beyond float
    // range (a huge font) gives no guess.
    const float Guess = std::nearbyint(Offset / (LB->LogicalWidth / float(LB->Count)));
    // For 10 characters, 50 wide, and an Offset of 23, the mean width is 5 and the guess is 5.
    // Real widths then correct it: C shrinks while the part is too wide, otherwise it grows while
    // one more character still fits.
    qint32 C = std::isfinite(Guess) ? qint32(std::clamp(Guess, 1.0f, float(LB->Count - 1))) : 1;
    float W = TextWidth(FText, LB->Start, C);
    if (Offset < W) {
        while (C > 0 && W > Offset) {
            --C;
            W = TextWidth(FText, LB->Start, C);
        }
    } else {
        while (C + 1 < LB->Count - 1) {
            const float Wider = TextWidth(FText, LB->Start, C + 1);
            if (Wider > Offset)
                break;
            ++C;
            W = Wider;
        }
    }
    // Never inside a surrogate pair or before a mark that joins the
    // character in front of it.
    const QChar* Begin = FText.constData();
    const QChar* End = Begin + FText.size();
    const qint32 Estimated = C;
    // Start is 1-based, so index Start + C - 1 is the first character of the second part. While
    // that character continues a cluster, the cut moves left, and at 0 the block stays whole.
    while (C > 0 && LB->Start + C - 1 < FText.size()
           && ClusterContinuationLength(Begin, Begin + (LB->Start + C - 1), End) > 0)
        --C;
    if (C == 0)
        return LB;
    // Moving the cut made W stale, and SplitBlockAt derives both widths from it.
    if (C != Estimated)
        W = TextWidth(FText, LB->Start, C);
    return SplitBlockAt(LB, C, W);
}

// Unlike SplitBlock, this cuts exactly where told, without looking at clusters. CharPos must be
// below LB->Count for the second part to hold any characters.
THtLineBlock* TTextElement::SplitBlockAtChar(THtLineBlock* LB, qint32 CharPos)
{
    if (CharPos <= 0)
        return LB;
    return SplitBlockAt(LB, CharPos, TextWidth(FText, LB->Start, CharPos));
}

THtLineBlock* TTextElement::SplitBlockAt(THtLineBlock* LB, qint32 C, float W)
{
    THtLineBlock* V = LineBlocks->CreateBlock(this);
    V->Start = LB->Start + C;
    V->Count = LB->Count - C;
    // The rest is subtracted, not measured, so the two widths still add up to the old one.
    // Likewise Start 5 and Count 10 cut at C = 4 give positions 5 to 8 and 9 to 14.
    V->LogicalWidth = LB->LogicalWidth - W;
    V->Flags = LB->Flags;
    V->LogicalHeight = LB->LogicalHeight;
    V->Ascent = LB->Ascent;
    V->VAlign = LB->VAlign;
    // The new block is last in the element's list and has to follow LB there, as the list runs in
    // text order.
    LineBlocks->Move(LineBlocks->Count() - 1, LineBlocks->IndexOf(LB) + 1);
    // The old successor is read before the link is overwritten; otherwise the rest of the chain
    // would be lost.
    THtLineBlock* After = LB->NextBlock();
    LB->SetNextBlock(V);
    if (After)
        V->SetNextBlock(After);
    LB->Count = C;
    LB->LogicalWidth = W;
    return V;
}

// ---------------------------------------------------------------------------
// Editing

void TTextElement::SetAndPrepareContent(const QString& S)
{
    const TWhiteSpace WS = WhiteSpace();
    // These modes preserve spaces, so the text is stored exactly as typed.
    if (WS == wsPre || WS == wsPreWrap) {
        SetContent(S);
    } else {
        const TElement* C = AsElement(Container);
        const bool LineStart = C && C->SelfFlow && C->SelfFlow->IsLineStart();
        SetContent(
            KeepSpaces(S, LineStart || TextTouchesBlock(*LineBlocks, false), TextTouchesBlock(*LineBlocks, true)));
    }
    // The display text is updated at once, so that Text() matches the edit before the next layout
    // prepares it again.
    FText = Content();
    if (TElement* C = AsElement(Container))
        C->Flags.Exclude(efSpellChecked);
    NotifyParent(this, 0, 0);
}

// ---------------------------------------------------------------------------
// Module functions

bool IsInsideSvg(const TElement* E)
{
    // The search begins at the parent, so an outermost "svg" does not count as inside itself. Text
    // in a "foreignobject" within an "svg" answers false.
    for (const THtNode* P = E ? E->Parent() : nullptr; P; P = P->Parent()) {
        if (P->Tag().compare(u"svg", Qt::CaseInsensitive) == 0)
            return true;
        if (P->Tag().compare(u"foreignobject", Qt::CaseInsensitive) == 0)
            return false;
    }
    return false;
}

bool UsesAutoDirection(const TElement* Node)
{
    if (!Node)
        return false;
    if (const TElementStyle* S = Node->Style(); S && S->UnicodeBidi() == ubPlainText)
        return true;
    // The style test above looks at Node alone, while the attribute is searched upwards, stopping
    // before the document element.
    for (const TElement* E = Node; E && E != E->Document; E = E->Parent())
        if (E->GetAttribute(QStringLiteral("dir")).trimmed().toLower() == u"auto")
            return true;
    return false;
}

void AddSpaceKernGap(THtLineBlock* Block)
{
    const auto* T = dynamic_cast<const TTextElement*>(Block ? Block->E : nullptr);
    if (!T || T->KernGaps().empty() || T->RunSlots().empty())
        return;
    const std::vector<TTextRunSlot>& Runs = T->RunSlots();
    const int Count = int(Runs.size());
    int Lo = 0;
    int Hi = Count;
    // Binary search for the first run that does not start before the block; it needs the runs
    // ordered by Start.
    while (Lo < Hi) {
        const int Mid = (Lo + Hi) / 2;
        if (Runs[std::size_t(Mid)].Start < Block->Start)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    // Several runs can share one start, so they are tried in turn until a space run is found.
    // KernGaps is indexed like the runs. The gap is added to the current width, so a second call
    // on the same block would add it again.
    for (int i = Lo; i < Count && Runs[std::size_t(i)].Start == Runs[std::size_t(Lo)].Start; ++i)
        if (Runs[std::size_t(i)].Flags.Has(trfSpace)) {
            if (std::size_t(i) < T->KernGaps().size())
                Block->LogicalWidth += T->KernGaps()[std::size_t(i)];
            return;
        }
}
