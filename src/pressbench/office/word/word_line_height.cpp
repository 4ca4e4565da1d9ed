/*
 * Computes Word-style line heights from font tables and writes them into an HTML tree as CSS
 * line-height. ApplyExtraLeading builds a TWordExtLeading from the document's default font and
 * size and the class CSS; Walk then carries family and size down the tree, reading classes and
 * inline styles with the CSS text helpers. Where an element has text of its own, ExtraHeight looks
 * the family up in a metrics cache that outlives the model, and the height goes onto the element
 * or onto spans around its text. The class CSS is parsed once, in the constructor, so classes must
 * be indexed before the call.
 */
#include "pressbench/office/word/word_line_height.h"

#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/fonts/installed_fonts.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/office/word/word_document.h"

#include <cmath>

namespace {

// Bit 7 of fsSelection in the OS/2 table, by which a font asks for its typographic metrics to be
// used for line spacing.
constexpr quint16 UseTypoMetrics = 0x80;

// Drops the priority mark so that "12pt !important" can be parsed as 12pt.
QString WithoutImportant(const QString& Value)
{
    QString V = Value;
    V.remove(QStringLiteral("!important"), Qt::CaseInsensitive);
    return V.trimmed();
}

// Whether the font's naming table gives Family as its family name.
bool NamesFamily(const TOTFNameTable& Names, const QString& Family)
{
    // Records and Strings run in parallel, so the loop stops at the shorter one. Name ID 1 is the
    // family and 16 the typographic family; a match on either is enough.
    for (std::size_t i = 0; i < Names.Records.size() && i < Names.Strings.size(); ++i) {
        const TOTFNameRec& R = Names.Records[i];
        if (R.nameID != 1 && R.nameID != 16)
            continue;
        const QByteArray& B = Names.Strings[i];
        QString Name;
        // Platforms 0 and 3 hold big-endian UTF-16, so bytes 00 41 give "A" and an odd last byte
        // is dropped. Other platforms are read as Latin-1, one byte per character.
        if (R.platformID == 3 || R.platformID == 0)
            for (qsizetype k = 0; k + 1 < B.size(); k += 2)
                Name += QChar(char16_t((quint8(B[k]) << 8) | quint8(B[k + 1])));
        else
            Name = QString::fromLatin1(B);
        if (Name.compare(Family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Scales font units to the point size and rounds to whole steps of 0.12pt, which is 1/600 inch.
// With 1854 units, an em of 2048 and 12pt this is 90.53 steps, so 91.
int RoundedUnits(double Units, int UnitsPerEm, double SizePt)
{
    return int(std::floor(Units / UnitsPerEm * SizePt / 0.12 + 0.5));
}

bool IsElement(const THtNode* Node)
{
    return !Node->Tag().isEmpty() && Node->Tag() != u"!";
}

// True when the text holds nothing but the character U+0002, white space and no-break spaces;
// empty text passes too.
bool IsFootnoteFill(QStringView Text)
{
    for (const QChar C : Text)
        if (!QStringView(u"\x0002\t\n\r \x00A0").contains(C))
            return false;
    return true;
}

}  // namespace

// Reads the metrics from raw font bytes. Empty data, a load error, a missing table, a font that is
// not TrueType or a different family name all give a result with Valid false, so callers must test
// Valid instead of expecting an exception.
TWordLeadFontMetrics ReadLeadFontMetrics(const QByteArray& FontData, const QString& Family, int FaceIndex)
{
    TWordLeadFontMetrics M;
    if (FontData.isEmpty())
        return M;
    TOTFFont Font;
    try {
        Font.LoadFromBytes(FontData, FaceIndex);
    } catch (...) {
        return M;
    }
    const auto* Names = dynamic_cast<const TOTFNameTable*>(Font.TableByTag(OTFTag("name")));
    const auto* Head = dynamic_cast<const TOTFFontHeaderTable*>(Font.TableByTag(OTFTag("head")));
    const auto* HHea = dynamic_cast<const TOTFHHeaderTable*>(Font.TableByTag(OTFTag("hhea")));
    const auto* OS2 = dynamic_cast<const TOTFOS2Table*>(Font.TableByTag(OTFTag("OS/2")));
    // The family check catches a substitute: if the bytes belong to another font than the one
    // asked for, its metrics must not be used under this name.
    if (!Font.IsTrueType() || !Names || !Head || !HHea || !OS2 || !NamesFamily(*Names, Family))
        return M;
    M.WinAscent = OS2->usWinAscent;
    M.WinDescent = OS2->usWinDescent;
    // The hhea descender is normally negative, so subtracting it adds its depth. Ascender 1854,
    // descender -434 and line gap 67 against Windows values 1854 and 434 leave 67; a negative
    // remainder becomes 0.
    M.ExtraLeading = std::max(0, int(HHea->ascender) - int(HHea->descender) + int(HHea->lineGap) - int(M.WinAscent)
                                     - int(M.WinDescent));
    M.UnitsPerEm = Head->unitsPerEm;
    if (OS2->fsSelection & UseTypoMetrics) {
        M.TypoAscender = OS2->sTypoAscender;
        M.TypoDescender = -int(OS2->sTypoDescender);
        M.TypoLineGap = OS2->sTypoLineGap;
    } else {
        M.TypoAscender = HHea->ascender;
        M.TypoDescender = -int(HHea->descender);
        M.TypoLineGap = HHea->lineGap;
    }
    M.Valid = M.UnitsPerEm > 0 && M.WinAscent + M.WinDescent > 0;
    return M;
}

// Failed reads are cached as well, so a family that can't be used is looked up just once. The
// metrics sit behind a unique_ptr in a map, so the returned reference stays good while other
// families are added.
const TWordLeadFontMetrics& GetLeadFontMetrics(TWordLeadFontCache& Cache, const QString& Family)
{
    const QString Key = Family.toLower();
    auto It = Cache.find(Key);
    if (It == Cache.end()) {
        int FaceIndex = 0;
        const QByteArray Data = THtFontManager::GetFont(Family, THtFontStyles(), FaceIndex);
        It = Cache.emplace(Key, std::make_unique<TWordLeadFontMetrics>(ReadLeadFontMetrics(Data, Family, FaceIndex)))
                 .first;
    }
    return *It->second;
}

// Each part is rounded before the sum. For the units 1854, 434 and 67 with an em of 2048 at 12pt
// the steps are 91, 21 and 3, together 115, which gives 13.8pt. Metrics without an em size give 0
// and avoid the division.
double WordLineHeightPt(const TWordLeadFontMetrics& M, double SizePt)
{
    if (M.UnitsPerEm <= 0)
        return 0;
    return 0.12
           * (RoundedUnits(M.WinAscent, M.UnitsPerEm, SizePt) + RoundedUnits(M.WinDescent, M.UnitsPerEm, SizePt)
              + RoundedUnits(M.ExtraLeading, M.UnitsPerEm, SizePt));
}

// Returns the value of the last declaration of Property, as later CSS overrides earlier:
// "line-height:12pt;line-height:14pt" gives "14pt". The result is empty when there is none.
QString CssDeclValue(const QString& Css, const QString& Property)
{
    QString Value;
    qsizetype From = 0;
    while ((From = Css.indexOf(Property, From, Qt::CaseSensitive)) >= 0) {
        const qsizetype At = From;
        From += Property.size();
        // The character before the name must be a separator, so a longer name that merely ends in
        // Property, such as "x-line-height", is passed over. The colon test below does the same
        // for names that merely begin with it.
        if (At > 0 && !QStringView(u"\t\n\r ;{").contains(Css[At - 1]))
            continue;
        qsizetype P = From;
        while (P < Css.size() && (Css[P] == u' ' || Css[P] == u'\t'))
            ++P;
        if (P >= Css.size() || Css[P] != u':')
            continue;
        qsizetype End = P + 1;
        while (End < Css.size() && Css[End] != u';' && Css[End] != u'}')
            ++End;
        Value = Css.mid(P + 1, End - P - 1).trimmed();
    }
    return Value;
}

QString FirstFontFamily(const QString& Value)
{
    const QString V = WithoutImportant(Value);
    if (V.startsWith(u'"') || V.startsWith(u'\'')) {
        // An unclosed quote gives -1 and an empty pair gives 1, and both yield no family. Inside
        // quotes a comma belongs to the name.
        const qsizetype Close = V.indexOf(V[0], 1);
        return Close <= 1 ? QString() : V.mid(1, Close - 1);
    }
    return V.section(u',', 0, 0).trimmed();
}

// Converts a pt or px length to points, so "16px" gives 12. Signs, exponents, inner spaces and
// other units are refused, and Points is left as it was on failure.
bool ParseCssPtLength(const QString& Value, double& Points)
{
    const QString V = WithoutImportant(Value).toLower();
    if (V.size() < 3 || !(V.endsWith(QStringLiteral("pt")) || V.endsWith(QStringLiteral("px"))))
        return false;
    const QString Number = V.left(V.size() - 2);
    int Dots = 0;
    int Digits = 0;
    for (const QChar C : Number) {
        if (C == u'.')
            ++Dots;
        else if (C.isDigit())
            ++Digits;
        else
            return false;
    }
    if (Dots > 1 || Digits == 0)
        return false;
    const double N = Number.toDouble();
    // A plain "0pt" is refused, while "0.0pt" succeeds with 0; Walk then ignores that size because
    // JoinSize takes only values above zero.
    if (N == 0 && Dots == 0)
        return false;
    Points = V.endsWith(QStringLiteral("px")) ? N * 0.75 : N;
    return true;
}

// No-break spaces count as text here, unlike in IsFootnoteFill. Empty text is blank.
bool IsBlankText(QStringView Text)
{
    for (const QChar C : Text)
        if (C != u' ' && C != u'\t' && C != u'\n' && C != u'\r')
            return false;
    return true;
}

// Padding both sides with spaces makes this a whole-word test: "part" is found in "docbody part"
// but not in "part2".
bool WordInList(const QString& Word, const QString& List)
{
    return (u' ' + List + u' ').contains(u' ' + Word + u' ');
}

// The declaration goes last so that it overrides an earlier one of the same property; the
// semicolon is added first to keep the two apart.
void AppendStyleDecl(THtmlNode* Element, const QString& Declaration)
{
    QString Style = Element->GetAttribute(u"style");
    if (!Style.isEmpty() && !Style.endsWith(u';'))
        Style += u';';
    Element->SetAttr(QStringLiteral("style"), Style + Declaration);
}

// Cuts the class CSS into rules at the braces and keeps those whose selector starts with a dot.
// ACache is held by reference and must outlive this object, while ADefault is copied.
TWordExtLeading::TWordExtLeading(TWordLeadFontCache& ACache, const TWordLeadState& ADefault, const QString& ClassCss)
    : FCache(ACache), FDefault(ADefault)
{
    qsizetype P = 0;
    while (P < ClassCss.size()) {
        const qsizetype Open = ClassCss.indexOf(u'{', P);
        if (Open < 0)
            break;
        const qsizetype Close = ClassCss.indexOf(u'}', Open);
        const QString Selector = ClassCss.mid(P, Open - P).trimmed();
        const QString Body = ClassCss.mid(Open + 1, (Close < 0 ? ClassCss.size() : Close) - Open - 1);
        // A last rule without a closing brace takes the rest of the text, and P moves to the end
        // so the loop stops.
        P = Close < 0 ? ClassCss.size() : Close + 1;
        if (Selector.size() <= 1 || !Selector.startsWith(u'.'))
            continue;
        TWordLeadClass Class;
        Class.Family = FirstFontFamily(CssDeclValue(Body, QStringLiteral("font-family")));
        const QString Size = CssDeclValue(Body, QStringLiteral("font-size"));
        if (!Size.isEmpty() && !ParseCssPtLength(Size, Class.SizePt))
            Class.BadSize = true;
        Class.LineHeight = CssDeclValue(Body, QStringLiteral("line-height"));
        // The index is taken before the push, so it points at the entry about to be added. When a
        // selector repeats, emplace fails and the first rule stays.
        if (FIndex.emplace(Selector.mid(1), int(FClasses.size())).second)
            FClasses.push_back(Class);
    }
}

// Gives the full line height, not just the added leading, and 0 when nothing should be written:
// unknown or mixed family, unknown size, or a font without external leading.
double TWordExtLeading::ExtraHeight(const TWordLeadState& State)
{
    if (State.Family.isEmpty() || State.Family == u"?" || State.SizePt <= 0)
        return 0;
    const TWordLeadFontMetrics& M = GetLeadFontMetrics(FCache, State.Family);
    return M.Valid && M.ExtraLeading > 0 ? WordLineHeightPt(M, State.SizePt) : 0;
}

void TWordExtLeading::Apply(THtmlNode* Element)
{
    if (Element)
        Walk(Element, FDefault, false);
}

// State describes Element's own text, and LineHeightGiven says that it or an ancestor walked
// before it already sets a line height. Children are handled first, so the spans added at the end
// are not walked again.
void TWordExtLeading::Walk(THtmlNode* Element, const TWordLeadState& State, bool LineHeightGiven)
{
    if (Element->Count() == 0)
        return;
    bool HasText = false;
    bool HasElements = false;
    for (int i = 0; i < Element->Count(); ++i) {
        const THtNode* Child = Element->THtNode::GetNode(i);
        if (Child->IsText() && !IsBlankText(Child->Content()))
            HasText = true;
        else if (IsElement(Child) && Child->Tag() != u"br")
            HasElements = true;
    }
    for (int i = 0; i < Element->Count(); ++i) {
        THtmlNode* Child = Element->GetNode(i);
        if (!IsElement(Child) || Child->Count() == 0
            || QStringList{"style", "script", "title", "textarea", "svg"}.contains(Child->Tag()))
            continue;
        QString Family;
        bool Mixed = false;
        double Size = 0;
        bool SizeUnknown = false;
        QString LineHeight;
        // Classes and inline style are not ranked against each other. Two different families mark
        // the element as mixed, and two different sizes make the size unknown, so no height is
        // guessed from conflicting values.
        const auto JoinFamily = [&](const QString& F) {
            if (F.isEmpty())
                return;
            if (Family.isEmpty())
                Family = F;
            else if (Family != F)
                Mixed = true;
        };
        const auto JoinSize = [&](double S) {
            if (S <= 0)
                return;
            if (Size == 0)
                Size = S;
            else if (Size != S)
                SizeUnknown = true;
        };
        const QString Classes = Child->GetAttribute(u"class");
        for (const QString& Name : Classes.split(u' ', Qt::SkipEmptyParts)) {
            const auto It = FIndex.find(Name);
            if (It == FIndex.end())
                continue;
            const TWordLeadClass& C = FClasses[std::size_t(It->second)];
            JoinFamily(C.Family);
            JoinSize(C.SizePt);
            if (!C.LineHeight.isEmpty())
                LineHeight = C.LineHeight;
            if (C.BadSize)
                SizeUnknown = true;
        }
        const QString Style = Child->GetAttribute(u"style");
        const QString OwnFamily = CssDeclValue(Style, QStringLiteral("font-family"));
        if (!OwnFamily.isEmpty()) {
            const QString First = FirstFontFamily(OwnFamily);
            // A declared but unreadable family becomes "?", which keeps the inherited family from
            // being used in its place.
            JoinFamily(First.isEmpty() ? QStringLiteral("?") : First);
        }
        const QString OwnSize = CssDeclValue(Style, QStringLiteral("font-size"));
        if (!OwnSize.isEmpty()) {
            double Pt = 0;
            if (ParseCssPtLength(OwnSize, Pt))
                JoinSize(Pt);
            else
                SizeUnknown = true;
        }
        const QString OwnLine = CssDeclValue(Style, QStringLiteral("line-height"));
        if (!OwnLine.isEmpty())
            LineHeight = OwnLine;
        if (Mixed)
            Family = QStringLiteral("?");
        TWordLeadState Next = State;
        const QString& Tag = Child->Tag();
        // A div and the "part" and "docbody" classes start again from the document defaults.
        // Headings h1 to h5 lose the inherited size, so their text gets no height until a class or
        // style names one. The element's own values are applied after this and win.
        if (Tag == u"div" || WordInList(QStringLiteral("part"), Classes)
            || WordInList(QStringLiteral("docbody"), Classes))
            Next = FDefault;
        else if (Tag.size() == 2 && Tag[0] == u'h' && Tag[1] >= u'1' && Tag[1] <= u'5')
            Next.SizePt = 0;
        if (!Family.isEmpty())
            Next.Family = Family;
        if (Size > 0)
            Next.SizePt = Size;
        // An unknown size also clears the family, so descendants need to state both again before
        // they get a height.
        if (SizeUnknown) {
            Next.Family.clear();
            Next.SizePt = 0;
        }
        // Once given, a line height holds for the whole subtree, and a nested "normal" doesn't
        // cancel it. A "normal" alone doesn't count as given.
        const bool Given =
            LineHeightGiven || (!LineHeight.isEmpty() && LineHeight.compare(u"normal", Qt::CaseInsensitive) != 0);
        Walk(Child, Next, Given);
    }
    if (LineHeightGiven || !HasText)
        return;
    const double H = ExtraHeight(State);
    if (H <= 0)
        return;
    // Points to CSS pixels at 96 per inch: 13.8pt becomes 18.4px.
    const QString Line = FloatToStrDec(2, H * 96 / 72) + QStringLiteral("px");
    // With no child elements apart from br, the height can sit on the element itself. A
    // line-height already in its style, such as "normal", is kept.
    if (!HasElements) {
        if (CssDeclValue(Element->GetAttribute(u"style"), QStringLiteral("line-height")).isEmpty())
            AppendStyleDecl(Element, QStringLiteral("line-height:") + Line + u';');
        return;
    }
    // Line height is inherited, so setting it on an element with child elements would also reach
    // children in other fonts. Its bare text is wrapped in spans instead.
    const QString SpanStyle = (Element->Tag() == u"span" ? QString() : QStringLiteral("white-space:normal;"))
                              + QStringLiteral("line-height:") + Line + u';';
    const bool Footnote = Element->GetAttribute(u"style").startsWith(QStringLiteral("float:footnote"));
    // All children are taken out and put back in their old order, so each one must be added again
    // on every path of the loop.
    const std::vector<THtNode*> Children = Element->ChildNodeList()->ExtractAll();
    for (std::size_t i = 0; i < Children.size();) {
        if (!Children[i]->IsText()) {
            Element->AddNode(Children[i++]);
            continue;
        }
        // Neighbouring text nodes are judged as one run and share one span. Blank runs go back
        // unwrapped, and so does the opening run of a footnote if it is only filler.
        std::size_t j = i;
        QString Joined;
        while (j < Children.size() && Children[j]->IsText())
            Joined += Children[j++]->Content();
        if (IsBlankText(Joined) || (i == 0 && Footnote && IsFootnoteFill(Joined))) {
            for (; i < j; ++i)
                Element->AddNode(Children[i]);
            continue;
        }
        auto Span = std::make_unique<THtmlNode>(QStringLiteral("span"));
        Span->SetAttr(QStringLiteral("style"), SpanStyle);
        for (; i < j; ++i)
            Span->AddNode(Children[i]);
        Element->AddNode(Span.release());
    }
}

// Does nothing without a style indexer. With no default font the family stays empty, and text that
// names none gets no height.
void TWordDocument::ApplyExtraLeading(THtmlNode* Element)
{
    if (!StyleIndexer || !Element)
        return;
    TWordLeadState Default;
    const int Font = DefaultFontIndex();
    if (Font >= 0)
        Default.Family = FontTable[std::size_t(Font)].Name;
    const int Size = DefaultFontSize();
    // The size is in half-points, so 21 means 10.5pt; values outside 1 to 3287 fall back to
    // 10.5pt.
    Default.SizePt = Size >= 1 && Size <= 3287 ? Size / 2.0 : 10.5;
    TWordExtLeading Model(LeadFonts, Default, StyleIndexer->AsString());
    Model.Apply(Element);
}
