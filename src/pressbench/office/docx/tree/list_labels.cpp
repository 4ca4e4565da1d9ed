/*
 * Turns the number of a numbered DOCX paragraph into an HTML span and adjusts the paragraph's CSS
 * to suit it. WideLabelSpan and HeadingNumberSpan both start from PrepareLabel, which gathers
 * style, text and indents in a TLabelContext; when they answer an empty string, the paragraph set
 * is unchanged. Widths come from FontListTextWidth, which tries the listed families in turn
 * through CachedTextWidth. The font cache behind it is shared by all callers and used under the
 * lock from ListLabelWidthLock, until ReleaseMeasuringFonts empties it. Style lengths are in
 * points and measured widths in pixels, so comparisons convert by 96/72.
 */
#include "pressbench/office/docx/tree/list_labels.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/label_measure.h"
#include "pressbench/office/base/list_numbering.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/docx_parse_style.h"
#include "pressbench/office/docx/tree/docx_nodes.h"
#include "pressbench/office/docx/tree/tab_stops.h"
#include "pressbench/office/word/word_line_height.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The properties a label takes over from the parsed styles. PrepareLabel, InlineLabelSpan and
// LabelFillsLine all copy through this list, so a property added here reaches all three.
const QStringView LabelFontProperties[] = {u"font-family",    u"font-size", u"font-weight",    u"font-style",
                                           u"text-transform", u"color",     u"text-decoration"};

// An on/off element without a value counts as on; just the three spellings of off turn it off.
bool IsOn(const THtXMLNode* E)
{
    const QString V = E->GetAttribute(u"w:val");
    return V != u"0" && V != u"false" && V != u"off";
}

// Narrower than NumberText, which also writes lstUpperLatin. A level with a format outside this
// list gets no span from PrepareLabel.
bool IsNumberedFormat(int Format)
{
    return Format == lstDecimal || Format == lstLowerAlpha || Format == lstUpperAlpha || Format == lstLowerRoman
           || Format == lstUpperRoman;
}

// An empty value counts as not set, so First wins wherever it says anything.
QString ValueOf(const TCSSStyleSet& First, const TCSSStyleSet& Second, QStringView Name)
{
    const QString V = First.GetValue(Name);
    return V.isEmpty() ? Second.GetValue(Name) : V;
}

// Absent gives 0; present but unreadable fails.
bool LengthOr0(const QString& Text, double& Pt)
{
    Pt = 0;
    return Text.isEmpty() || LabelLengthPt(Text, Pt);
}

// The chain's "w:pPr" and "w:rPr", most basic style first.
TCSSStyleSet ChainStyle(const std::vector<THtXMLNode*>& Chain, TDOCXDocument* Doc, bool RunsAsRuns)
{
    TCSSStyleSet S;
    // The chain starts at the paragraph's own style and goes on to its bases. Walking it backwards
    // parses the more specific style last, so its values replace inherited ones.
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
        TDOCXNode::ParseStyle((*It)->NodebyName(u"w:pPr"), S, true, Doc);
        TDOCXNode::ParseStyle((*It)->NodebyName(u"w:rPr"), S, !RunsAsRuns, Doc);
    }
    return S;
}

// Filled step by step by PrepareLabel and complete only when that returns true. MarginLeft and
// TextIndent are in points.
struct TLabelContext
{
    std::vector<THtXMLNode*> Chain;
    TCSSStyleSet ChainSet;
    TCSSStyleSet LabelStyle;
    TDOCXLabelText Text;
    double MarginLeft = 0;
    double TextIndent = 0;
};

// The conditions every label span shares; fills Context when they hold.
bool PrepareLabel(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level, const TCSSStyleSet& ParaSet, TLabelContext& C)
{
    // The range test must come first, because Level indexes the arrays of Num from here on.
    if (Level < 0 || Level > 8 || !IsNumberedFormat(Num->Format[Level]))
        return false;
    const QString& Jc = Num->Justification[Level];
    if (!Jc.isEmpty() && Jc != u"left" && Jc != u"start")
        return false;
    const QString& Suffix = Num->Suffix[Level];
    if (!Suffix.isEmpty() && Suffix != u"tab" && Suffix != u"space" && Suffix != u"nothing")
        return false;
    C.Text = LevelLabelText(*Num, Level);
    if (!C.Text.Ok)
        return false;
    TDOCXDocument* Doc = Paragraph->Document();
    C.Chain = DocxStyleChain(Doc, Paragraph->StyleNode());
    C.ChainSet = ChainStyle(C.Chain, Doc, false);
    if (ParaSet.GetValue(u"direction") == u"rtl" || C.ChainSet.GetValue(u"direction") == u"rtl")
        return false;
    // The label starts at margin plus indent. A margin of 36pt with an indent of -18pt starts at
    // 18pt and passes; 10pt with -18pt would start left of the edge and is refused, as is a length
    // that can't be read.
    if (!LengthOr0(ValueOf(ParaSet, C.ChainSet, u"margin-left"), C.MarginLeft)
        || !LengthOr0(ValueOf(ParaSet, C.ChainSet, u"text-indent"), C.TextIndent) || C.MarginLeft + C.TextIndent < 0)
        return false;
    // The label's look is built in rising priority: style chain or document default first, then
    // the paragraph mark's run properties, then the level's own. Changing this order changes which
    // one wins.
    for (QStringView Name : LabelFontProperties) {
        QString V = C.ChainSet.GetValue(Name);
        if (V.isEmpty() && Doc)
            V = Doc->DefaultParaStyle.GetValue(Name);
        if (!V.isEmpty())
            C.LabelStyle.SetValue(Name.toString(), V);
    }
    if (const THtXMLNode* Mark = Paragraph->NodebyName(u"w:pPr/w:rPr")) {
        TDOCXNode::ParseStyle(Mark, C.LabelStyle, false, Doc);
        ApplyEmbossShadow(Mark, C.LabelStyle);
    }
    if (const THtXMLNode* LevelRun = Num->RunProps[Level]) {
        TDOCXNode::ParseStyle(LevelRun, C.LabelStyle, false, Doc);
        ApplyEmbossShadow(LevelRun, C.LabelStyle);
    }
    if (C.LabelStyle.GetValue(u"display") == u"none")
        return false;
    // A missing size is accepted, since SizeOr10 supplies one later, but a size that is unreadable
    // or not positive refuses the label.
    const QString Size = C.LabelStyle.GetValue(u"font-size");
    double SizePt = 0;
    if (!Size.isEmpty() && (!LabelLengthPt(Size, SizePt) || SizePt <= 0))
        return false;
    return !IsSymbolFontName(FirstFontFamily(C.LabelStyle.GetValue(u"font-family")));
}

QString MeasureFamilies(const TCSSStyleSet& S)
{
    QString F = S.GetValue(u"font-family");
    // Brings the list into the form FontListTextWidth splits: single quotes go, and an escaped
    // semicolon becomes a comma, so the names on both sides of it are tried separately.
    F.remove(u'\'');
    F.replace(QStringLiteral("\\3b "), QStringLiteral(","));
    return F.isEmpty() ? QStringLiteral("Times New Roman") : F;
}

double SizeOr10(const TCSSStyleSet& S)
{
    double Pt = 10;
    const QString Size = S.GetValue(u"font-size");
    // An unreadable size gives 0 rather than the default of 10, and CachedTextWidth answers 0 for
    // it, so callers see the text as not measurable.
    if (!Size.isEmpty() && !LabelLengthPt(Size, Pt))
        Pt = 0;
    return Pt;
}

QString TabCss(double Twips)
{
    // There are 1440 twips and 96 pixels to the inch, hence 15 twips per pixel: 720 twips give
    // 48px.
    return FloatToStrDec(2, Twips / 15.0) + QStringLiteral("px");
}

// Writes the label's tab into the paragraph set; answers the suffix.
QString LabelTab(TDOCXPNode* Paragraph, const std::vector<const THtXMLNode*>& Sources, const TLabelContext& C,
                 TCSSStyleSet& ParaSet)
{
    TDOCXLabelTabs Tabs;
    // Sources run from the weakest to the strongest and may hold nulls for places without tabs, so
    // CollectLabelTabs has to accept null.
    for (const THtXMLNode* T : Sources)
        CollectLabelTabs(T, Tabs);
    // With a hanging indent the text after the label begins at the left margin, so a stop is put
    // there. A margin of 36pt gives 36 * 20 = 720 twips, written as 48px.
    if (C.TextIndent < 0)
        SetLabelTabStop(Tabs, QStringLiteral("left"), int(std::lround(C.MarginLeft * 20)));
    QString Stops;
    for (size_t i = 0; i < Tabs.Positions.size(); ++i)
        Stops += Tabs.Kinds[i] + u' ' + TabCss(Tabs.Positions[i]) + u' ';
    // Keeps the tab-stops value from being empty when nothing defines a stop.
    if (Stops.isEmpty())
        Stops = QStringLiteral("left 0px ");
    int D = 720;
    TDOCXDocument* Doc = Paragraph->Document();
    if (const THtXMLNode* Default =
            Doc && Doc->SettingsPart ? Doc->SettingsPart->NodebyName(u"w:defaultTabStop") : nullptr)
        D = HtStrToIntDef(Default->GetAttribute(u"w:val"), 720);
    // A missing, unreadable or non-positive setting falls back to 720 twips, so the interval stays
    // above zero.
    if (D < 1)
        D = 720;
    // The tab settings belong to the paragraph while the tab character goes into the label span.
    // The caller must append the returned suffix, or these settings have no tab to act on.
    ParaSet.SetValue(QStringLiteral("tab-stops"), Stops);
    ParaSet.SetValue(QStringLiteral("tab-origin"), QStringLiteral("0px"));
    ParaSet.SetValue(QStringLiteral("tab-wrap"), QStringLiteral("0px"));
    ParaSet.SetValue(QStringLiteral("tab-interval"), TabCss(D));
    return QStringLiteral("&#9;");
}

std::vector<const THtXMLNode*> ChainTabs(const TLabelContext& C)
{
    std::vector<const THtXMLNode*> Tabs;
    // Base styles come first to match the priority order LabelTab expects. Styles without tabs
    // leave a null in the list.
    for (auto It = C.Chain.rbegin(); It != C.Chain.rend(); ++It)
        Tabs.push_back((*It)->NodebyName(u"w:pPr/w:tabs"));
    return Tabs;
}

const THtXMLNode* LevelTabs(TDOCXNumbering* Num, int Level)
{
    const THtXMLNode* P = Num->ParaProps[Level];
    return P ? P->NodebyName(u"w:tabs") : nullptr;
}

// A span around Html whose text-style declarations become a shared class.
QString StyledLabelSpan(TDOCXDocument* Doc, TCSSStyleSet& Style, const QString& Html)
{
    QString Class;
    // This must run before AsString: it takes Style by reference, and the style attribute is built
    // from what it leaves there.
    Doc->StyleIndexer.IndexTextStyle(Style, Class);
    TFastString Out;
    Out.Add(QStringView(u"<span"));
    if (!Class.isEmpty())
        DocxAttr(Out, u"class", Class);
    const QString Css = Style.AsString();
    if (!Css.isEmpty())
        DocxAttr(Out, u"style", Css);
    Out.AddChar(u'>').Add(Html).Add(QStringView(u"</span>"));
    return Out.AsString();
}

QString LabelSpan(TDOCXPNode* Paragraph, TLabelContext& C, const QString& Suffix)
{
    QString Text;
    // Only the label text is escaped. The suffix is added afterwards because it can be the entity
    // for a tab, whose ampersand would otherwise be escaped too.
    EscapeHTMLEntities(C.Text.Full, 0, Text);
    return StyledLabelSpan(Paragraph->Document(), C.LabelStyle, Text + Suffix);
}

QString SpaceSuffix(const QString& Suffix, bool& Handled)
{
    // Handled tells an empty suffix that was asked for ("nothing") from one that still needs a
    // tab, which is the case for "tab" and for no value.
    Handled = Suffix == u"space" || Suffix == u"nothing";
    return Suffix == u"space" ? QStringLiteral(" ") : QString();
}

bool LeftAligned(const QString& Align, bool AllowStart)
{
    return Align.isEmpty() || Align == u"left" || Align == u"justify" || (AllowStart && Align == u"start");
}

bool IsInvisible(char16_t C)
{
    // Covers spaces, control characters, the soft hyphen and zero-width or direction marks.
    // LabelFillsLine ignores a label made of nothing else.
    return C <= 0x20 || (C >= 0x7F && C <= 0xA0) || C == 0xAD || C == 0x61C || C == 0x180E
           || (C >= 0x200B && C <= 0x200F) || (C >= 0x2028 && C <= 0x202F) || (C >= 0x2060 && C <= 0x206F)
           || C == 0xFEFF;
}

// The measuring cache: eight fonts kept selected in their own DCs.
struct TMeasuringFont
{
    // Family and style of the font, in the form CachedTextWidth builds. It is also set for a
    // family that could not be opened; DC is then null.
    QString Key;
    HDC DC;
    HFONT Font;
    HGDIOBJ Previous;
};

// Slots fill from the front up to Used. Once all eight are taken, NextVictim goes round them and
// names the next one to replace.
struct TMeasuringCache
{
    TMeasuringFont Entries[8];
    int Used = 0;
    int NextVictim = 0;
};

TMeasuringCache& Cache()
{
    static TMeasuringCache C;
    return C;
}

void ReleaseEntry(TMeasuringFont& E)
{
    if (E.DC) {
        // GDI does not free a font that is still selected into a DC, so the old object goes back
        // first, then the DC is deleted and the font last.
        SelectObject(E.DC, E.Previous);
        DeleteDC(E.DC);
    }
    if (E.Font)
        DeleteObject(E.Font);
    E = TMeasuringFont();
}

// A DC with a 1000-unit font of the family selected; no DC when the family
// is not installed.
void OpenEntry(TMeasuringFont& E, const QString& Family, bool Bold, bool Italic)
{
    E.DC = CreateCompatibleDC(HDC());
    E.Font = CreateFontIndirectW(MeasuringLogFont(Family, Bold, Italic));
    if (E.DC && E.Font)
        E.Previous = SelectObject(E.DC, E.Font);
    QString Face;
    // GDI quietly substitutes another font for a missing family, so creation alone proves nothing.
    // Comparing the face really selected exposes the substitute, and the entry is emptied so that
    // it measures 0.
    if (!E.DC || !E.Font || GetTextFaceW(E.DC, LF_FACESIZE, Face) <= 0
        || Face.compare(Family, Qt::CaseInsensitive) != 0)
        ReleaseEntry(E);
}

double EntryWidth(const TMeasuringFont& E, const QString& Text, double Size)
{
    SIZE Extent;
    if (!E.DC || !GetTextExtentPoint32W(E.DC, Text, Extent))
        return 0;
    // The font is 1000 units high, so the extent scales to any size. An extent of 500 at 12 points
    // gives 12 * 0.5 * 96 / 72 = 8 pixels.
    return Size * (Extent.cx / 1000.0) * 96 / 72;
}

}  // namespace

bool LabelLengthPt(const QString& Text, double& Pt)
{
    QString T = Text.trimmed();
    const bool Negative = T.startsWith(u'-');
    if (Negative)
        T.remove(0, 1);
    // A zero length with a unit, such as "0pt" or "0.0px", is answered here without the parser.
    // The sign has been taken off before, so "-0pt" gives 0 as well.
    if (T.size() > 2 && (T.endsWith(QStringLiteral("pt")) || T.endsWith(QStringLiteral("px")))
        && std::all_of(T.cbegin(), T.cend() - 2, [](QChar C) { return C == u'0' || C == u'.'; })) {
        Pt = 0;
        return true;
    }
    if (!ParseCssPtLength(T, Pt))
        return false;
    if (Negative)
        Pt = -Pt;
    return true;
}

QString NumberText(int Format, int Value)
{
    if (Format == lstDecimal)
        return QString::number(Value);
    // Letters and Roman numerals have no form for zero or less, and the range test relies on the
    // order of the format constants. Decimal has already returned, so it can show 0.
    if (Value <= 0 || Format < lstLowerAlpha || Format > lstUpperRoman)
        return QString();
    if (Format == lstLowerRoman)
        return IntToRoman(Value).toLower();
    if (Format == lstUpperRoman)
        return IntToRoman(Value);
    // After z the letter is repeated instead of carried: 27 gives letter index 0 and a repeat of
    // 2, so "aa", and 28 gives "bb".
    const int Letter = (Value - 1) % 26;
    const int Repeat = (Value - 1) / 26 + 1;
    const bool Upper = Format == lstUpperAlpha || Format == lstUpperLatin;
    return QString(Repeat, QChar(char16_t((Upper ? u'A' : u'a') + Letter)));
}

// Expands a level's pattern in two ways: Full is the text to show, while Partial fills in just the
// level's own number. Pattern "%1.%2." at level 1 with counters 3 and 4 gives Full "3.4." and
// Partial "%1.4." plus two spaces. Ok stays false unless the pattern names the level itself.
TDOCXLabelText LevelLabelText(const TDOCXNumbering& Numbering, int Level)
{
    TDOCXLabelText R;
    if (!TDOCXNumbering::ValidLevel(Level))
        return R;
    const QString& Text = Numbering.LabelText[Level];
    bool OwnSeen = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text.at(i);
        if (C == u'%' && i + 1 < Text.size() && Text.at(i + 1) >= u'1' && Text.at(i + 1) <= u'9') {
            const int K = Text.at(i + 1).unicode() - u'1';
            // A pattern may refer to its own level and those above it. A reference to a deeper
            // level makes the whole label fail.
            if (K > Level)
                return TDOCXLabelText();
            int Format = Numbering.Format[K];
            // Legal numbering shows letters and Roman numerals as decimals, also for the numbers
            // of outer levels inside this label.
            if (Numbering.Legal[Level] && Format >= lstLowerAlpha && Format <= lstUpperRoman)
                Format = lstDecimal;
            // A level whose counter is still below its start shows the start value: start 3 and
            // counter 0 print 3.
            const QString T = NumberText(Format, std::max(Numbering.Start[K], Numbering.Counter[K]));
            if (T.isEmpty())
                return TDOCXLabelText();
            R.Full += T;
            if (K == Level && !OwnSeen) {
                R.Partial += T;
                OwnSeen = true;
            } else {
                R.Partial += Text.mid(i, 2);
            }
            R.Ok = R.Ok || K == Level;
            // Steps over the digit; the loop itself steps over the percent sign.
            ++i;
            continue;
        }
        R.Full += C;
        R.Partial += C;
    }
    // These two spaces count in the width that WideLabelSpan compares with the space available.
    R.Partial += QStringLiteral("  ");
    return R;
}

// Answers a span only when the label is too wide for the room before the text. The checks all come
// before the first write to ParaSet, so after an empty answer the caller can go on with the
// unchanged set.
QString WideLabelSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level, TCSSStyleSet& ParaSet)
{
    TLabelContext C;
    if (!PrepareLabel(Paragraph, Num, Level, ParaSet, C))
        return QString();
    if (const THtXMLNode* Bidi = Paragraph->NodebyName(u"w:pPr/w:bidi"); Bidi && IsOn(Bidi))
        return QString();
    // Here a right-to-left setting in any style of the chain refuses the label, even where a more
    // specific style turns it off. HeadingNumberSpan heeds just the nearest setting.
    for (const THtXMLNode* Style : C.Chain)
        if (const THtXMLNode* Bidi = Style->NodebyName(u"w:pPr/w:bidi"); Bidi && IsOn(Bidi))
            return QString();
    if (!LeftAligned(ValueOf(ParaSet, C.ChainSet, u"text-align"), false))
        return QString();
    QString Measured = C.Text.Partial;
    // Measuring sees plain characters and not CSS, so the uppercase transform has to be applied by
    // hand.
    if (C.LabelStyle.GetValue(u"text-transform") == u"uppercase")
        Measured = Measured.toUpper();
    const double Size = SizeOr10(C.LabelStyle);
    const double W = FontListTextWidth(MeasureFamilies(C.LabelStyle),
                                       C.LabelStyle.GetValue(u"font-weight").compare(u"bold", Qt::CaseInsensitive) == 0,
                                       C.LabelStyle.GetValue(u"font-style") == u"italic", Measured, Size);
    // With a margin of 36pt, an indent of -18pt and a 12pt font, the limit is 24 + 20 + 12 = 56
    // pixels, and a label up to that width is declined. A width of 0 means no listed font could be
    // measured, which declines too.
    if (W <= 0 || W <= (C.MarginLeft + C.TextIndent) * 96 / 72 + 20 + Size * 0.75 * 96 / 72)
        return QString();
    bool Handled = false;
    QString Suffix = SpaceSuffix(Num->Suffix[Level], Handled);
    if (!Handled) {
        std::vector<const THtXMLNode*> Sources = ChainTabs(C);
        Sources.push_back(LevelTabs(Num, Level));
        Sources.push_back(Paragraph->NodebyName(u"w:pPr/w:tabs"));
        Suffix = LabelTab(Paragraph, Sources, C, ParaSet);
    }
    // The number is now part of the text, so the list marker must be switched off or it would show
    // twice.
    ParaSet.SetValue(QStringLiteral("list-style-type"), QStringLiteral("none"));
    return LabelSpan(Paragraph, C, Suffix);
}

// Works like WideLabelSpan but without the width test, so a label that passes PrepareLabel and is
// not right-to-left gets its span whatever its size.
QString HeadingNumberSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level, TCSSStyleSet& ParaSet)
{
    TLabelContext C;
    if (!PrepareLabel(Paragraph, Num, Level, ParaSet, C))
        return QString();
    const THtXMLNode* Bidi = Paragraph->NodebyName(u"w:pPr/w:bidi");
    // The paragraph's own setting comes first, then the closest style that has one; the search
    // stops there even if that setting is off.
    for (size_t i = 0; i < C.Chain.size() && !Bidi; ++i)
        Bidi = C.Chain[i]->NodebyName(u"w:pPr/w:bidi");
    if (Bidi && IsOn(Bidi))
        return QString();
    bool Handled = false;
    QString Suffix = SpaceSuffix(Num->Suffix[Level], Handled);
    if (!Handled) {
        if (LeftAligned(ValueOf(ParaSet, C.ChainSet, u"text-align"), true)) {
            std::vector<const THtXMLNode*> Sources = ChainTabs(C);
            // A paragraph with numbering of its own ranks the level's tabs above those of its
            // styles. Without it they rank below, so the styles can override them. The paragraph's
            // direct tabs come last in both cases.
            if (Paragraph->NodebyName(u"w:pPr/w:numPr"))
                Sources.push_back(LevelTabs(Num, Level));
            else
                Sources.insert(Sources.begin(), LevelTabs(Num, Level));
            Sources.push_back(Paragraph->NodebyName(u"w:pPr/w:tabs"));
            Suffix = LabelTab(Paragraph, Sources, C, ParaSet);
        } else {
            // In centred or right-aligned text a plain space follows the number, and no tab
            // settings are written.
            Suffix = QStringLiteral(" ");
        }
    }
    return LabelSpan(Paragraph, C, Suffix);
}

// The first place that states a direction decides, even when it says off: paragraph, numbering
// level, style chain, then document defaults.
bool LabelIsBidi(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level)
{
    if (const THtXMLNode* B = Paragraph->NodebyName(u"w:pPr/w:bidi"))
        return IsOn(B);
    if (Level >= 0 && Level <= 8 && Num->ParaProps[Level])
        if (const THtXMLNode* B = Num->ParaProps[Level]->NodebyName(u"w:bidi"))
            return IsOn(B);
    TDOCXDocument* Doc = Paragraph->Document();
    // A paragraph that names no style is looked up under the default paragraph style.
    THtXMLNode* First = Paragraph->StyleId().isEmpty() ? DocxDefaultParagraphStyle(Doc) : Paragraph->StyleNode();
    for (const THtXMLNode* Style : DocxStyleChain(Doc, First))
        if (const THtXMLNode* B = Style->NodebyName(u"w:pPr/w:bidi"))
            return IsOn(B);
    if (const THtXMLNode* B =
            Doc && Doc->StylesPart ? Doc->StylesPart->NodebyName(u"w:docDefaults/w:pPrDefault/w:pPr/w:bidi") : nullptr)
        return IsOn(B);
    return false;
}

// Answers points, taking the first size found in the level's run properties, the paragraph set,
// the style chain and the document default. A missing, unreadable or non-positive result becomes
// 10.
double LabelFontSize(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level, const TCSSStyleSet& ParaSet)
{
    TDOCXDocument* Doc = Paragraph->Document();
    QString Size;
    if (Level >= 0 && Level <= 8 && Num->RunProps[Level]) {
        TCSSStyleSet S;
        TDOCXNode::ParseStyle(Num->RunProps[Level], S, false, Doc);
        Size = S.GetValue(u"font-size");
    }
    if (Size.isEmpty())
        Size = ParaSet.GetValue(u"font-size");
    if (Size.isEmpty()) {
        const std::vector<THtXMLNode*> Chain = DocxStyleChain(Doc, Paragraph->StyleNode());
        TCSSStyleSet S;
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
            TDOCXNode::ParseStyle((*It)->NodebyName(u"w:rPr"), S, false, Doc);
        Size = S.GetValue(u"font-size");
    }
    if (Size.isEmpty() && Doc)
        Size = Doc->DefaultParaStyle.GetValue(u"font-size");
    double Pt = 0;
    return LabelLengthPt(Size, Pt) && Pt > 0 ? Pt : 10;
}

double TableCellMargin(TDOCXTableNode* Table, const QString& Side)
{
    const THtXMLNode* M = FindTableProperty(Table, QStringLiteral("w:tblPr/w:tblCellMar/w:") + Side);
    // Widths of type dxa are in twips: 108 gives 108 * 96 / 1440 = 7.2 pixels. Other types fall
    // through to the document's default margins, and then to 1 pixel.
    if (M && M->GetAttribute(u"w:type") == u"dxa")
        return FastStrToFloat(M->GetAttribute(u"w:w")) * 96 / 1440;
    double Px = 0;
    if (CssDeclPx(DefaultTableCellMarginsCss(Table->Document()), QStringLiteral("padding-") + Side, Px) && Px >= 0)
        return Px;
    return 1;
}

// Finds the nearest enclosing cell and answers its width in points, less the side margins. WidthPt
// is meaningful only when the result is true.
bool CellContentWidth(TDOCXPNode* Paragraph, double& WidthPt)
{
    for (THtNode* N = Paragraph->Parent(); N; N = N->Parent()) {
        // A text box has a width of its own, so a cell outside it says nothing about the room for
        // this paragraph.
        if (N->Tag() == u"w:txbxContent")
            return false;
        if (N->Tag() != u"w:tc")
            continue;
        TCSSStyleSet S;
        TDOCXNode::ParseStyle(static_cast<THtXMLNode*>(N)->NodebyName(u"w:tcPr"), S, false, Paragraph->Document());
        if (!LabelLengthPt(S.GetValue(u"width"), WidthPt) || WidthPt <= 0)
            return false;
        // Starts two levels up, past the row, and climbs until a table node turns up. Without one
        // the cell's full width stands.
        THtNode* Up = N->Parent() ? N->Parent()->Parent() : nullptr;
        while (Up && !dynamic_cast<TDOCXTableNode*>(Up))
            Up = Up->Parent();
        // The margins are in pixels and the width in points: two margins of 7.2 pixels take off
        // 10.8 points.
        if (auto* Table = dynamic_cast<TDOCXTableNode*>(Up))
            WidthPt -=
                (TableCellMargin(Table, QStringLiteral("left")) + TableCellMargin(Table, QStringLiteral("right"))) * 72
                / 96;
        return true;
    }
    return false;
}

void RtlLabelAdjust(TDOCXPNode* Paragraph, TDOCXNumbering* Num, int Level, TCSSStyleSet& ParaSet)
{
    if (ParaSet.GetValue(u"direction") != u"rtl")
        return;
    const bool B = LabelIsBidi(Paragraph, Num, Level);
    // The indents and the size must be read before the writes below, which replace margin-left and
    // text-indent in the same set.
    double ML = 0;
    double TI = 0;
    if (!LabelLengthPt(ParaSet.GetValue(u"margin-left"), ML))
        ML = 0;
    if (!LabelLengthPt(ParaSet.GetValue(u"text-indent"), TI))
        TI = 0;
    const double C = std::max(ML + TI, 0.0);
    double CW = 0;
    // Asks for room for the label's offset, 15 points and a little over half the font size. An
    // offset of 18pt with a 10pt font needs 18 + 15 + 6 = 39 points, so a cell of 30 is narrow.
    const bool Narrow =
        CellContentWidth(Paragraph, CW) && CW < C + 15 + LabelFontSize(Paragraph, Num, Level, ParaSet) * 0.6;
    ParaSet.SetValue(QStringLiteral("direction"), QString());
    ParaSet.SetValue(QStringLiteral("margin-left"), QStringLiteral("0pt"));
    ParaSet.SetValue(QStringLiteral("margin-right"), QStringLiteral("0pt"));
    ParaSet.SetValue(QStringLiteral("padding-right"), QString());
    const QString Align = ParaSet.GetValue(u"text-align");
    if (Narrow) {
        ParaSet.SetValue(QStringLiteral("text-indent"), QStringLiteral("0pt"));
        ParaSet.SetValue(QStringLiteral("text-align"), QStringLiteral("left"));
    } else if (Align != u"center" && Align != u"right") {
        // The label's offset moves from the margin into the indent: a margin of 36pt with an
        // indent of -18pt becomes margin 0 and indent 18pt. The direction returns only if the
        // document really sets it for this label.
        ParaSet.SetValue(QStringLiteral("text-indent"), FloatToStrDec(1, C) + QStringLiteral("pt"));
        if (B) {
            ParaSet.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
            ParaSet.SetValue(QStringLiteral("text-align"), QString());
        }
    } else {
        ParaSet.SetValue(QStringLiteral("text-indent"), QStringLiteral("0pt"));
        if (B)
            ParaSet.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
        // Right alignment is turned into left, whether or not the direction was put back; centred
        // text keeps its alignment.
        if (Align == u"right")
            ParaSet.SetValue(QStringLiteral("text-align"), QStringLiteral("left"));
    }
}

// Wraps a finished label in the fonts of the paragraph mark and the level, the level's being
// parsed last. Label goes in as HTML without escaping, and comes back unchanged if there is
// nothing to style.
QString InlineLabelSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, const QString& Label)
{
    TDOCXDocument* Doc = Paragraph->Document();
    if (Label.isEmpty() || !Doc || !TDOCXNumbering::ValidLevel(Level))
        return Label;
    TCSSStyleSet Parsed;
    TDOCXNode::ParseStyle(Paragraph->NodebyName(u"w:pPr/w:rPr"), Parsed, false, Doc);
    TDOCXNode::ParseStyle(Numbering->RunProps[Level], Parsed, false, Doc);
    TCSSStyleSet Style;
    for (QStringView Name : LabelFontProperties) {
        const QString V = Parsed.GetValue(Name);
        if (!V.isEmpty())
            Style.SetValue(Name.toString(), V);
    }
    return Style.Count() == 0 ? Label : StyledLabelSpan(Doc, Style, Label);
}

bool LabelFillsLine(TDOCXPNode* Paragraph, const QString& Label, const TCSSStyleSet& ParaSet)
{
    bool Visible = false;
    for (QChar Ch : Label) {
        // The label is measured as plain characters, so one holding a tag or an entity can't be
        // judged here.
        if (Ch == u'<' || Ch == u'&')
            return false;
        Visible = Visible || !IsInvisible(Ch.unicode());
    }
    double CW = 0;
    if (!Visible || !CellContentWidth(Paragraph, CW))
        return false;
    TDOCXDocument* Doc = Paragraph->Document();
    const TCSSStyleSet Chain = ChainStyle(DocxStyleChain(Doc, Paragraph->StyleNode()), Doc, true);
    // Paragraph set, style chain, then document default, the same order for fonts and for indents.
    auto Lookup = [&](QStringView Name) {
        QString V = ValueOf(ParaSet, Chain, Name);
        return V.isEmpty() && Doc ? Doc->DefaultParaStyle.GetValue(Name) : V;
    };
    TCSSStyleSet Style;
    for (QStringView Name : LabelFontProperties)
        Style.SetValue(Name.toString(), Lookup(Name));
    const double Size = SizeOr10(Style);
    if (Size <= 0 || IsSymbolFontName(FirstFontFamily(Style.GetValue(u"font-family"))))
        return false;
    QString Families = MeasureFamilies(Style);
    const QString Text = Style.GetValue(u"text-transform") == u"uppercase" ? Label.toUpper() : Label;
    QString Trimmed = Text;
    while (Trimmed.endsWith(u' '))
        Trimmed.chop(1);
    const bool Bold = Style.GetValue(u"font-weight").compare(u"bold", Qt::CaseInsensitive) == 0;
    const bool Italic = Style.GetValue(u"font-style") == u"italic";
    // W1 includes an added space after the label and W2 drops trailing spaces. If no listed font
    // can be measured, Segoe UI stands in, and W2 then uses it too so that both widths match.
    double W1 = FontListTextWidth(Families, Bold, Italic, Text + u' ', Size);
    if (W1 <= 0) {
        Families = QStringLiteral("Segoe UI");
        W1 = FontListTextWidth(Families, Bold, Italic, Text + u' ', Size);
    }
    const double W2 = FontListTextWidth(Families, Bold, Italic, Trimmed, Size);
    if (W1 <= 0 || W2 <= 0)
        return false;
    auto Pt = [&](QStringView Name) {
        double V = 0;
        return LabelLengthPt(Lookup(Name), V) ? V : 0.0;
    };
    // The comparison below knows only the cell's width and the indent, so a margin or padding of
    // 0.05 points or more ends the test.
    if (std::fabs(Pt(u"margin-left")) >= 0.05 || std::fabs(Pt(u"margin-right")) >= 0.05
        || std::fabs(Pt(u"padding-left")) + std::fabs(Pt(u"padding-right")) >= 0.05)
        return false;
    // True when nothing fits beside the label. With no indent, W1 = 32px (24pt) and W2 = 28px
    // (21pt), a 20pt cell gives 21 < 24.5, so the label fills the line; a 30pt cell does not. A
    // label wider than the cell counts with its own width.
    return std::max(W2 * 72 / 96, CW) - Pt(u"text-indent") < W1 * 72 / 96 + 0.5;
}

// Answers pixels for the first listed family that can be measured, or 0 if none can. An unclosed
// quote ends the search with 0.
double FontListTextWidth(const QString& Families, bool Bold, bool Italic, const QString& Text, double Size)
{
    qsizetype i = 0;
    const qsizetype N = Families.size();
    while (i < N) {
        while (i < N && Families.at(i) == u' ')
            ++i;
        if (i >= N)
            break;
        QString Family;
        const QChar Quote = Families.at(i);
        if (Quote == u'"' || Quote == u'\'') {
            // A quoted name may contain commas, so the closing quote is found first and the
            // separator searched after it.
            const qsizetype Close = Families.indexOf(Quote, i + 1);
            if (Close < 0)
                return 0;
            Family = Families.mid(i + 1, Close - i - 1);
            const qsizetype Comma = Families.indexOf(u',', Close);
            i = Comma < 0 ? N : Comma + 1;
        } else {
            const qsizetype Comma = Families.indexOf(u',', i);
            Family = Families.mid(i, Comma < 0 ? -1 : Comma - i).trimmed();
            i = Comma < 0 ? N : Comma + 1;
        }
        if (const double W = CachedTextWidth(Family, Bold, Italic, Text, Size); W != 0)
            return W;
    }
    return 0;
}

double CachedTextWidth(const QString& Family, bool Bold, bool Italic, const QString& Text, double Size)
{
    if (Family.isEmpty() || Text.isEmpty() || Size <= 0)
        return 0;
    std::mutex* Lock = ListLabelWidthLock();
    // Without a lock the shared cache must not be touched, so the text is measured directly.
    if (!Lock)
        return GdiTextWidth(Family, Bold, Italic, Text, Size);
    const std::lock_guard<std::mutex> Guard(*Lock);
    TMeasuringCache& C = Cache();
    // Bold Arial gives "arial|10". The size is left out because entries are measured at 1000 units
    // and scaled, so one entry serves all sizes.
    const QString Key = Family.toLower() + u'|' + (Bold ? u'1' : u'0') + (Italic ? u'1' : u'0');
    TMeasuringFont* Entry = nullptr;
    for (int i = 0; i < C.Used && !Entry; ++i)
        if (C.Entries[i].Key == Key)
            Entry = &C.Entries[i];
    if (!Entry) {
        if (C.Used == 8) {
            Entry = &C.Entries[C.NextVictim];
            ReleaseEntry(*Entry);
            C.NextVictim = (C.NextVictim + 1) % 8;
        } else {
            Entry = &C.Entries[C.Used++];
        }
        OpenEntry(*Entry, Family, Bold, Italic);
        // The key is set after OpenEntry, which clears the entry when the family is missing.
        // Keeping the key there remembers the failure, so the next call gets 0 without creating
        // the font again.
        Entry->Key = Key;
    }
    // Measured while the guard is still held, because another thread could otherwise release this
    // DC.
    return EntryWidth(*Entry, Text, Size);
}

// Frees the cached DCs and fonts under the lock, if there is one. Resetting both counters leaves
// the cache usable: the next measurement fills it again from the first slot.
void ReleaseMeasuringFonts()
{
    std::unique_lock<std::mutex> Guard;
    if (std::mutex* Lock = ListLabelWidthLock())
        Guard = std::unique_lock<std::mutex>(*Lock);
    TMeasuringCache& C = Cache();
    for (TMeasuringFont& E : C.Entries)
        ReleaseEntry(E);
    C.Used = 0;
    C.NextVictim = 0;
}
