/*
 * Turns Office Math markup into inline HTML made of nested span, sub and sup elements, with
 * fractions and matrices written on one line. MathToHTML prepares the base style and hands each
 * top element to TMathWriter::Element, which calls itself through small helpers until it reaches
 * the runs of text. The writer carries state along the way: the class of the last character
 * written, which decides the spacing before the next one, and the first font size found, which
 * goes back to the caller. MathCharClass supplies the classes, and MathParagraphAlign separately
 * judges whether a paragraph consists of display equations.
 */
#include "pressbench/office/slides/pptx/office_math.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both ends belong to the range.
struct TRange
{
    char32_t From, To;
};

bool InRanges(char32_t Ch, std::initializer_list<TRange> Ranges)
{
    return std::any_of(Ranges.begin(), Ranges.end(), [Ch](const TRange& R) { return Ch >= R.From && Ch <= R.To; });
}

// Tells whether a character breaks up a term, which decides on brackets in a fraction. In ASCII
// everything but letters, digits and the point counts, even a space, so "2x" and "3.5" are single
// terms and "x+1" is not.
bool IsMathOperatorChar(char32_t Ch)
{
    if (Ch < 0x80)
        return !((Ch >= u'a' && Ch <= u'z') || (Ch >= u'A' && Ch <= u'Z') || (Ch >= u'0' && Ch <= u'9') || Ch == u'.');
    return InRanges(
        Ch,
        {{0xA0, 0xA0}, {0xB1, 0xB1}, {0xD7, 0xD7}, {0xF7, 0xF7}, {0x2000, 0x206F}, {0x2190, 0x22FF}, {0x2A00, 0x2AFF}});
}

// The default stands in for a missing element as well as a missing m:val. An attribute that is
// present but empty is returned as it is, so a delimiter can be switched off that way: RunSpan
// writes nothing for empty text.
QString MathVal(const THtXMLNode* E, QStringView Path, const QString& Default)
{
    const THtXMLNode* N = E ? E->NodebyName(Path) : nullptr;
    return N && N->HasAttribute(u"m:val"_s) ? N->GetAttribute(u"m:val"_s) : Default;
}

// An element without a value means on, a missing element means off. With a value, only 0, off and
// false in any letter case mean off.
bool MathFlag(const THtXMLNode* E, QStringView Path)
{
    const THtXMLNode* N = E ? E->NodebyName(Path) : nullptr;
    if (!N)
        return false;
    if (!N->HasAttribute(u"m:val"_s))
        return true;
    const QString V = N->GetAttribute(u"m:val"_s).toLower();
    return V != u"0"_s && V != u"off"_s && V != u"false"_s;
}

QString MathRunText(const THtXMLNode* E)
{
    QString Text;
    for (int i = 0; i < E->Count(); ++i)
        if (E->Nodes(i)->Tag() == u"m:t"_s)
            Text += E->Nodes(i)->TextContent();
    // U+2061 to U+2064 are invisible operators such as function application and invisible times.
    // Left in, they would count as operator characters and take part in the spacing.
    Text.removeIf([](QChar C) { return C.unicode() >= 0x2061 && C.unicode() <= 0x2064; });
    return Text;
}

// Matches the property elements by their ending, as in m:fPr or a:rPr. They hold settings and must
// not be written as content.
bool IsPropertyTag(const QString& Tag)
{
    return Tag.size() >= 3 && Tag.endsWith(u"Pr"_s);
}

// Tells whether a numerator or denominator can stand beside a slash without brackets. It must have
// exactly one child that is content; two runs side by side, an empty argument or a nested fraction
// all count as not simple.
bool IsSimpleMathArg(const THtXMLNode* N)
{
    if (!N)
        return false;
    const THtXMLNode* Only = nullptr;
    for (int i = 0; i < N->Count(); ++i)
        if (const THtXMLNode* C = N->Nodes(i); !C->Tag().isEmpty() && !IsPropertyTag(C->Tag())) {
            if (Only)
                return false;
            Only = C;
        }
    if (!Only)
        return false;
    const QString& Tag = Only->Tag();
    // Delimiters and roots already show where they begin and end, whatever they hold.
    if (Tag == u"m:d"_s || Tag == u"m:rad"_s)
        return true;
    // Scripts, accents and bars are as simple as their base: x² needs no brackets, while a base of
    // several terms does.
    if (Tag == u"m:sSup"_s || Tag == u"m:sSub"_s || Tag == u"m:sSubSup"_s || Tag == u"m:acc"_s || Tag == u"m:bar"_s)
        return IsSimpleMathArg(Only->NodebyName(u"m:e"_s));
    if (Tag == u"m:r"_s) {
        const QString Text = MathRunText(Only);
        // Surrogate halves lie outside the operator ranges, so letters beyond the basic plane pass
        // as plain ones.
        return !Text.isEmpty()
               && std::none_of(Text.begin(), Text.end(), [](QChar C) { return IsMathOperatorChar(C.unicode()); });
    }
    return false;
}

// Maps a free-standing accent to the combining mark that joins the letter before it, for example ^
// to U+0302. Text of any other length than one unit, and characters not in the table, come back
// unchanged.
QString AccentCombiningChar(const QString& Ch)
{
    if (Ch.size() != 1)
        return Ch;
    static const std::pair<char16_t, char16_t> Map[] = {
        {u'^', 0x302},  {0x2C6, 0x302},   {u'`', 0x300},    {u'~', 0x303},   {0x2DC, 0x303},
        {0xA8, 0x308},  {0xAF, 0x304},    {0xB4, 0x301},    {0x2C7, 0x30C},  {0x2D8, 0x306},
        {0x2D9, 0x307}, {0x2190, 0x20D6}, {0x2192, 0x20D7}, {0x2194, 0x20E1}};
    for (const auto& [From, To] : Map)
        if (Ch[0].unicode() == From)
            return QString(QChar(To));
    return Ch;
}

bool IsLatinLetter(char32_t C)
{
    // The multiplication sign U+00D7 and the division sign U+00F7 sit among the accented letters
    // and are taken out.
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= 0xC0 && C <= 0x24F && C != 0xD7 && C != 0xF7);
}

// Walks one formula. Context is the style each run starts from, and it has to be filled before the
// first call of Element.
class TMathWriter
{
public:
    TMathWriter(TMSOShape& AShape, QString& AFontSize) : Shape(AShape), FontSize(AFontSize) {}

    TMSOShape& Shape;
    TCSSStyleSet Context;
    // Refers to the caller's string, which StyleCSS fills, so that string must outlive the writer.
    QString& FontSize;
    // Class of the last character that SpacedText wrote, in the codes of MathCharClass plus 7 for
    // a sign. Zero means a fresh start, before which no space is added.
    int PrevClass = 0;

    QString Element(const THtXMLNode* E, const QString& Tag, double Scale);

private:
    // A null element yields empty text, so callers may pass on the result of a failed lookup.
    QString Children(const THtXMLNode* E, const QString& Tag, double Scale)
    {
        QString Html;
        for (int i = 0; E && i < E->Count(); ++i)
            Html += Element(E->Nodes(i), Tag, Scale);
        return Html;
    }
    QString Child(const THtXMLNode* E, QStringView Name, const QString& Tag, double Scale)
    {
        return Children(E->NodebyName(Name), Tag, Scale);
    }
    QString Script(const THtXMLNode* E, QStringView Name, const QString& Kind, const QString& Tag, double Scale)
    {
        // The sizes go from 1 to 0.7 and then to 0.55, where they stay however deep the nesting
        // gets. Inside a script the tag in force is kept, so an exponent of an exponent is not put
        // into a second sup but shows by its smaller font.
        return Children(E->NodebyName(Name), Tag == u"span"_s ? Kind : Tag, Scale > 0.99 ? 0.7 : std::min(0.55, Scale));
    }
    QString Lines(const THtXMLNode* E, QStringView LineTag, const QString& Tag, double Scale)
    {
        QStringList Parts;
        for (int i = 0; i < E->Count(); ++i)
            if (E->Nodes(i)->Tag() == LineTag) {
                // Each line starts afresh; otherwise a leading sign or relation would be spaced
                // against the end of the line above.
                PrevClass = 0;
                Parts << Children(E->Nodes(i), Tag, Scale);
            }
        return Parts.join(u"<br>"_s);
    }
    QString StyleCSS(const THtXMLNode* RPr, const QString& Text, bool Styled, bool Normal, double Scale,
                     bool& IsCambria);
    QString SpacedText(const QString& Text, int Class, bool IsCambria);
    QString RunSpan(const QString& Text, const THtXMLNode* RPr, const QString& Tag, int Class, bool Normal, bool Styled,
                    double Scale);
    QString StyledSpan(const QString& Content, const THtXMLNode* RPr, const QString& Extra, double Scale);
    QString RuleCSS(const THtXMLNode* RPr, double Scale);
};

// Builds the style of one span: a copy of Context, the run's own properties over it, then the
// rules for mathematics. IsCambria is an output, and SpacedText depends on it for the choice of
// space characters.
QString TMathWriter::StyleCSS(const THtXMLNode* RPr, const QString& Text, bool Styled, bool Normal, double Scale,
                              bool& IsCambria)
{
    TCSSStyleSet S;
    S.Assign(Context);
    Shape.RunPropsToCSS(S, RPr);
    // The entry "tag" is not a CSS property and must not reach the style attribute.
    if (int At = 0; S.Find(u"tag"_s, At))
        S.Delete(At);
    // The quotes go first, so that a quoted family name compares equal to the plain one.
    QString F = S.GetValue(u"font-family"_s).remove(u'\'').remove(u'"').trimmed();
    if (F.compare(u"Cambria Math"_s, Qt::CaseInsensitive) == 0
        || (!Normal && (!RPr || !RPr->NodebyName(u"a:latin"_s)))) {
        S.SetValue(u"font-family"_s, u"'Cambria'"_s);
        F = u"Cambria"_s;
    }
    IsCambria = F.compare(u"Cambria"_s, Qt::CaseInsensitive) == 0;
    bool Special = false, Letter = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t C = Text[i].unicode();
        // Characters from U+2100 to U+214F and those written as surrogate pairs are set upright
        // and in normal weight whatever the run asks for, as many of them carry their slant or
        // weight in their own shape.
        Special = Special || QChar::isSurrogate(C) || (C >= 0x2100 && C <= 0x214F);
        Letter = Letter || IsLatinLetter(C) || (C >= 0x391 && C <= 0x3C9);
    }
    if (Special) {
        S.SetValue(u"font-style"_s, u"normal"_s);
        // Mathematics without a Latin or Greek letter, such as digits and operators, is set
        // upright, as is text marked Styled. Variables keep the slant of their run, and normal
        // text that is not Styled is left alone.
        S.SetValue(u"font-weight"_s, u"normal"_s);
    } else if (Styled || (!Normal && !Letter))
        S.SetValue(u"font-style"_s, u"normal"_s);
    // Scaling needs a known size: 20px at 0.7 becomes 14px, while a style without a size stays
    // without one.
    if (const double Px = S.GetPixels(u"font-size"_s); Scale < 0.99 && Px > 0)
        S.SetValue(u"font-size"_s, Dec2(Px * Scale) + u"px"_s);
    // The first call that finds a size stores it, after any scaling, and later calls leave it
    // alone.
    if (FontSize.isEmpty())
        FontSize = S.GetValue(u"font-size"_s);
    return S.AsString();
}

// Puts spaces between characters by the classes of neighbours. In "x=-1" the = follows an ordinary
// character and gets U+2005 before it, the minus after a relation becomes a sign with U+2005
// before it, and the 1 follows the sign directly.
QString TMathWriter::SpacedText(const QString& Text, int Class, bool IsCambria)
{
    QString Out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        QString Unit(Text[i]);
        char32_t Ch = Text[i].unicode();
        // A surrogate pair is moved as one unit, so no space can split it. 0x10000 merely marks
        // such a character, which then counts as ordinary unless the caller has fixed the class.
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            Unit += Text[++i];
            Ch = 0x10000;
        }
        int G = Class >= 0 ? Class : (Ch >= 0x10000 ? 1 : MathCharClass(Ch));
        // An operator is binary only after an ordinary character or a closing one. Elsewhere, as
        // at the start or after an opening bracket, it is a sign, and class 7 keeps the operand
        // close to it.
        if (G == 2 && PrevClass != 1 && PrevClass != 5)
            G = 7;
        char16_t Space = 0;
        // Where either neighbour is white space, or nothing has been written yet, no further space
        // is added.
        if (G != 0 && PrevClass != 0) {
            if (G == 1 || G == 4 || G == 7)
                Space = PrevClass == 3 ? 0x2005 : PrevClass == 2 ? 0x205F : PrevClass == 6 ? 0x2009 : 0;
            else if (G == 2)
                Space = 0x205F;
            else if (G == 3 && (PrevClass == 1 || PrevClass == 5))
                Space = 0x2005;
        }
        // Other fonts get a plain space in place of the special widths.
        if (Space)
            Out += IsCambria ? QChar(Space) : QChar(u' ');
        Out += Unit;
        PrevClass = G;
    }
    return Out;
}

QString TMathWriter::RunSpan(const QString& Text, const THtXMLNode* RPr, const QString& Tag, int Class, bool Normal,
                             bool Styled, double Scale)
{
    if (Text.isEmpty())
        return {};
    bool IsCambria = false;
    const QString Css = StyleCSS(RPr, Text, Styled, Normal, Scale, IsCambria);
    // Small text is written without added spaces and leaves PrevClass untouched. After the
    // exponent in x²+1 the plus therefore still sees the x and is spaced as a binary operator.
    // StyleCSS has to run before this line, since it sets IsCambria.
    const QString Content = Scale < 0.99 ? Text : SpacedText(Text, Class, IsCambria);
    QString Escaped;
    EscapeHTMLEntities(Content, -1, Escaped);
    return u'<' + Tag + u" style=\""_s + Css + u"\">"_s + Escaped + u"</"_s + Tag + u'>';
}

// Content is finished markup and is not escaped again. Empty content gives no span, so no stray
// line or box is drawn around nothing.
QString TMathWriter::StyledSpan(const QString& Content, const THtXMLNode* RPr, const QString& Extra, double Scale)
{
    if (Content.isEmpty())
        return {};
    bool IsCambria = false;
    return u"<span style=\""_s + StyleCSS(RPr, QString(), true, false, Scale, IsCambria) + Extra + u"\">"_s + Content
           + u"</span>"_s;
}

QString TMathWriter::RuleCSS(const THtXMLNode* RPr, double Scale)
{
    TCSSStyleSet S;
    S.Assign(Context);
    Shape.RunPropsToCSS(S, RPr);
    QString Color = S.GetValue(u"color"_s);
    if (Color.isEmpty())
        Color = u"#000000"_s;
    // The line is a sixteenth of the font size thick but at least one pixel: 32px gives 2, while
    // 12px would give 0.75 and is raised to 1.
    return FloatToStrDec(1, std::max(S.GetPixels(u"font-size"_s) * Scale / 16, 1.0)) + u"px solid "_s + Color;
}

// Writes one element and what lies under it. Tag is the HTML element for the runs, span at the top
// and sub or sup within scripts, and Scale is their size against the base font.
QString TMathWriter::Element(const THtXMLNode* E, const QString& Tag, double Scale)
{
    const QString& Name = E->Tag();
    if (Name.isEmpty() || IsPropertyTag(Name))
        return {};
    // Signs that the markup only implies, such as brackets, slashes and roots, take their
    // formatting from the control properties of the first property child that has them. The
    // pointer stays null if there are none.
    const THtXMLNode* CtrlRPr = nullptr;
    for (int i = 0; i < E->Count() && !CtrlRPr; ++i)
        if (IsPropertyTag(E->Nodes(i)->Tag()))
            CtrlRPr = E->Nodes(i)->NodebyName(u"m:ctrlPr/a:rPr"_s);
    // Op writes such an implied sign upright and with a class fixed by its role; a class of -1 has
    // each character judged by itself.
    auto Op = [&](const QString& Text, int Class) { return RunSpan(Text, CtrlRPr, Tag, Class, false, true, Scale); };
    auto Kid = [&](QStringView N) { return Child(E, N, Tag, Scale); };
    auto Scr = [&](QStringView N, const QString& Kind) { return Script(E, N, Kind, Tag, Scale); };
    if (Name == u"m:r"_s) {
        const THtXMLNode* RPr = E->NodebyName(u"m:rPr"_s);
        const QString Sty = MathVal(RPr, u"m:sty", QString());
        // The plain and bold styles are upright, so both pass as Styled. m:nor marks ordinary text
        // inside the formula, which keeps its own font.
        return RunSpan(MathRunText(E), E->NodebyName(u"a:rPr"_s), Tag, -1, MathFlag(RPr, u"m:nor"),
                       Sty == u"p"_s || Sty == u"b"_s, Scale);
    }
    if (Name == u"m:sSup"_s)
        return Kid(u"m:e") + Scr(u"m:sup", u"sup"_s);
    if (Name == u"m:sSub"_s)
        return Kid(u"m:e") + Scr(u"m:sub", u"sub"_s);
    if (Name == u"m:sSubSup"_s)
        return Kid(u"m:e") + Scr(u"m:sub", u"sub"_s) + Scr(u"m:sup", u"sup"_s);
    if (Name == u"m:sPre"_s)
        return Scr(u"m:sub", u"sub"_s) + Scr(u"m:sup", u"sup"_s) + Kid(u"m:e");
    if (Name == u"m:f"_s) {
        const QString Type = MathVal(E, u"m:fPr/m:type", u"bar"_s);
        // A fraction without a bar, as used for binomials, must not show a slash, so its parts are
        // merely set apart by a space.
        if (Type == u"noBar"_s)
            return Kid(u"m:num") + Op(u" "_s, 0) + Kid(u"m:den");
        auto Part = [&](QStringView N) {
            // On a single line the grouping would be lost without brackets: x+1 over 2 becomes
            // (x+1)/2, while 1 over 2 stays 1/2.
            return IsSimpleMathArg(E->NodebyName(N)) ? Kid(N) : Op(u"("_s, 4) + Kid(N) + Op(u")"_s, 5);
        };
        QString Html = Part(u"m:num");
        // The slash has the class of an ordinary character, which keeps it close to both parts.
        Html += Op(Type == u"skw"_s ? QString(QChar(0x2044)) : u"/"_s, 1);
        return Html + Part(u"m:den");
    }
    if (Name == u"m:d"_s) {
        // The classes follow from the position, not from the character, so a bar used as a
        // delimiter still opens on the left and closes on the right. With two arguments and the
        // default characters, a and b give (a|b).
        QString Html = Op(MathVal(E, u"m:dPr/m:begChr", u"("_s), 4);
        bool FirstE = true;
        for (int i = 0; i < E->Count(); ++i)
            if (E->Nodes(i)->Tag() == u"m:e"_s) {
                if (!FirstE)
                    Html += Op(MathVal(E, u"m:dPr/m:sepChr", u"|"_s), 6);
                FirstE = false;
                Html += Children(E->Nodes(i), Tag, Scale);
            }
        return Html + Op(MathVal(E, u"m:dPr/m:endChr", u")"_s), 5);
    }
    if (Name == u"m:rad"_s) {
        QString Html;
        if (!MathFlag(E, u"m:radPr/m:degHide"))
            Html = Scr(u"m:deg", u"sup"_s);
        Html += Op(QString(QChar(0x221A)), 1);
        // The top border of the span forms the roof of the root over the radicand.
        return Html + StyledSpan(Kid(u"m:e"), CtrlRPr, u"border-top:"_s + RuleCSS(CtrlRPr, Scale) + u';', Scale);
    }
    if (Name == u"m:nary"_s) {
        QString Html = Op(MathVal(E, u"m:naryPr/m:chr", QString(QChar(0x222B))), 1);
        if (!MathFlag(E, u"m:naryPr/m:subHide"))
            Html += Scr(u"m:sub", u"sub"_s);
        if (!MathFlag(E, u"m:naryPr/m:supHide"))
            Html += Scr(u"m:sup", u"sup"_s);
        // The thin space has class 0, so no automatic space follows it, and a minus at the start
        // of the body is taken as a sign.
        return Html + Op(QString(QChar(0x2009)), 0) + Kid(u"m:e");
    }
    if (Name == u"m:func"_s)
        return Kid(u"m:fName") + Op(QString(QChar(0x2009)), 0) + Kid(u"m:e");
    if (Name == u"m:limLow"_s)
        return Kid(u"m:e") + Scr(u"m:lim", u"sub"_s);
    if (Name == u"m:limUpp"_s)
        return Kid(u"m:e") + Scr(u"m:lim", u"sup"_s);
    // A combining mark joins the character before it and so must come after the base. Class 5 lets
    // an operator after the accented letter still count as binary.
    if (Name == u"m:acc"_s)
        return Kid(u"m:e") + Op(AccentCombiningChar(MathVal(E, u"m:accPr/m:chr", QString(QChar(0x302)))), 5);
    if (Name == u"m:bar"_s) {
        const QString Side =
            MathVal(E, u"m:barPr/m:pos", u"bot"_s) == u"top"_s ? u"border-top:"_s : u"border-bottom:"_s;
        return StyledSpan(Kid(u"m:e"), CtrlRPr, Side + RuleCSS(CtrlRPr, Scale) + u';', Scale);
    }
    if (Name == u"m:borderBox"_s) {
        // With all four sides hidden, the content is written bare.
        if (MathFlag(E, u"m:borderBoxPr/m:hideTop") && MathFlag(E, u"m:borderBoxPr/m:hideBot")
            && MathFlag(E, u"m:borderBoxPr/m:hideLeft") && MathFlag(E, u"m:borderBoxPr/m:hideRight"))
            return Kid(u"m:e");
        return StyledSpan(Kid(u"m:e"), CtrlRPr, u"border:"_s + RuleCSS(CtrlRPr, Scale) + u";padding:0 0.15em;"_s,
                          Scale);
    }
    if (Name == u"m:phant"_s)
        return !E->NodebyName(u"m:phantPr/m:show"_s) || MathFlag(E, u"m:phantPr/m:show") ? Kid(u"m:e") : QString();
    if (Name == u"m:oMathPara"_s)
        return Lines(E, u"m:oMath", Tag, Scale);
    if (Name == u"m:eqArr"_s)
        return Lines(E, u"m:e", Tag, Scale);
    // A matrix is written in one line, with commas between cells and semicolons between rows: two
    // rows of two give a, b; c, d.
    if (Name == u"m:m"_s) {
        QString Html;
        bool FirstRow = true;
        for (int i = 0; i < E->Count(); ++i) {
            const THtXMLNode* Row = E->Nodes(i);
            if (Row->Tag() != u"m:mr"_s)
                continue;
            if (!FirstRow)
                Html += Op(u"; "_s, -1);
            FirstRow = false;
            bool FirstCell = true;
            for (int j = 0; j < Row->Count(); ++j)
                if (Row->Nodes(j)->Tag() == u"m:e"_s) {
                    if (!FirstCell)
                        Html += Op(u", "_s, -1);
                    FirstCell = false;
                    Html += Children(Row->Nodes(j), Tag, Scale);
                }
        }
        return Html;
    }
    // An element not named above is transparent: its children are written as if they stood in its
    // place.
    return Children(E, Tag, Scale);
}

}  // namespace

// Sorts a character by its part in a formula: 0 white space, 1 ordinary, 2 binary operator, 3
// relation, 4 opening, 5 closing, 6 separator. SpacedText relies on these numbers, so a change
// here has to be made there too. Whatever matches no list is ordinary, the slash and the upright
// bar among them.
int MathCharClass(char32_t C)
{
    if (InRanges(C,
                 {{0x20, 0x20}, {0xA0, 0xA0}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}}))
        return 0;
    if (C == u'*' || C == u'+' || C == u'-'
        || InRanges(C, {{0xB1, 0xB1},
                        {0xB7, 0xB7},
                        {0xD7, 0xD7},
                        {0xF7, 0xF7},
                        {0x2212, 0x2219},
                        {0x2227, 0x222A},
                        {0x2293, 0x22A1},
                        {0x22BB, 0x22BD},
                        {0x22C4, 0x22C7},
                        {0x22CE, 0x22CF},
                        {0x2A2F, 0x2A2F}}))
        return 2;
    if (C == u':' || C == u'<' || C == u'=' || C == u'>'
        || InRanges(C, {{0x2190, 0x21FF},
                        {0x2208, 0x220D},
                        {0x221D, 0x221D},
                        {0x2223, 0x2226},
                        {0x2236, 0x2237},
                        {0x223C, 0x228B},
                        {0x228F, 0x2292},
                        {0x22A2, 0x22A5},
                        {0x22A8, 0x22AB},
                        {0x22B2, 0x22B5},
                        {0x22D0, 0x22D1},
                        {0x22D8, 0x22ED},
                        {0x27F0, 0x27FF},
                        {0x2A7D, 0x2AC6}}))
        return 3;
    if (C == u'(' || C == u'[' || C == u'{' || C == 0x2308 || C == 0x230A || C == 0x27E6 || C == 0x27E8 || C == 0x2983)
        return 4;
    // The point sits with the closing characters, after which an ordinary character gets no space,
    // so 3.14 stays together.
    if (C == u'!' || C == u')' || C == u'.' || C == u']' || C == u'}' || InRanges(C, {{0x2032, 0x2037}}) || C == 0x2309
        || C == 0x230B || C == 0x27E7 || C == 0x27E9 || C == 0x2984)
        return 5;
    if (C == u',' || C == u';')
        return 6;
    return 1;
}

void MathToHTML(TMSOShape& Shape, const THtXMLNode* Math, const THtXMLNode* Paragraph, const TCSSStyleSet* RunStyle,
                const TCSSStyleSet* Overrides, QString& FontSize, QString& Html)
{
    // Both outputs are emptied first. FontSize has to be, because StyleCSS fills it only while it
    // is empty.
    FontSize.clear();
    Html.clear();
    TMathWriter W(Shape, FontSize);
    // The base style is laid down in three layers, later ones winning: the run style, the
    // first-level defaults of the text body around the paragraph, and the overrides. Each may be
    // missing, but Math itself must not be null.
    if (RunStyle)
        W.Context.Assign(*RunStyle);
    if (const THtXMLNode* Body = Paragraph ? Paragraph->Parent() : nullptr)
        Shape.RunPropsToCSS(W.Context, Body->NodebyName(u"a:lstStyle/a:lvl1pPr/a:defRPr"_s));
    for (int i = 0; Overrides && i < Overrides->Count(); ++i)
        W.Context.SetValue(Overrides->Item(i).Name, Overrides->Item(i).Value);
    for (int i = 0; i < Math->Count(); ++i) {
        // Each top element begins without regard to the one before it, so no space is added at its
        // start.
        W.PrevClass = 0;
        Html += W.Element(Math->Nodes(i), u"span"_s, 1);
    }
}

// Gives an alignment only if the paragraph holds display equations and no other visible text.
// Empty means that the formula has no say in the alignment.
QString MathParagraphAlign(const THtXMLNode* Paragraph)
{
    QString Answer;
    const THtXMLNode* Jc = nullptr;
    bool SeenPara = false;
    for (int i = 0; i < Paragraph->Count(); ++i) {
        const THtXMLNode* C = Paragraph->Nodes(i);
        if (C->Tag() == u"a14:m"_s) {
            const THtXMLNode* Para = C->NodebyName(u"m:oMathPara"_s);
            // Mathematics without m:oMathPara is inline, and a single such piece rules out an
            // alignment for the whole paragraph.
            if (!Para)
                return {};
            Answer = u"center"_s;
            // With several equations, the first one decides, even if it has no alignment of its
            // own.
            if (!SeenPara)
                Jc = Para->NodebyName(u"m:oMathParaPr/m:jc"_s);
            SeenPara = true;
        } else if (C->Tag() == u"a:r"_s || C->Tag() == u"a:fld"_s) {
            const THtXMLNode* T = C->NodebyName(u"a:t"_s);
            // Runs of blanks around an equation do not count as text.
            if (T && !T->TextContent().trimmed().isEmpty())
                return {};
        }
    }
    if (Answer.isEmpty() || !Jc)
        return Answer;
    const QString V = Jc->GetAttribute(u"m:val"_s);
    // Values other than left and right, such as centerGroup, are taken as center.
    return V == u"left"_s ? V : V == u"right"_s ? V : u"center"_s;
}
