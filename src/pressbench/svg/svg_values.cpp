/*
 * Parses and guards the values svg attributes and styles supply, and answers small questions about
 * visibility, geometry and text form. The parsers work on views of the text, trim svg white space
 * and report bad input by a flag or an empty result. Numbers are limited before they are narrowed
 * to float, so that NaN, infinities and huge lengths don't travel on to layout or painting. Two
 * length parsers exist side by side: ParseSvgLengthAttr keeps the unit for later conversion, while
 * SvgLengthToPx converts at once and knows absolute units only.
 */
#include "pressbench/svg/svg_values.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/measure.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/svg/svg_element_base.h"

#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// These five characters only. QChar's own test would also accept such characters as the no-break
// space.
bool IsSvgSpace(QChar C)
{
    return C == u'\t' || C == u'\n' || C == u'\f' || C == u'\r' || C == u' ';
}

// ASCII digits only, since the parsers compute a digit's value by subtracting the code of zero.
bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// Returns a view into S, so S's text has to outlive it. For text that is all spaces, First ends
// one past Last and the length comes out as 0.
QStringView TrimSvg(QStringView S)
{
    int First = 0;
    int Last = int(S.size()) - 1;
    while (First <= Last && IsSvgSpace(S[First]))
        ++First;
    while (Last >= First && IsSvgSpace(S[Last]))
        --Last;
    return S.mid(First, Last - First + 1);
}

struct TUnitRow
{
    const char16_t* Name;
    TMeasureUnit Unit;
};

// Units that CSS can convert; "q" is read as a quarter millimetre.
constexpr TUnitRow LengthUnits[] = {{u"px", muPX}, {u"pt", muPt}, {u"pc", muPC}, {u"mm", muMM},     {u"cm", muCM},
                                    {u"in", muIN}, {u"q", muMM},  {u"em", muEM}, {u"ex", muEX},     {u"rem", muREM},
                                    {u"ch", muCH}, {u"vw", muVW}, {u"vh", muVH}, {u"vmin", muVMIN}, {u"vmax", muVMAX}};

// Tolerated but not converted: the attribute does not decide the radius.
constexpr const char16_t* UnsupportedUnits[] = {u"lh", u"rlh", u"cap", u"ic"};

}  // namespace

// NaN needs its own test: it compares false with both bounds, so clamp would hand it through.
float Clamp01(float Value)
{
    if (std::isnan(Value))
        return 0;
    return std::clamp(Value, 0.0f, 1.0f);
}

// Clamps while still in double, because a double beyond the float range can't be narrowed
// meaningfully.
float SvgSafeLength(double Value)
{
    if (std::isnan(Value))
        return 0;
    return float(std::clamp(Value, -double(SvgMaxLength), double(SvgMaxLength)));
}

// First and Last are both inclusive. The check covers the function's name and the outer form, not
// the arguments: "calc(1px + (2px))" passes, "calc(1px) 2" fails on the text after the closing
// parenthesis. A missing closing parenthesis is accepted, and CloseOpenParens can add it.
bool IsSvgFunctionExpression(QStringView Text, int First, int Last)
{
    if (First < 0 || Last >= Text.size() || First > Last)
        return false;
    const QStringView Range = Text.mid(First, Last - First + 1);
    const qsizetype Open = Range.indexOf(u'(');
    if (Open < 0)
        return false;
    const QStringView Name = Range.left(Open);
    static const char16_t* const Names[] = {u"calc", u"min", u"max", u"clamp", u"var"};
    if (std::none_of(std::begin(Names), std::end(Names),
                     [&](const char16_t* N) { return Name.compare(QStringView(N), Qt::CaseInsensitive) == 0; }))
        return false;
    int Depth = 0;
    bool Closed = false;
    for (qsizetype I = Open; I < Range.size(); ++I) {
        const QChar C = Range[I];
        if (Closed)
            return false;
        // Quotes, braces, semicolons and exclamation marks would end or break a declaration if the
        // text were put into one.
        if (C == u'!' || C == u'"' || C == u'\'' || C == u';' || C == u'{' || C == u'}')
            return false;
        if (C == u'(') {
            // Bounds the nesting that whatever evaluates the expression has to follow.
            if (++Depth > 100)
                return false;
        } else if (C == u')') {
            if (--Depth == 0)
                Closed = true;
        }
    }
    return true;
}

// Reads sign, digits, fraction, exponent and unit in one pass. Empty or malformed text returns
// with Present set and Valid not set here. Valid together with Unresolved means well formed, but
// Value isn't the final length: a function, a unit that isn't converted, or a negative number.
TSvgLengthAttr ParseSvgLengthAttr(QStringView Text)
{
    TSvgLengthAttr R;
    R.Present = true;
    int First = 0;
    int Last = int(Text.size()) - 1;
    while (First <= Last && IsSvgSpace(Text[First]))
        ++First;
    while (Last >= First && IsSvgSpace(Text[Last]))
        --Last;
    if (First > Last)
        return R;
    // A parenthesis anywhere rules out a plain number, so the text is either one of the known
    // functions or invalid.
    if (Text.mid(First, Last - First + 1).contains(u'(')) {
        R.IsFunction = IsSvgFunctionExpression(Text, First, Last);
        R.Valid = R.IsFunction;
        R.Unresolved = R.IsFunction;
        return R;
    }
    int I = First;
    bool Negative = false;
    if (Text[I] == u'+' || Text[I] == u'-') {
        Negative = Text[I] == u'-';
        ++I;
    }
    double Mantissa = 0;
    int Exponent = 0;
    bool AnyDigit = false;
    for (; I <= Last && IsDigit(Text[I]); ++I) {
        AnyDigit = true;
        // Once the mantissa reaches 1e15, further digits only raise the exponent. A number of 20
        // digits without leading zeros keeps its first 16 and gets 4 added to Exponent, so the
        // size stays right however long the text is.
        if (Mantissa < 1e15)
            Mantissa = Mantissa * 10 + (Text[I].unicode() - u'0');
        else
            ++Exponent;
    }
    if (I <= Last && Text[I] == u'.') {
        ++I;
        // A dot needs a digit after it, so "5." is invalid while ".5" is fine.
        if (I > Last || !IsDigit(Text[I]))
            return R;
        double Scale = 0.1;
        for (; I <= Last && IsDigit(Text[I]); ++I, Scale *= 0.1) {
            AnyDigit = true;
            Mantissa += (Text[I].unicode() - u'0') * Scale;
        }
    }
    if (!AnyDigit)
        return R;
    if (I <= Last && (Text[I] == u'e' || Text[I] == u'E')) {
        int J = I + 1;
        bool ExpNegative = false;
        if (J <= Last && (Text[J] == u'+' || Text[J] == u'-')) {
            ExpNegative = Text[J] == u'-';
            ++J;
        }
        if (J <= Last && IsDigit(Text[J])) {
            int Written = 0;
            // Digits beyond the limit are skipped over but not added, which keeps Written below
            // 100000 and the int from overflowing.
            for (; J <= Last && IsDigit(Text[J]); ++J)
                if (Written < 10000)
                    Written = Written * 10 + (Text[J].unicode() - u'0');
            Exponent += ExpNegative ? -Written : Written;
            I = J;
        }
    }
    const QStringView Unit = Text.mid(I, Last - I + 1);
    bool Unsupported = false;
    bool Quarter = false;
    if (Unit.isEmpty())
        R.MUnit = muPX;
    else if (Unit == u"%")
        R.MUnit = muPercent;
    else {
        // Nothing trims between number and unit, so "5 px" finds no match and is invalid.
        // SvgLengthToPx does accept it.
        const auto Known = std::find_if(std::begin(LengthUnits), std::end(LengthUnits), [&](const TUnitRow& Row) {
            return Unit.compare(QStringView(Row.Name), Qt::CaseInsensitive) == 0;
        });
        if (Known != std::end(LengthUnits)) {
            R.MUnit = Known->Unit;
            Quarter = Unit.compare(u"q", Qt::CaseInsensitive) == 0;
        } else if (std::any_of(std::begin(UnsupportedUnits), std::end(UnsupportedUnits), [&](const char16_t* N) {
                       return Unit.compare(QStringView(N), Qt::CaseInsensitive) == 0;
                   }))
            Unsupported = true;
        else
            return R;
    }
    // Keeps the power of ten finite. The cap on the next line then bounds the length itself.
    Exponent = std::clamp(Exponent, -30, 30);
    double Value = std::min(Mantissa * std::pow(10.0, Exponent), double(SvgMaxLength));
    // Stored with the unit millimetre, "8q" becomes 2 mm.
    if (Quarter)
        Value /= 4;
    R.Valid = true;
    R.Value = float(Value);
    // Value holds the magnitude only: "-4px" gives 4 with Unresolved set, so the flag has to be
    // looked at before the value is used. "-0" counts as a plain 0.
    R.Unresolved = Unsupported || (Negative && Value > 0);
    return R;
}

// Only the counts matter: "calc(1px + (2px" gets two parentheses. Text with surplus closing ones
// comes back as it is.
QString CloseOpenParens(const QString& Text)
{
    const qsizetype Open = Text.count(u'(') - Text.count(u')');
    return Open > 0 ? Text + QString(Open, u')') : Text;
}

// Looks at the first character, not the number, so "-0" counts as negative and empty text as not
// negative.
bool SvgValueNotNegative(QStringView Text)
{
    return !TrimSvg(Text).startsWith(u'-');
}

// Returns 0 for whatever can't be held in reason: more than 30 leading integer digits, a result
// that isn't finite, or one of 1e30 and above. The digit count is taken first so that overlong
// text doesn't reach the conversion.
float SvgPlainNumber(QStringView Text)
{
    qsizetype I = 0;
    while (I < Text.size() && Text[I] == u' ')
        ++I;
    if (I < Text.size() && (Text[I] == u'+' || Text[I] == u'-'))
        ++I;
    qsizetype Digits = 0;
    while (I + Digits < Text.size() && IsDigit(Text[I + Digits]))
        ++Digits;
    if (Digits > 30)
        return 0;
    const double Value = FastStrToFloat(Text);
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e30)
        return 0;
    return float(Value);
}

// Changes Measure itself when its raw number is beyond the limit. The result is clamped again, as
// the conversion can enlarge it: a number of inches within the limit may exceed it in pixels. A
// calc has no single raw number to clamp, so only its result is limited.
float SvgMeasurePx(TMeasure& Measure)
{
    if (!Measure.Calc && std::fabs(Measure.FValue) > SvgMaxLength)
        Measure.SetValue(Measure.FValue > 0 ? SvgMaxLength : -SvgMaxLength);
    const float Value = Measure.GetValue();
    if (std::isnan(Value))
        return 0;
    // Infinities must not reach the canvas either.
    return std::clamp(Value, -SvgMaxLength, SvgMaxLength);
}

// BoundingBox selects what is allowed: with it plain numbers and percentages, "50%" giving 0.5;
// without it plain numbers and absolute units, "12pt" giving 16. Relative units such as em fail in
// both cases. The sign is kept, and Value is 0 whenever the result is false.
bool SvgLengthToPx(QStringView Text, bool BoundingBox, float& Value)
{
    Value = 0;
    const QStringView S = TrimSvg(Text);
    if (S.isEmpty())
        return false;
    qsizetype I = 0;
    if (S[I] == u'+' || S[I] == u'-')
        ++I;
    bool AnyDigit = false;
    while (I < S.size() && IsDigit(S[I])) {
        ++I;
        AnyDigit = true;
    }
    if (I < S.size() && S[I] == u'.') {
        ++I;
        while (I < S.size() && IsDigit(S[I])) {
            ++I;
            AnyDigit = true;
        }
    }
    // Rejects text without a digit and caps the characters handed to the conversion. Unlike
    // ParseSvgLengthAttr, this parser takes "5.".
    if (!AnyDigit || I >= 40)
        return false;
    double Number = FastStrToFloat(S.left(I));
    if (I < S.size() && (S[I] == u'e' || S[I] == u'E')) {
        qsizetype J = I + 1;
        bool ExpNegative = false;
        if (J < S.size() && (S[J] == u'+' || S[J] == u'-')) {
            ExpNegative = S[J] == u'-';
            ++J;
        }
        if (J < S.size() && IsDigit(S[J])) {
            int Exp = 0;
            for (; J < S.size() && IsDigit(S[J]); ++J)
                if (Exp < 100)
                    Exp = Exp * 10 + (S[J].unicode() - u'0');
            // A large positive exponent fails outright; a large negative one is let through and
            // just brings the number towards 0. Exp stays below 1000 however many digits follow.
            if (!ExpNegative && Exp > 30)
                return false;
            Number *= std::pow(10.0, ExpNegative ? -Exp : Exp);
            I = J;
        }
    }
    if (!std::isfinite(Number) || std::fabs(Number) > 1e9)
        return false;
    const QString Unit = TrimSvg(S.mid(I)).toString().toLower();
    if (Unit.isEmpty()) {
        Value = float(Number);
        return true;
    }
    if (Unit == u"%") {
        if (!BoundingBox)
            return false;
        Value = float(Number / 100);
        return true;
    }
    if (BoundingBox)
        return false;
    static const struct
    {
        const char16_t* Name;
        double Factor;
    } Factors[] = {{u"px", 1}, {u"pt", 96.0 / 72}, {u"pc", 16}, {u"mm", 96 / 25.4}, {u"cm", 96 / 2.54}, {u"in", 96}};
    for (const auto& F : Factors)
        if (Unit == QStringView(F.Name)) {
            Value = float(Number * F.Factor);
            return true;
        }
    return false;
}

// Lets a caller tell a missing attribute (true, with 0) from a malformed one (false).
bool SvgOptionalLengthToPx(QStringView Text, bool BoundingBox, float& Value)
{
    if (TrimSvg(Text).isEmpty()) {
        Value = 0;
        return true;
    }
    return SvgLengthToPx(Text, BoundingBox, Value);
}

// Aspect should be read only after true, since a bad y part is noticed when AlignX is already set.
// "xMidYMax slice" gives AlignX 0.5, AlignY 1 and Slice true. "none" isn't eight characters long
// and returns false, as empty text does. A second word other than "slice" means no slicing.
bool ParseSvgPreserveAspectRatio(QStringView Text, TSvgAspect& Aspect)
{
    Aspect = TSvgAspect();
    QString S = TrimSvg(Text).toString().toLower();
    // The tests for "defer " and for the second word look for a plain space, so other white space
    // is turned into one first.
    S.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    if (S.isEmpty())
        return false;
    if (S.startsWith(u"defer "))
        S = S.mid(6).trimmed();
    const qsizetype Space = S.indexOf(u' ');
    const QString Align = Space < 0 ? S : S.left(Space);
    const QString Rest = Space < 0 ? QString() : S.mid(Space + 1).trimmed();
    if (Align.size() != 8 || Align[0] != u'x' || Align[4] != u'y')
        return false;
    auto Part = [](QStringView P, float& Out) {
        if (P == u"min")
            Out = 0;
        else if (P == u"mid")
            Out = 0.5f;
        else if (P == u"max")
            Out = 1;
        else
            return false;
        return true;
    };
    if (!Part(QStringView(Align).mid(1, 3), Aspect.AlignX) || !Part(QStringView(Align).mid(5, 3), Aspect.AlignY))
        return false;
    Aspect.Slice = Rest == u"slice";
    return true;
}

// Accepts a reference within the same document and nothing after it: "url(#a)" and "url( '#a' )"
// give "a", while "url(#a) red" or an address before the "#" gives an empty string.
QString SvgUrlFragment(QStringView Text)
{
    QStringView S = TrimSvg(Text);
    if (S.size() < 4 || S.left(4).compare(u"url(", Qt::CaseInsensitive) != 0)
        return QString();
    S = S.mid(4);
    while (!S.isEmpty() && IsSvgSpace(S.front()))
        S = S.mid(1);
    QChar Quote;
    if (!S.isEmpty() && (S.front() == u'"' || S.front() == u'\'')) {
        Quote = S.front();
        S = S.mid(1);
    }
    if (S.isEmpty() || S.front() != u'#')
        return QString();
    S = S.mid(1);
    // A quoted reference ends at the matching quote, an unquoted one at the first closing
    // parenthesis.
    const qsizetype End = S.indexOf(Quote.isNull() ? QChar(u')') : Quote);
    if (End < 0)
        return QString();
    QStringView Id = S.left(End);
    QStringView After = S.mid(End + 1);
    if (!Quote.isNull()) {
        while (!After.isEmpty() && IsSvgSpace(After.front()))
            After = After.mid(1);
        if (After.isEmpty() || After.front() != u')')
            return QString();
        // Only an unquoted id is trimmed. Inside quotes a space is part of the id and makes the
        // loop below refuse it.
        After = After.mid(1);
    } else
        Id = TrimSvg(Id);
    if (Id.isEmpty() || !TrimSvg(After).isEmpty())
        return QString();
    for (QChar C : Id)
        if (IsSvgSpace(C) && C != u'\f')
            return QString();
        else if (C == u'"' || C == u'\'' || C == u'(' || C == u')')
            return QString();
    return Id.toString();
}

// Looks for the all-lower-case attribute name first and then for the mixed-case one, since lookup
// may meet either spelling. With neither present the answer is false, the user space default.
bool ClipPathUsesBoundingBox(const THtNode* ClipPath)
{
    const QString Units = ClipPath->HasAttribute(u"clippathunits") ? ClipPath->GetAttribute(u"clippathunits")
                                                                   : ClipPath->GetAttribute(u"clipPathUnits");
    return Units.trimmed().compare(u"objectBoundingBox", Qt::CaseInsensitive) == 0;
}

// Goes upwards until a node decides. A node that declares a visibility other than hidden ends the
// search, so a visible element inside a hidden group counts as visible. Nodes without a style are
// passed over.
bool SvgHiddenByVisibility(const TStyledHTMLNode* E)
{
    for (const THtNode* N = E; N; N = N->Parent()) {
        const auto* Styled = dynamic_cast<const TStyledHTMLNode*>(N);
        const TBaseElementStyle* S = Styled ? Styled->BaseStyle() : nullptr;
        if (!S)
            continue;
        if (S->Visibility == cvHidden)
            return true;
        if (S->PropertySet[cspVisibility])
            return false;
    }
    return false;
}

// Tests the descendants, not E itself, and wants visibility declared as visible, because an
// inherited value says nothing new. A child of another kind is tested too, but the search goes
// deeper only through svg elements.
bool SvgHasVisibleContent(const THtNode* E, int Depth)
{
    // Deeper trees (built by code) count as having nothing visible.
    if (Depth > SvgMaxDepth)
        return false;
    for (const THtNode* N = E->Count() > 0 ? E->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        const auto* C = dynamic_cast<const TStyledHTMLNode*>(N);
        if (!C || C->Tag().isEmpty())
            continue;
        const TBaseElementStyle* S = C->BaseStyle();
        if (S && S->PropertySet[cspVisibility] && S->Visibility == cvVisible)
            return true;
        if (dynamic_cast<const TSVGBaseElement*>(C) && SvgHasVisibleContent(C, Depth + 1))
            return true;
    }
    return false;
}

// Lets a hidden container still be painted for a visible descendant. Display none on E or an
// ancestor rules that out first, since no descendant can undo it.
bool SvgRendersContent(const TStyledHTMLNode* E)
{
    for (const THtNode* N = E; N; N = N->Parent()) {
        const auto* Styled = dynamic_cast<const TStyledHTMLNode*>(N);
        if (Styled && Styled->BaseStyle() && Styled->BaseStyle()->Display() == dsNone)
            return false;
    }
    return SvgHasVisibleContent(E);
}

// Svg graphics treat collapse as hidden. Other text is returned unchanged, outer spaces included.
QString SvgVisibilityValue(const QString& Text)
{
    return Text.trimmed().compare(u"collapse", Qt::CaseInsensitive) == 0 ? QStringLiteral("hidden") : Text;
}

// True when the fill can't be told apart from the stroke where they overlap. A translucent stroke
// would show darker over its own fill, so the colours must also be opaque; with no pen width
// nothing overlaps and the alpha doesn't matter.
bool FillMatchesOpaqueStroke(const THtBrush* Brush, const THtPen& Pen)
{
    return Brush && Brush->Kind == hbSolid && Brush->Color() == Pen.Color()
           && ((Pen.Color() >> 24) == 0xFF || Pen.Width() <= 0);
}

// Fewer than three finite points lie on a line by definition, but a point that isn't finite gives
// false even then. The distances are computed in double so that squaring large float coordinates
// doesn't overflow.
bool PointsCollinear(const TPointF* Points, int Count)
{
    if (Count <= 0 || !Points)
        return true;
    double MaxAbs = 0;
    for (int I = 0; I < Count; ++I) {
        if (!std::isfinite(Points[I].X) || !std::isfinite(Points[I].Y))
            return false;
        MaxAbs = std::max({MaxAbs, std::fabs(double(Points[I].X)), std::fabs(double(Points[I].Y))});
    }
    if (Count <= 2)
        return true;
    auto Dist2 = [&](int A, int B) {
        const double DX = double(Points[A].X) - Points[B].X;
        const double DY = double(Points[A].Y) - Points[B].Y;
        return DX * DX + DY * DY;
    };
    auto Farthest = [&](int From) {
        int Best = From;
        double BestD = 0;
        for (int I = 0; I < Count; ++I)
            if (Dist2(From, I) > BestD) {
                BestD = Dist2(From, I);
                Best = I;
            }
        return Best;
    };
    // The point farthest from the first is one end of the set, and the point farthest from that is
    // the other, which gives the longest base line to measure against. If nothing is farther than
    // 0, the points coincide.
    const int A = Farthest(0);
    if (A == 0)
        return true;
    const int B = Farthest(A);
    const double E = std::sqrt(Dist2(A, B));
    const double Tolerance = std::max(E * 0.0001, MaxAbs * 4.76837e-7);
    const double UX = double(Points[B].X) - Points[A].X;
    const double UY = double(Points[B].Y) - Points[A].Y;
    for (int I = 0; I < Count; ++I) {
        // Cross is the distance from the line times E, hence the comparison with E * Tolerance
        // instead of a division.
        const double Cross = UX * (double(Points[I].Y) - Points[A].Y) - UY * (double(Points[I].X) - Points[A].X);
        if (std::fabs(Cross) > E * Tolerance)
            return false;
    }
    return true;
}

// Tests figure by figure, so two parallel lines in one path are still flat. Paths of another
// class, empty ones and ones made of moves alone give false.
bool SvgPathIsFlat(const THtPath* Path)
{
    const auto* P = dynamic_cast<const THtCustomPath*>(Path);
    if (!P || P->Count() == 0)
        return false;
    std::vector<TPointF> Figure;
    bool InFigure = false;
    bool FigureHasSegment = false;
    bool AnySegment = false;
    // Closes the books on the current figure. It returns true when there is none, so it can be
    // called at each start or move.
    auto Finish = [&] {
        if (!InFigure)
            return true;
        InFigure = false;
        AnySegment = AnySegment || FigureHasSegment;
        return PointsCollinear(Figure.data(), int(Figure.size()));
    };
    for (int I = 0; I < P->Count(); ++I) {
        const THtPathRec& R = P->GetRec(I);
        switch (R.Kind) {
        case prStartFigure:
            if (!Finish())
                return false;
            break;
        case prMoveTo:
            if (!Finish())
                return false;
            Figure.assign(1, R.Point);
            InFigure = true;
            FigureHasSegment = false;
            break;
        case prLineTo:
            if (!InFigure)
                return false;
            Figure.push_back(R.Point);
            FigureHasSegment = true;
            break;
        case prCurveTo:
        case prQCurveto:
        case prPolyline:
            if (!InFigure)
                return false;
            // Control points are tested as well: a curve stays within the hull of its points, so
            // if these lie on a line, the curve does too.
            Figure.insert(Figure.end(), R.Points.begin(), R.Points.end());
            FigureHasSegment = true;
            break;
        // The closing segment runs between points already in the figure and can't leave their
        // line.
        case prCloseFigure: break;
        case prArc:
        case prEllipse: return false;
        }
    }
    // Finish has to run first, as it adds the last figure's segments to AnySegment.
    return Finish() && AnySegment;
}

// Tests a box first and then, for a line that extends beyond the tolerance in both directions, the
// distance to the line. From (0,0) to (10,0) with tolerance 4 the box grows by 2 above and below,
// and any point in it is a hit. The box excludes its right and bottom edges.
bool SvgLineHitTest(float Tolerance, TPointF P, TPointF A, TPointF B)
{
    if (!std::isfinite(Tolerance) || !std::isfinite(P.X) || !std::isfinite(P.Y))
        return false;
    double L = std::min(A.X, B.X);
    double R = std::max(A.X, B.X);
    double T = std::min(A.Y, B.Y);
    double Bt = std::max(A.Y, B.Y);
    // Taken before the box grows, because it depends on the line's real extent.
    const bool Wide = Tolerance < R - L && Tolerance < Bt - T;
    // Grows by 1 on each side while the tolerance exceeds the extent, in one
    // step.
    if (Tolerance > R - L) {
        const double Steps = std::ceil((Tolerance - (R - L)) / 2);
        L -= Steps;
        R += Steps;
    }
    if (Tolerance > Bt - T) {
        const double Steps = std::ceil((Tolerance - (Bt - T)) / 2);
        T -= Steps;
        Bt += Steps;
    }
    if (!(P.X >= L && P.X < R && P.Y >= T && P.Y < Bt))
        return false;
    if (!Wide)
        return true;
    const double DX = double(B.X) - A.X;
    const double DY = double(B.Y) - A.Y;
    const double Len = std::sqrt(DX * DX + DY * DY);
    if (Len <= 0)
        return true;
    const double Dist = std::fabs(DX * (double(P.Y) - A.Y) - DY * (double(P.X) - A.X)) / Len;
    return Dist < Tolerance;
}

// Counts letters without parsing. A move followed by several coordinate pairs counts once.
int CountSvgMoveTos(QStringView PathData)
{
    return int(PathData.count(u'M') + PathData.count(u'm'));
}

// "1 , 2" becomes "1,2". Space before a comma is already in R and is chopped off again; space
// after it is skipped in the input. Form feeds stay, and so do doubled commas.
QString NormalizeSvgCommas(const QString& Text)
{
    QString R;
    R.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (C == u',') {
            while (!R.isEmpty() && IsSvgSpace(R.back()) && R.back() != u'\f')
                R.chop(1);
            R += C;
            while (I + 1 < Text.size() && IsSvgSpace(Text[I + 1]) && Text[I + 1] != u'\f')
                ++I;
        } else
            R += C;
    }
    return R;
}

// Removes separators between transform functions, then those around the commas in their arguments:
// "translate(1 , 2) , scale(3)" becomes "translate(1,2)scale(3)".
QString NormalizeSvgTransformText(const QString& Text)
{
    QString R;
    R.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        R += Text[I];
        if (Text[I] == u')')
            while (I + 1 < Text.size() && ((IsSvgSpace(Text[I + 1]) && Text[I + 1] != u'\f') || Text[I + 1] == u','))
                ++I;
    }
    return NormalizeSvgCommas(R);
}

// Returns the index in Qt's list of writable types, or -1, in which case EncoderId is left
// untouched. The comparison is case-sensitive, and EncoderId may be null.
int FindGdipEncoder(const QString& MimeType, QByteArray* EncoderId)
{
    const QList<QByteArray> Types = QImageWriter::supportedMimeTypes();
    int Found = -1;
    for (int I = 0; I < Types.size(); ++I)
        if (QString::fromLatin1(Types[I]) == MimeType) {
            Found = I;
            if (EncoderId)
                *EncoderId = Types[I];
        }
    return Found;
}
