/*
 * Turns the text of a DrawingML shape into HTML with inline CSS. ParagraphToHTML layers paragraph
 * properties into a div, has RunToHTML write each text run or field, and puts a bullet in front
 * once the size of the runs is known. RunToHTML stacks run properties in one style set, where
 * later layers replace earlier ones, and reads a temporary "tag" entry by which RunPropsToCSS
 * passes on superscript or subscript. Autofit values of the shape scale font sizes and set the
 * line height on the way. The free functions turn tab stops, list numbers and symbol-font
 * characters into text or markup.
 */
#include "pressbench/office/shapes/text_bodies.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/base/list_numbering.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

QString FontFace(TMSOShape& Shape, const QString& Typeface)
{
    // Without a document there is no theme to look in, so the typeface is returned as written.
    const TOODocument* Doc = Shape.Document();
    return Doc ? Doc->ThemeFontFace(Typeface) : Typeface;
}

// The fontScale or lnSpcReduction of the shape's own a:normAutofit.
bool AutofitValue(TMSOShape& Shape, QStringView Name, int& Value)
{
    const THtXMLNode* Fit = Shape.OwnProperty(Shape.Prefix() + u"txBody/a:bodyPr/a:normAutofit"_s);
    // On false, Value stays untouched, so callers scale only when the attribute is really there.
    if (!Fit || !Fit->HasAttribute(Name))
        return false;
    Value = Fit->GetAttrI(Name);
    return true;
}

}  // namespace

QString TabStopsCSS(const THtXMLNode* TabLst)
{
    QString Text;
    bool PrevLeft = true;
    for (int i = 0; i < TabLst->Count(); ++i) {
        const THtXMLNode* Tab = TabLst->Nodes(i);
        const QString Algn = Tab->GetAttribute(u"algn"_s);
        // Whatever is not ctr, r or dec counts as left, a missing alignment included.
        const bool Left = Algn != u"ctr"_s && Algn != u"r"_s && Algn != u"dec"_s;
        // A left stop goes unnamed unless the stop before it had another alignment. Left is then
        // spelled out, so that the earlier keyword is not read as still applying.
        if (Algn == u"ctr"_s)
            Text += u"center "_s;
        else if (Algn == u"r"_s)
            Text += u"right "_s;
        else if (Algn == u"dec"_s)
            Text += u"decimal "_s;
        else if (!PrevLeft)
            Text += u"left "_s;
        // Positions are in EMU, 9525 to a pixel: 914400 gives 96px. The blank separates the stops
        // and also stays after the last one.
        Text += QString::number(RoundPixels(Tab->GetAttrI(u"pos"_s) / 9525.0)) + u"px "_s;
        PrevLeft = Left;
    }
    return Text;
}

// Forms the bare number from the start of the scheme name, then adds punctuation by what the name
// contains: "alphaUcParenR" with 2 gives "B)". Unknown schemes, letters with N below 1 and circles
// past 20 fall back to decimal digits. The black circles end at 10, so 11 to 20 of that scheme
// take the plain circles of the next branch.
QString AutoNumberText(const QString& Scheme, int N)
{
    QString Text;
    if ((Scheme.startsWith(u"alphaLc"_s) || Scheme.startsWith(u"alphaUc"_s)) && N > 0) {
        // Letters repeat instead of counting in base 26: 26 gives "z", 27 "aa" and 28 "bb".
        Text = QString((N - 1) / 26 + 1, QChar(u'a' + (N - 1) % 26));
        if (Scheme.startsWith(u"alphaUc"_s))
            Text = Text.toUpper();
    } else if (Scheme.startsWith(u"romanLc"_s))
        Text = IntToRoman(N).toLower();
    else if (Scheme.startsWith(u"romanUc"_s))
        Text = IntToRoman(N);
    else if (Scheme == u"circleNumWdBlackPlain"_s && N >= 1 && N <= 10)
        Text = QChar(char16_t(0x2775 + N));
    else if (Scheme.startsWith(u"circleNum"_s) && N >= 1 && N <= 20)
        Text = QChar(char16_t(0x245F + N));
    else
        Text = QString::number(N);
    if (Scheme.contains(u"ParenBoth"_s))
        return u'(' + Text + u')';
    if (Scheme.contains(u"ParenR"_s))
        return Text + u')';
    if (Scheme.contains(u"Period"_s))
        return Text + u'.';
    if (Scheme.contains(u"Minus"_s))
        return Text + u'-';
    return Text;
}

bool IsSymbolFont(const THtXMLNode* Font)
{
    if (!Font)
        return false;
    // Charset 2 is the Windows symbol character set. It decides before the name does, so a symbol
    // font outside the list below still counts.
    if (Font->GetAttribute(u"charset"_s) == u"2"_s)
        return true;
    const QString Face = Font->GetAttribute(u"typeface"_s).toLower();
    return Face == u"wingdings"_s || Face == u"wingdings 2"_s || Face == u"wingdings 3"_s || Face == u"webdings"_s
           || Face == u"symbol"_s;
}

bool IsPrivateUseF0(QChar Ch)
{
    return Ch.unicode() >= 0xF000 && Ch.unicode() <= 0xF0FF;
}

QString SymbolRunHTML(const QString& Text, const THtXMLNode* Sym)
{
    QString Face = Sym ? Sym->GetAttribute(u"typeface"_s) : QString();
    // The name ends up between single quotes inside a double-quoted style attribute, so neither
    // kind of quote may remain in it.
    Face.remove(u'\'').remove(u'"');
    Face = Face.trimmed();
    // A name starting with "+" is a theme reference, not a family. Such text, like that of
    // ordinary fonts, is only escaped.
    if (Face.isEmpty() || Face.startsWith(u'+') || !IsSymbolFont(Sym))
        return Escaped(Text);
    QString Html;
    for (qsizetype i = 0; i < Text.size();) {
        const bool Private = IsPrivateUseF0(Text[i]);
        qsizetype j = i;
        // Takes the longest stretch that lies wholly inside or wholly outside the private-use
        // range. Text[i] matches itself, so j moves at least one character and the outer loop
        // ends.
        while (j < Text.size() && IsPrivateUseF0(Text[j]) == Private)
            ++j;
        const QString Piece = Escaped(Text.mid(i, j - i));
        Html += Private ? u"<span style=\"font-family:'"_s + CssEscapeFontFamily(Face, false) + u"'\">"_s + Piece
                              + u"</span>"_s
                        : Piece;
        i = j;
    }
    return Html;
}

QString SymbolBulletToHTML(const QString& Text, const QString& Typeface, bool& NeedsSymbolFont)
{
    static const char16_t Common[] = {0x25A0, 0x25A1, 0x25AA, 0x25AB, 0x25AC, 0x25B2, 0x25BA, 0x25BC,
                                      0x25C4, 0x25CA, 0x25CB, 0x25CF, 0x25D8, 0x25D9, 0x25E6};
    const QString Face = Typeface.toLower();
    const bool Wingdings = Face == u"wingdings"_s;
    if (Wingdings)
        EnsureAdobeGlyphList();
    QString Html;
    for (const QChar Ch : Text) {
        quint32 C = Ch.unicode();
        // Private-use characters carry the font's own code in the low byte: 0xF0A7 becomes 0xA7.
        if (C >= 0xF000 && C <= 0xF0FF)
            C -= 0xF000;
        quint32 U = 0;
        // Wingdings 2, Wingdings 3 and Webdings are not mapped: U stays 0 and becomes a plain
        // bullet below. Faces other than these and Wingdings are read with the Symbol table.
        if (Wingdings)
            U = WingdingsMap().Decode(C);
        else if (Face != u"wingdings 2"_s && Face != u"wingdings 3"_s && Face != u"webdings"_s)
            U = quint32(SymbolCharToUnicode(int(C)));
        // Zero, control codes and private-use results have no usable glyph in a text font, so
        // U+2022 stands in.
        if (U < 0x20 || (U >= 0x7F && U <= 0x9F) || (U >= 0xF000 && U <= 0xF0FF))
            U = 0x2022;
        if (U > 0x2195 && std::find(std::begin(Common), std::end(Common), U) == std::end(Common))
            NeedsSymbolFont = true;
        Html += u"&#"_s + QString::number(U) + u';';
    }
    return Html;
}

void TMSOShape::RunPropsToCSS(TCSSStyleSet& Style, const THtXMLNode* R)
{
    // A missing element adds nothing, which lets callers pass the result of a lookup unchecked.
    if (!R)
        return;
    if (R->HasAttribute(u"sz"_s)) {
        // Size is in hundredths of a point and fontScale in thousandths of a percent: sz 1800 with
        // fontScale 62500 gives 18 * 0.625 = 11.25pt.
        double Size = R->GetAttrI(u"sz"_s) / 100.0;
        int Scale = 0;
        if (AutofitValue(*this, u"fontScale"_s, Scale))
            Size = Size * Scale / 100000;
        Style.SetValue(u"font-size"_s, Dec2(Size) + u"pt"_s);
    }
    if (R->GetAttrB(u"b"_s))
        Style.SetValue(u"font-weight"_s, u"bold"_s);
    if (R->GetAttrB(u"i"_s))
        Style.SetValue(u"font-style"_s, u"italic"_s);
    const QString U = R->GetAttribute(u"u"_s);
    if (R->GetAttrB(u"u"_s) || U == u"sng"_s || U == u"dbl"_s || U == u"words"_s || U == u"dash"_s || U == u"dotted"_s)
        Style.SetValue(u"text-decoration"_s, u"underline"_s);
    if (R->GetAttribute(u"strike"_s) == u"sngStrike"_s)
        Style.SetValue(u"text-decoration"_s, u"line-through"_s);
    if (R->HasAttribute(u"baseline"_s))
        if (const int Base = R->GetAttrI(u"baseline"_s); Base != 0) {
            // "tag" is not a CSS property but a note for RunToHTML, which takes it out and uses it
            // as the element name. The 0.7 factor works on the size already in Style, own or
            // inherited, so sz has to be handled before this: 20px becomes 14px.
            Style.SetValue(u"tag"_s, Base > 0 ? u"sup"_s : u"sub"_s);
            if (!Style.GetValue(u"font-size"_s).isEmpty())
                Style.SetValue(u"font-size"_s, Dec2(Style.GetPixels(u"font-size"_s) * 0.7) + u"px"_s);
        }
    for (int i = 0; i < R->Count(); ++i) {
        const THtXMLNode* C = R->Nodes(i);
        const QString& Tag = C->Tag();
        if (Tag == u"a:solidFill"_s)
            Style.SetValue(u"color"_s, SafeColor(C, QString(), false));
        else if (Tag == u"a:gradFill"_s) {
            // CSS color holds a single colour, so gradient text is reduced to one stop.
            if (const THtXMLNode* Stop = C->NodebyName(u"a:gsLst/a:gs"_s))
                Style.SetValue(u"color"_s, SafeColor(Stop, QString(), false));
        } else if (Tag == u"a:effectLst"_s) {
            if (const THtXMLNode* Shadow = C->NodebyName(u"a:outerShdw"_s))
                Style.SetValue(u"text-shadow"_s, ShadowCSS(Shadow));
        } else if (Tag == u"a:latin"_s)
            Style.SetValue(u"font-family"_s,
                           u'\'' + CssEscapeFontFamily(FontFace(*this, C->GetAttribute(u"typeface"_s)), false) + u'\'');
    }
}

void TMSOShape::ParagraphPropsToCSS(TCSSStyleSet& Style, const THtXMLNode* P)
{
    if (!P)
        return;
    const QString Algn = P->GetAttribute(u"algn"_s);
    if (Algn == u"ctr"_s)
        Style.SetValue(u"text-align"_s, u"center"_s);
    else if (Algn == u"r"_s)
        Style.SetValue(u"text-align"_s, u"right"_s);
    else if (Algn == u"l"_s)
        Style.SetValue(u"text-align"_s, u"left"_s);
    else if (Algn == u"just"_s || Algn == u"distr"_s)
        Style.SetValue(u"text-align"_s, u"justify"_s);
    if (P->GetAttribute(u"latinLnBrk"_s) == u"0"_s)
        Style.SetValue(u"word-break"_s, QString());
    else if (P->GetAttrB(u"latinLnBrk"_s))
        Style.SetValue(u"word-break"_s, u"break-all"_s);
    // "none" keeps lines unbroken. Other values write "normal" only when an earlier layer has set
    // white-space, since there is nothing to undo otherwise.
    if (P->HasAttribute(u"wrap"_s)) {
        if (P->GetAttribute(u"wrap"_s) == u"none"_s)
            Style.SetValue(u"white-space"_s, u"pre"_s);
        else if (!Style.GetValue(u"white-space"_s).isEmpty())
            Style.SetValue(u"white-space"_s, u"normal"_s);
    }
    if (const THtXMLNode* Tabs = P->NodebyName(u"a:tabLst"_s))
        if (const QString Stops = TabStopsCSS(Tabs); !Stops.isEmpty())
            Style.SetValue(u"tab-stops"_s, Stops);
    auto IntAt = [P](QStringView Path) {
        const THtXMLNode* N = P->NodebyName(Path);
        return N ? HtStrToIntDef(N->GetAttribute(u"val"_s), 0) : 0;
    };
    // A line height of 1.2 stands for single spacing, so spcPct 90000 gives 0.9 * 1.2 = 1.08.
    if (P->NodebyName(u"a:lnSpc/a:spcPct"_s))
        Style.SetValue(u"line-height"_s, Dec2(IntAt(u"a:lnSpc/a:spcPct"_s) * 1.2 / 100000));
    // Points come in hundredths and win over a percentage: spcPts 600 gives 6pt, spcPct 20000
    // gives 0.2em.
    if (P->NodebyName(u"a:spcBef/a:spcPts"_s))
        Style.SetValue(u"padding-top"_s, Dec2(IntAt(u"a:spcBef/a:spcPts"_s) / 100.0) + u"pt"_s);
    else if (P->NodebyName(u"a:spcBef/a:spcPct"_s))
        Style.SetValue(u"padding-top"_s, Dec2(IntAt(u"a:spcBef/a:spcPct"_s) / 100000.0) + u"em"_s);
    // A reduction of 20000 gives (1 - 0.2) * 1.2 = 0.96.
    int Reduction = 0;
    if (AutofitValue(*this, u"lnSpcReduction"_s, Reduction))
        Style.SetValue(u"line-height"_s, Dec2((1 - Reduction / 100000.0) * 1.2));
}

// Styles are layered from general to specific: Base, the first level of the body's list style,
// Overrides, then the run's own a:rPr. Changing this order changes which formatting wins.
void TMSOShape::RunToHTML(const THtXMLNode* Run, TOORelations* Relations, const TCSSStyleSet* Base,
                          const TCSSStyleSet* Overrides, QString& FontSize, QString& Html)
{
    TCSSStyleSet S;
    if (Base)
        S.Assign(*Base);
    // The run's parent is the paragraph and its grandparent the text body, which holds a:lstStyle.
    // A run without these ancestors skips the layer.
    if (const THtXMLNode* Body = Run->Parent() ? Run->Parent()->Parent() : nullptr)
        RunPropsToCSS(S, Body->NodebyName(u"a:lstStyle/a:lvl1pPr/a:defRPr"_s));
    if (Overrides)
        for (int i = 0; i < Overrides->Count(); ++i)
            S.SetValue(Overrides->Item(i).Name, Overrides->Item(i).Value);
    QString Tag, Href, Text;
    const THtXMLNode* Sym = nullptr;
    bool SymbolFlag = false;
    for (int i = 0; i < Run->Count(); ++i) {
        const THtXMLNode* C = Run->Nodes(i);
        if (C->Tag() == u"a:rPr"_s) {
            RunPropsToCSS(S, C);
            if (const THtXMLNode* Link = C->NodebyName(u"a:hlinkClick"_s)) {
                Tag = u"a"_s;
                const QString Target = Relations ? Relations->Target(Link->GetAttribute(u"r:id"_s)) : QString();
                // Links that would run script keep their text only.
                if (!Target.isEmpty() && !IsScriptURLScheme(Target)) {
                    QString Safe;
                    EscapeHTMLText(Target, -1, Safe);
                    Href = u" href=\""_s + Safe + u'"';
                }
            }
            Sym = C->NodebyName(u"a:sym"_s);
            SymbolFlag = Sym && Sym->GetAttribute(u"typeface"_s) == u"Symbol"_s;
        } else if (C->Tag() == u"a:t"_s)
            Text = C->Value();
    }
    // Breaks and end marks bring no text of their own, so a blank gives their element some
    // content. A field is handled after the loop, when Text already holds its stored a:t.
    if (Run->Tag() == u"a:endParaRPr"_s || Run->Tag() == u"a:br"_s)
        Text = u" "_s;
    else if (Run->Tag() == u"a:fld"_s)
        FieldValue(Run, Text);
    // The entry must leave the set before AsString, or it would be printed as a declaration in the
    // style attribute.
    const QString Sub = S.GetValue(u"tag"_s);
    if (int At = 0; S.Find(u"tag"_s, At))
        S.Delete(At);
    // A link keeps its "a" element, so sup or sub becomes the element only for runs without one.
    if (Tag.isEmpty())
        Tag = Sub.isEmpty() ? u"span"_s : Sub;
    QString Content;
    if (!(Sym && SymbolRunText(Sym, Text, Content))) {
        if (SymbolFlag && !Text.isEmpty())
            Content = u"&#"_s + QString::number(SymbolCharToUnicode(Text[0].unicode())) + u';';
        else
            Content = Escaped(Text);
    }
    Html = u'<' + Tag + Href + u" style=\""_s + S.AsString() + u"\">"_s + Content + u"</"_s + Tag + u'>';
    // Handed back so that ParagraphToHTML can give the bullet the size of the text.
    FontSize = S.GetValue(u"font-size"_s);
}

void TMSOShape::ParagraphToHTML(const THtXMLNode* Paragraph, TOORelations* Relations, int Number,
                                const TCSSStyleSet* RunStyle, QString& Html)
{
    TCSSStyleSet S;
    // Three layers, each replacing what it sets again: the document's default text style, the
    // inherited shape's list style, then the paragraph's own a:pPr.
    if (const TOODocument* Doc = Document(); Doc && Doc->MainPart)
        ParagraphPropsToCSS(S, Doc->MainPart->NodebyName(u"p:defaultTextStyle/a:lvl1pPr"_s));
    if (Inherited)
        ParagraphPropsToCSS(S, Inherited->OwnProperty(u"p:txBody/a:lstStyle/a:lvl1pPr"_s));
    const THtXMLNode* PPr = Paragraph->NodebyName(u"a:pPr"_s);
    ParagraphPropsToCSS(S, PPr);
    QString Bullet;
    bool HasBullet = false;
    // A bullet character takes precedence over automatic numbering.
    if (const THtXMLNode* Char = PPr ? PPr->NodebyName(u"a:buChar"_s) : nullptr) {
        Bullet = Char->GetAttribute(u"char"_s);
        HasBullet = true;
    } else if (PPr && PPr->NodebyName(u"a:buAutoNum"_s)) {
        Bullet = QString::number(Number) + u'.';
        HasBullet = true;
    }
    Html = u"<div style=\""_s + S.AsString() + u"\">"_s;
    QString Runs, FirstSize;
    for (int i = 0; i < Paragraph->Count(); ++i) {
        const THtXMLNode* C = Paragraph->Nodes(i);
        if (C->Tag() == u"a:r"_s || C->Tag() == u"a:fld"_s) {
            QString Size, RunHtml;
            // RunStyle goes in as Overrides, so it beats the list style but yields to the run's
            // own properties.
            RunToHTML(C, Relations, nullptr, RunStyle, Size, RunHtml);
            Runs += RunHtml;
            if (FirstSize.isEmpty())
                FirstSize = Size;
        } else if (C->Tag() == u"a:br"_s)
            Runs += u"<br>"_s;
    }
    // The bullet comes first in the markup but is built after the runs, because it takes the first
    // non-empty run size. HasBullet is set only when PPr exists, so PPr needs no test here.
    if (HasBullet) {
        TCSSStyleSet B;
        DefaultRunStyle(B);
        B.SetValue(u"font-size"_s, FirstSize.isEmpty() ? S.GetValue(u"font-size"_s) : FirstSize);
        if (const THtXMLNode* Font = PPr->NodebyName(u"a:buFont"_s); Font && Font->HasAttribute(u"typeface"_s))
            B.SetValue(u"font-family"_s, CssEscapeFontFamily(FontFace(*this, Font->GetAttribute(u"typeface"_s)), true));
        Html += u"<span style=\""_s + B.AsString() + u"\">"_s + Escaped(Bullet) + u"</span>"_s;
    }
    Html += Runs + u"</div>"_s;
}
