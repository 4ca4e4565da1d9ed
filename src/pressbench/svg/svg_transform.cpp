/*
 * Checks the texts of SVG attributes strictly, so that a shape counts as simple only if its style,
 * transform, lengths and points are plain enough to read, and turns the transforms of patterns and
 * gradients into matrices. The scanners take a text and a position and move the position on as
 * they accept input; the validators are built from them. IsSimpleSvgShape joins the checks and
 * gives up at the first doubt. Where both exist, a style declaration wins over the attribute of
 * the same name. No state is kept between calls.
 */
#include "pressbench/svg/svg_transform.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/element_style.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_values.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBlank(QChar C)
{
    return C == u'\t' || C == u'\n' || C == u'\r' || C == u' ';
}

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

void SkipBlanks(QStringView Text, qsizetype& Pos)
{
    while (Pos < Text.size() && IsBlank(Text[Pos]))
        ++Pos;
}

// The properties a simple shape's style attribute may name.
constexpr const char16_t* SimpleStyleProperties[] = {u"fill",
                                                     u"fill-opacity",
                                                     u"fill-rule",
                                                     u"clip-rule",
                                                     u"opacity",
                                                     u"stroke",
                                                     u"stroke-width",
                                                     u"stroke-opacity",
                                                     u"stroke-linecap",
                                                     u"stroke-linejoin",
                                                     u"stroke-miterlimit",
                                                     u"stroke-dasharray",
                                                     u"stroke-dashoffset",
                                                     u"display",
                                                     u"visibility",
                                                     u"color",
                                                     u"width",
                                                     u"height",
                                                     u"transform",
                                                     u"shape-rendering",
                                                     u"enable-background"};

// Both readers of the style attribute below go through here, so a semicolon or colon inside a
// comment can't split a declaration wrongly.
QString LowerStyleText(const THtNode* Element)
{
    return StripCssComments(Element->GetAttribute(u"style").toLower());
}

}  // namespace

QString StripCssComments(const QString& Text)
{
    QString R;
    qsizetype Pos = 0;
    while (Pos < Text.size()) {
        const qsizetype Open = Text.indexOf(u"/*", Pos);
        if (Open < 0) {
            R += QStringView(Text).mid(Pos);
            break;
        }
        R += QStringView(Text).mid(Pos, Open - Pos);
        // The search starts behind the opening pair, so its star can't serve as the closing one as
        // well.
        const qsizetype Close = Text.indexOf(u"*/", Open + 2);
        if (Close < 0)
            break;
        Pos = Close + 2;
    }
    return R;
}

// Tells whether cutting the text at semicolons gives whole declarations. Quotes, backslashes,
// brackets and braces could hide a semicolon, so each of them fails the text, as does a semicolon
// inside parentheses: fill:url(a;b) is refused, fill:rgb(1,2,3);opacity:1 passes. Empty text
// passes.
bool IsPlainStyleText(QStringView Text)
{
    int Depth = 0;
    for (QChar C : Text) {
        if (C == u'"' || C == u'\'' || C == u'[' || C == u'\\' || C == u']' || C == u'{' || C == u'}')
            return false;
        if (C == u'(')
            ++Depth;
        else if (C == u')') {
            // Without this test a text such as )( would come back to depth 0 and pass.
            if (Depth == 0)
                return false;
            --Depth;
        } else if (C == u';' && Depth > 0)
            return false;
    }
    return Depth == 0;
}

// Starts from the attribute and lets each matching declaration overwrite it: fill:red;fill:Blue
// gives blue, whatever the attribute says. Name must be lower case, since the style text it is
// compared with is. A declaration with an empty value still overrides and gives an empty result.
QString SvgStyleAttributeValue(const THtNode* Element, const QString& Name)
{
    QString Result = Element->GetAttribute(Name).trimmed().toLower();
    const QString Style = LowerStyleText(Element);
    for (QStringView Piece : QStringView(Style).split(u';')) {
        const qsizetype Colon = Piece.indexOf(u':');
        if (Colon < 0 || Piece.left(Colon).trimmed() != Name)
            continue;
        QStringView Value = Piece.mid(Colon + 1).trimmed();
        const qsizetype Bang = Value.indexOf(u'!');
        if (Bang >= 0)
            Value = Value.left(Bang).trimmed();
        Result = Value.toString();
    }
    return Result;
}

// Judges names alone, not values. Pieces without a colon and custom properties are passed over;
// another name outside the list fails the style. So fill:red;--a:1 passes and fill:red;filter:none
// doesn't.
bool HasOnlySimpleSvgStyle(const THtNode* Element)
{
    const QString Style = LowerStyleText(Element);
    if (!IsPlainStyleText(Style))
        return false;
    for (QStringView Piece : QStringView(Style).split(u';')) {
        const qsizetype Colon = Piece.indexOf(u':');
        if (Colon < 0)
            continue;
        const QStringView Name = Piece.left(Colon).trimmed();
        if (Name.startsWith(u"--"))
            continue;
        if (std::none_of(std::begin(SimpleStyleProperties), std::end(SimpleStyleProperties),
                         [&](const char16_t* P) { return Name == QStringView(P); }))
            return false;
    }
    return true;
}

// Works on a copy of Pos and writes it back only at the end, so a failed scan leaves the caller
// where it was. A point must be followed by a digit: .5 is read, 5. fails. AllowPlus governs the
// sign of the number and of the exponent alike.
bool ScanSvgNumber(QStringView Text, qsizetype& Pos, bool AllowPlus)
{
    qsizetype I = Pos;
    if (I < Text.size() && (Text[I] == u'-' || (AllowPlus && Text[I] == u'+')))
        ++I;
    bool AnyDigit = false;
    while (I < Text.size() && IsDigit(Text[I])) {
        ++I;
        AnyDigit = true;
    }
    if (I < Text.size() && Text[I] == u'.') {
        ++I;
        if (I >= Text.size() || !IsDigit(Text[I]))
            return false;
        while (I < Text.size() && IsDigit(Text[I]))
            ++I;
        AnyDigit = true;
    }
    if (!AnyDigit)
        return false;
    // The exponent is taken only when digits follow; otherwise the letter is left for the unit.
    // 1e3px stops before px, while 2em stops before the e and is still 2 with a unit.
    if (I < Text.size() && (Text[I] == u'e' || Text[I] == u'E')) {
        qsizetype J = I + 1;
        if (J < Text.size() && (Text[J] == u'-' || (AllowPlus && Text[J] == u'+')))
            ++J;
        if (J < Text.size() && IsDigit(Text[J])) {
            while (J < Text.size() && IsDigit(Text[J]))
                ++J;
            I = J;
        }
    }
    Pos = I;
    return true;
}

// The unit must follow the number directly and in lower case: 12px passes, while 12 px, 12PX and
// +12px fail.
bool IsSvgLengthText(QStringView Text)
{
    if (Text.isEmpty() || Text == u"auto")
        return true;
    qsizetype Pos = 0;
    if (!ScanSvgNumber(Text, Pos, false))
        return false;
    const QStringView Unit = Text.mid(Pos);
    static const char16_t* const Units[] = {u"", u"%", u"px", u"pt", u"pc", u"mm", u"cm", u"in", u"em", u"ex"};
    return std::any_of(std::begin(Units), std::end(Units), [&](const char16_t* U) { return Unit == QStringView(U); });
}

// Looks for an e behind a digit or a point anywhere in the text, so it suits path data and lists
// as well as single numbers. The sign is stepped over: 1e30 and 1e-30 are both huge, 1e29 isn't.
bool HasHugeSvgExponent(QStringView Text)
{
    for (qsizetype I = 1; I < Text.size(); ++I) {
        if ((Text[I] != u'e' && Text[I] != u'E') || !(IsDigit(Text[I - 1]) || Text[I - 1] == u'.'))
            continue;
        qsizetype J = I + 1;
        if (J < Text.size() && (Text[J] == u'+' || Text[J] == u'-'))
            ++J;
        int Exp = 0;
        // Digits are added only while the value is below 1000, so it stays under 10000 and a long
        // run of digits can't overflow.
        for (; J < Text.size() && IsDigit(Text[J]); ++J)
            if (Exp < 1000)
                Exp = Exp * 10 + (Text[J].unicode() - u'0');
        if (Exp >= 30)
            return true;
    }
    return false;
}

// Estimates the power of ten from digit counts, without converting the number. 12345678 has order
// 8 and is large, 9999999 has order 7 and isn't; 0.001e12 has two zeros behind the point, so its
// order is -2 + 12 = 10. Zero is never large, whatever its exponent.
bool IsLargeSvgMagnitude(QStringView Text)
{
    qsizetype I = 0;
    if (I < Text.size() && (Text[I] == u'-' || Text[I] == u'+'))
        ++I;
    while (I < Text.size() && Text[I] == u'0')
        ++I;
    int IntDigits = 0;
    bool NonZero = false;
    for (; I < Text.size() && IsDigit(Text[I]); ++I) {
        ++IntDigits;
        NonZero = true;
    }
    int FractionZeros = 0;
    if (I < Text.size() && Text[I] == u'.') {
        ++I;
        // Zeros behind the point lower the order only until another digit comes: 0.05 counts one,
        // 1.05 none.
        bool Leading = IntDigits == 0;
        for (; I < Text.size() && IsDigit(Text[I]); ++I) {
            if (Text[I] != u'0') {
                NonZero = true;
                Leading = false;
            } else if (Leading)
                ++FractionZeros;
        }
    }
    int Exp = 0;
    // The e of em or ex lands here too, finds no digits and leaves Exp at 0.
    if (I < Text.size() && (Text[I] == u'e' || Text[I] == u'E')) {
        ++I;
        bool Negative = false;
        if (I < Text.size() && (Text[I] == u'-' || Text[I] == u'+'))
            Negative = Text[I++] == u'-';
        for (; I < Text.size() && IsDigit(Text[I]); ++I)
            if (Exp < 1000)
                Exp = Exp * 10 + (Text[I].unicode() - u'0');
        if (Negative)
            Exp = -Exp;
    }
    if (!NonZero)
        return false;
    const int Order = (IntDigits > 0 ? IntDigits : -FractionZeros) + Exp;
    return Order >= 8 || std::abs(Exp) >= 30;
}

// Accepts a single form: an unsigned percentage or pixel length minus a pixel length, in lower
// case. Blanks are needed on both sides of the minus, as in CSS: calc(50% - 4px) passes,
// calc(50%-4px) doesn't.
bool IsCalcPercentMinusPx(QStringView Text)
{
    // Scanning ends at the seventh digit, which is enough to see that there are more than the six
    // allowed; the same limit holds behind the point.
    auto Number = [&](qsizetype& Pos) {
        qsizetype I = Pos;
        while (I < Text.size() && IsDigit(Text[I]) && I - Pos < 7)
            ++I;
        const qsizetype Int = I - Pos;
        if (Int < 1 || Int > 6)
            return false;
        if (I < Text.size() && Text[I] == u'.') {
            const qsizetype F0 = ++I;
            while (I < Text.size() && IsDigit(Text[I]) && I - F0 < 7)
                ++I;
            if (I - F0 < 1 || I - F0 > 6)
                return false;
        }
        Pos = I;
        return true;
    };
    // Pos moves only on a match, which lets the percent and px attempts below be tried one after
    // the other.
    auto Need = [&](qsizetype& Pos, QStringView S) {
        if (Text.mid(Pos, S.size()) != S)
            return false;
        Pos += S.size();
        return true;
    };
    auto Blanks = [&](qsizetype& Pos) {
        const qsizetype P0 = Pos;
        SkipBlanks(Text, Pos);
        return Pos > P0;
    };
    qsizetype Pos = 0;
    if (!Need(Pos, u"calc("))
        return false;
    SkipBlanks(Text, Pos);
    if (!Number(Pos) || !(Need(Pos, u"%") || Need(Pos, u"px")) || !Blanks(Pos) || !Need(Pos, u"-") || !Blanks(Pos)
        || !Number(Pos) || !Need(Pos, u"px"))
        return false;
    SkipBlanks(Text, Pos);
    return Need(Pos, u")") && Pos == Text.size();
}

// At most one comma may stand between two numbers, and none is needed where a sign parts them: 1-2
// is one point. An empty list passes, an odd count fails.
bool IsSvgPointsList(QStringView Text)
{
    if (HasHugeSvgExponent(Text))
        return false;
    qsizetype Pos = 0;
    int Count = 0;
    SkipBlanks(Text, Pos);
    while (Pos < Text.size()) {
        if (!ScanSvgNumber(Text, Pos, true))
            return false;
        ++Count;
        SkipBlanks(Text, Pos);
        if (Pos < Text.size() && Text[Pos] == u',') {
            ++Pos;
            SkipBlanks(Text, Pos);
        }
    }
    return Count % 2 == 0;
}

// Names are matched with their case, and each allows only its own argument counts: rotate(45) and
// rotate(45 10 10) pass, rotate(45 10) fails. A comma may part arguments but not follow the last
// one or stand between functions. Empty text is a valid list.
bool IsValidSvgTransformList(QStringView Text)
{
    if (HasHugeSvgExponent(Text))
        return false;
    qsizetype Pos = 0;
    SkipBlanks(Text, Pos);
    while (Pos < Text.size()) {
        const qsizetype NameStart = Pos;
        while (Pos < Text.size()
               && ((Text[Pos] >= u'a' && Text[Pos] <= u'z') || (Text[Pos] >= u'A' && Text[Pos] <= u'Z')))
            ++Pos;
        const QStringView Name = Text.mid(NameStart, Pos - NameStart);
        SkipBlanks(Text, Pos);
        if (Pos >= Text.size() || Text[Pos] != u'(')
            return false;
        ++Pos;
        SkipBlanks(Text, Pos);
        int Count = 0;
        bool AfterComma = false;
        while (Pos < Text.size() && Text[Pos] != u')') {
            if (!ScanSvgNumber(Text, Pos, false))
                return false;
            ++Count;
            AfterComma = false;
            SkipBlanks(Text, Pos);
            if (Pos < Text.size() && Text[Pos] == u',') {
                ++Pos;
                AfterComma = true;
                SkipBlanks(Text, Pos);
            }
        }
        if (Pos >= Text.size() || AfterComma)
            return false;
        ++Pos;
        const bool CountFits = (Name == u"matrix" && Count == 6)
                               || ((Name == u"translate" || Name == u"scale") && (Count == 1 || Count == 2))
                               || (Name == u"rotate" && (Count == 1 || Count == 3))
                               || ((Name == u"skewX" || Name == u"skewY") && Count == 1);
        if (!CountFits)
            return false;
        SkipBlanks(Text, Pos);
    }
    return true;
}

bool IsConditionalSvgElement(const THtNode* Node)
{
    return Node
           && (Node->Tag().compare(u"switch", Qt::CaseInsensitive) == 0 || Node->HasAttribute(u"systemLanguage")
               || Node->HasAttribute(u"requiredExtensions"));
}

// A percentage radius refers to the viewport's diagonal divided by the square root of 2, which
// equals the side only in a square: 100 by 100 gives 100, 300 by 400 about 353.6. A viewBox on the
// root, or a zoom on it or above it, would bring in another scale, so either gives false.
bool IsSquareSvgViewport(const TElement* Element)
{
    const TSVGElement* Root = nullptr;
    int Level = 0;
    for (THtNode* P = Element->Parent(); P && Level < 1000 && !Root; P = P->Parent(), ++Level)
        Root = dynamic_cast<const TSVGElement*>(P);
    if (!Root || Root->HasAttribute(u"viewBox"))
        return false;
    Level = 0;
    for (const THtNode* P = Root; P && Level < 1000; P = P->Parent(), ++Level) {
        const auto* Styled = dynamic_cast<const TStyledHTMLNode*>(P);
        // A node without a style counts as unzoomed.
        const float Zoom = Styled && Styled->BaseStyle() ? Styled->BaseStyle()->Zoom() : 1;
        if (Zoom > 0 && Zoom != 1)
            return false;
    }
    float W = 0;
    float H = 0;
    Root->UserViewportSize(W, H);
    return W > 0 && std::fabs(H - W) <= 0.01f;
}

bool IsSimpleSvgShape(const TElement* Element)
{
    if (!HasOnlySimpleSvgStyle(Element))
        return false;
    const QString Transform = Element->GetAttribute(u"transform");
    // A style may repeat the attribute's transform but not replace it; letter case is ignored in
    // the comparison.
    if (!IsValidSvgTransformList(Transform)
        || SvgStyleAttributeValue(Element, QStringLiteral("transform")) != Transform.trimmed().toLower())
        return false;
    static const char16_t* const Geometry[] = {u"x", u"y", u"width", u"height", u"r", u"rx", u"ry", u"cx", u"cy"};
    for (const char16_t* Name : Geometry) {
        const QString A = Element->GetAttribute(Name);
        const QString Effective = SvgStyleAttributeValue(Element, QString::fromUtf16(Name));
        // A calc radius passes only in a square viewport. Having matched, A is lower case and has
        // no outer blanks, so it can be compared directly with the lower-cased, trimmed effective
        // value.
        if (QStringView(Name) == u"r" && IsCalcPercentMinusPx(A) && IsSquareSvgViewport(Element)) {
            if (!Effective.isEmpty() && Effective != A)
                return false;
            continue;
        }
        // The attribute is checked as written and the effective value again, because a style can
        // replace a plain length with something else. Magnitude is judged on the effective value
        // only.
        if (!IsSvgLengthText(A))
            return false;
        if (!Effective.isEmpty() && (!IsSvgLengthText(Effective) || IsLargeSvgMagnitude(Effective)))
            return false;
    }
    const QString Points = Element->GetAttribute(u"points");
    return (Points.isEmpty() || IsSvgPointsList(Points)) && !HasHugeSvgExponent(Element->GetAttribute(u"d"));
}

namespace {

THtMatrixData MatrixOfTokens(TElement* Element, const TCSSTokens& Tokens, bool Legacy)
{
    THtMatrixData Matrix;
    if (Tokens.isEmpty())
        return Matrix;
    TTransform Transform;
    Transform.Style = Element ? Element->BaseStyle() : nullptr;
    TCSSTokenSequence TS;
    TS.InitStore(Tokens);
    Transform.Decode(TS);
    SvgMatrixFromTransform(Transform, Matrix, Legacy);
    return Matrix;
}

}  // namespace

void ParseSvgTransformText(TElement* Element, const QString& Text, THtMatrixData& Matrix)
{
    TCSSParser Parser(NormalizeSvgTransformText(Text), true);
    TCSSTokens All;
    Parser.ReadAllTokens(All);
    // Skews of pattern and gradient transforms have no effect.
    TCSSTokens Tokens;
    // A skew goes with its whole argument list: parentheses are counted up to the matching one, so
    // a nested pair doesn't end the skipping early. From translate(5) skewx(20) scale(2) the
    // tokens of the translate and the scale remain.
    for (qsizetype I = 0; I < All.size(); ++I) {
        const TCSSToken& T = All[I];
        if (T.CType == ctFunction && (T.Name == u"skew" || T.Name == u"skewx" || T.Name == u"skewy")) {
            int Depth = 0;
            for (++I; I < All.size(); ++I) {
                if (All[I].CType == ctOpenPar)
                    ++Depth;
                else if (All[I].CType == ctClosePar && --Depth <= 0)
                    break;
            }
            continue;
        }
        Tokens.append(T);
    }
    Matrix = MatrixOfTokens(Element, Tokens, false);
}

// Unlike ParseSvgTransformText, this neither normalizes the text nor drops skews, and it converts
// with the legacy flag set.
THtMatrixData ParseLegacyGradientTransform(TElement* Element, const QString& Text)
{
    TCSSParser Parser(Text, true);
    TCSSTokens Tokens;
    Parser.ReadAllTokens(Tokens);
    return MatrixOfTokens(Element, Tokens, true);
}

TElement* FindSvgGradient(TElement* Element, const QString& Id)
{
    auto* Gradient = dynamic_cast<TElement*>(FindSvgElementById(Element->Root(), QString(), Id));
    if (!Gradient || (Gradient->Tag() != u"lineargradient" && Gradient->Tag() != u"radialgradient"))
        return nullptr;
    // The walk starts at the parent, so the gradient's own display isn't consulted.
    for (THtNode* A = Gradient->Parent(); A; A = A->Parent()) {
        if (A->Tag().compare(u"g", Qt::CaseInsensitive) == 0)
            continue;
        if (SvgStyleAttributeValue(A, QStringLiteral("display")) == u"none")
            return nullptr;
        auto* Styled = dynamic_cast<TElement*>(A);
        // A defs element is exempt from the computed display only; a display of none written in
        // its attributes still hides the gradient.
        if (!dynamic_cast<TSVGDefsElement*>(A) && Styled && Styled->BaseStyle()
            && Styled->BaseStyle()->Display() == dsNone)
            return nullptr;
    }
    return Gradient;
}
