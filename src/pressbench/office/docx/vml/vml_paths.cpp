// VML path shapes drawn as inline SVG: a single straight segment goes to
// the line stroke, any other path of moves, lines, curves and closes becomes
// a fill path and a stroke path, dashes laid out by hand. Shapes that ask
// for more than that stay the CSS box their prepared style draws.

#include "pressbench/office/docx/vml/vml_paths.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/vml/vml_nodes.h"

#include <cmath>

namespace {

bool IsBlankChar(QChar C)
{
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r';
}

// Lower-case letters alone end an argument. An upper-case letter stays inside the argument and
// makes the number parsing fail, and since "e" is a command no exponent can be written.
bool IsCommandLetter(QChar C)
{
    return C >= u'a' && C <= u'z';
}

// The argument after the command at Pos: up to the next lower-case letter.
QStringView ArgumentAt(QStringView Text, qsizetype& Pos)
{
    // Pos enters just behind the command letter and leaves on the next one or at the end, so
    // "l5,5x" gives "5,5" and Pos stays on "x".
    const qsizetype Start = Pos;
    while (Pos < Text.size() && !IsCommandLetter(Text[Pos]))
        ++Pos;
    return Text.mid(Start, Pos - Start);
}

// Takes exactly one pair. A missing half becomes Default, but a third number leaves a separator in
// the second half and fails, which is how a polyline is kept out of ParseStraightPath.
bool ParsePair(QStringView Argument, double Default, double& A, double& B)
{
    QString First;
    QString Second;
    return SplitCoordPair(Argument.toString(), First, Second) && ParseCoord(First, A, Default)
           && ParseCoord(Second, B, Default);
}

// Xs and Ys are sized ahead and PointCount tells how much is in use. The limits are checked before
// anything is written, so a refused point leaves the path as it was.
bool AddPoint(TDocxVmlPath& Path, double X, double Y)
{
    if (Path.PointCount >= VmlPathMaxPoints || IsOutOfRange(X) || IsOutOfRange(Y))
        return false;
    if (Path.PointCount == int(Path.Xs.size())) {
        const size_t Size = 2 * Path.Xs.size() + 16;
        Path.Xs.resize(Size);
        Path.Ys.resize(Size);
    }
    Path.Xs[size_t(Path.PointCount)] = X;
    Path.Ys[size_t(Path.PointCount)] = Y;
    ++Path.PointCount;
    Path.MinX = std::min(Path.MinX, X);
    Path.MaxX = std::max(Path.MaxX, X);
    Path.MinY = std::min(Path.MinY, Y);
    Path.MaxY = std::max(Path.MaxY, Y);
    return true;
}

// Must go with the matching AddPoint calls: one point for codes 0 and 1, three for 2 and none for
// 3. SplitSubpaths and SubpathToSvg find their points by these counts alone.
void AddCmd(TDocxVmlPath& Path, std::uint8_t Cmd)
{
    if (Path.CmdCount == int(Path.Cmds.size()))
        Path.Cmds.resize(2 * Path.Cmds.size() + 16);
    Path.Cmds[size_t(Path.CmdCount++)] = Cmd;
}

// The coordinate extent or origin of "coordsize" or "coordorigin".
bool ReadCoordPair(const QString& Text, double Default, double& A, double& B, bool* FirstEmpty = nullptr,
                   bool* SecondEmpty = nullptr)
{
    // An absent attribute gives Default twice and leaves the empty flags untouched. A written pair
    // such as ",1000" gives Default for the first half and sets FirstEmpty to true, so the caller
    // can tell the two cases apart.
    A = B = Default;
    if (Text.isEmpty())
        return true;
    QString First;
    QString Second;
    if (!SplitCoordPair(Text, First, Second) || !ParseCoord(First, A, Default) || !ParseCoord(Second, B, Default))
        return false;
    if (FirstEmpty)
        *FirstEmpty = First.isEmpty();
    if (SecondEmpty)
        *SecondEmpty = Second.isEmpty();
    return true;
}

// Checks shared by both drawing routes. Rotation is read from the prepared style, but the position
// from the element's own attribute, so only a position the document itself writes counts. Text
// boxes, text paths and images need the CSS box.
bool CommonPreconditions(TDOCXVShapeNode* Node, const TCSSStyleSet& Target)
{
    if (!Target.GetValue(u"rotation").isEmpty())
        return false;
    TCSSStyleSet Written;
    Written.Parse(Node->GetAttribute(u"style"));
    if (Written.GetValue(u"position").toLower() != u"absolute")
        return false;
    return !Node->NodebyName(u"v:textbox") && !Node->NodebyName(u"v:textpath") && !Node->NodebyName(u"v:imagedata");
}

bool SizeOutOfRange(double V)
{
    return V < 0 || V > 1e9;
}

// Called only once markup exists. The SVG then paints the fill and stroke, and a background or
// border left on the div would show a rectangle around the shape.
void RemoveBoxDeclarations(TCSSStyleSet& Target)
{
    for (const char16_t* Name : {u"background-color", u"background", u"opacity", u"border-color", u"border-width"})
        Target.SetValue(QString::fromUtf16(Name), QString());
}

// Accepts only what one flat fill colour and one single stroke can show. Any other fill type, an
// image reference, a colour on the fill element or a compound line style leaves the shape to its
// CSS box.
bool HasPlainFillAndStroke(TDOCXVShapeNode* Node)
{
    const QString FillType = Node->ChildAttr(u"v:fill", u"type").trimmed().toLower();
    if (!FillType.isEmpty() && FillType != u"solid")
        return false;
    for (const char16_t* Attr : {u"r:id", u"o:relid", u"src", u"color"})
        if (!Node->ChildAttr(u"v:fill", QStringView(Attr)).isEmpty())
            return false;
    // A fill declared solid does not use its second colour (some writers
    // always give one).
    if (FillType != u"solid" && !Node->ChildAttr(u"v:fill", u"color2").isEmpty())
        return false;
    if (IsVmlFalse(Node->ChildAttr(u"v:fill", u"on")))
        return false;
    const QString LineStyle = Node->ChildAttr(u"v:stroke", u"linestyle").trimmed().toLower();
    if (!LineStyle.isEmpty() && LineStyle != u"single")
        return false;
    return !IsVmlFalse(Node->ChildAttr(u"v:path", u"fillok")) && !IsVmlFalse(Node->ChildAttr(u"v:path", u"strokeok"));
}

void AddSvgPoint(TFastString& Out, QChar Cmd, double X, double Y)
{
    Out.AddChar(Cmd).Add(SvgNumber(X)).AddChar(u' ').Add(SvgNumber(Y));
}

void AddAttr(TFastString& Out, QStringView Name, QStringView Value)
{
    Out.AddChar(u' ').Add(Name).Add(QStringView(u"=\"")).Add(Value).AddChar(u'"');
}

}  // namespace

// Written as a negated comparison so that NaN, which fails every ordered comparison, counts as out
// of range too.
bool IsOutOfRange(double V)
{
    return !(std::fabs(V) <= 1e9);
}

QString SvgNumber(double V)
{
    return FloatToStrDec(2, V);
}

// Blank text succeeds with Default. Otherwise the text is an optional minus, digits and at most
// one point: "-.5" and "5." pass, while "+5", "1e3" and "-" fail. On failure Value keeps Default.
bool ParseCoord(QStringView Text, double& Value, double Default)
{
    Value = Default;
    const QStringView T = Text.trimmed();
    if (T.isEmpty())
        return true;
    qsizetype I = T.startsWith(u'-') ? 1 : 0;
    int IntDigits = 0;
    int FracDigits = 0;
    bool Point = false;
    for (; I < T.size(); ++I) {
        const QChar C = T[I];
        if (C == u'.' && !Point)
            Point = true;
        else if (C >= u'0' && C <= u'9')
            (Point ? FracDigits : IntDigits)++;
        else
            return false;
    }
    if (IntDigits + FracDigits == 0 || IntDigits > 12)
        return false;
    const double V = FastStrToFloat(T);
    if (IsOutOfRange(V))
        return false;
    Value = V;
    return true;
}

// A comma wins over a space, so "10, 20" splits at the comma and trimming drops the space. Text
// without either is the first half alone, with the second left empty. A separator remaining in the
// second half means more than two items.
bool SplitCoordPair(const QString& Text, QString& First, QString& Second)
{
    const QString T = Text.trimmed();
    qsizetype Sep = T.indexOf(u',');
    if (Sep < 0)
        Sep = T.indexOf(u' ');
    if (Sep < 0) {
        First = T;
        Second.clear();
        return true;
    }
    First = T.left(Sep).trimmed();
    Second = T.mid(Sep + 1).trimmed();
    return !Second.contains(u',') && !Second.contains(u' ');
}

// Numbers is a buffer reused from command to command: it only grows, and just the first Count
// entries belong to this argument. An empty argument succeeds with Count 0.
bool ParsePathNumbers(QStringView Argument, std::vector<double>& Numbers, int& Count)
{
    Count = 0;
    const QStringView T = Argument.trimmed();
    if (T.isEmpty())
        return true;
    // One comma anywhere makes commas the only separator, and an empty item then counts as 0:
    // "5,,7" gives 5, 0, 7 and "," gives 0, 0. Without commas, runs of spaces separate and no
    // zeros are implied.
    const bool Commas = T.contains(u',');
    auto Add = [&Numbers, &Count](QStringView Item) {
        Item = Item.trimmed();
        double V = 0;
        if (Item.size() > VmlNumberMaxChars || !ParseCoord(Item, V, 0))
            return false;
        if (Count == int(Numbers.size()))
            Numbers.resize(Numbers.empty() ? 16 : 2 * Numbers.size() + 16);
        Numbers[size_t(Count++)] = V;
        return true;
    };
    qsizetype Start = 0;
    while (Start <= T.size()) {
        qsizetype End = Start;
        if (Commas) {
            while (End < T.size() && T[End] != u',')
                ++End;
            if (!Add(T.mid(Start, End - Start)))
                return false;
        } else {
            while (Start < T.size() && T[Start] == u' ')
                ++Start;
            if (Start == T.size())
                break;
            End = Start;
            while (End < T.size() && T[End] != u' ')
                ++End;
            if (!Add(T.mid(Start, End - Start)))
                return false;
        }
        Start = End + 1;
    }
    return true;
}

// Recognises one move followed by one segment, tracked by State: 0 nothing yet, 1 start point
// read, 2 end point read. "m10,10r5,0e" gives 10,10 to 15,10. A second segment fails here and is
// left to ParseVmlPath.
bool ParseStraightPath(const QString& Path, double& X1, double& Y1, double& X2, double& Y2)
{
    X1 = Y1 = X2 = Y2 = 0;
    const QString T = Path.trimmed();
    const QStringView Text(T);
    int State = 0;
    qsizetype Pos = 0;
    while (Pos < Text.size()) {
        const QChar C = Text[Pos];
        if (IsBlankChar(C)) {
            ++Pos;
            continue;
        }
        if (C == u'n' && Pos + 1 < Text.size() && Text[Pos + 1] == u'f') {
            Pos += 2;
            continue;
        }
        ++Pos;
        const QStringView Arg = ArgumentAt(Text, Pos);
        double A = 0;
        double B = 0;
        if (C == u'm' && State == 0) {
            if (!ParsePair(Arg, 0, X1, Y1))
                return false;
            State = 1;
        } else if ((C == u'l' || C == u'r') && State == 1) {
            if (!ParsePair(Arg, 0, A, B))
                return false;
            X2 = C == u'l' ? A : X1 + A;
            Y2 = C == u'l' ? B : Y1 + B;
            State = 2;
        } else if (!(C == u'e' && State == 2 && Arg.trimmed().isEmpty())) {
            return false;
        }
    }
    return State == 2;
}

// Parses the whole path or fails; on false Path may hold a partial result and must not be used.
// Commands outside the list, "n" among them, fail, so such a shape keeps its CSS box.
bool ParseVmlPath(const QString& Text, TDocxVmlPath& Path)
{
    Path = TDocxVmlPath();
    const QString Trimmed = Text.trimmed();
    const QStringView T(Trimmed);
    std::vector<double> Numbers;
    // Current tells that a move has been seen, Closed that the subpath has been closed. Lines,
    // curves and closes need the first and not the second, so after "x" only "m" or "e" can
    // follow. CX, CY is the pen and SX, SY the start of the subpath.
    bool Current = false;
    bool Closed = false;
    bool Ended = false;
    double CX = 0;
    double CY = 0;
    double SX = 0;
    double SY = 0;
    qsizetype Pos = 0;
    while (Pos < T.size()) {
        const QChar C = T[Pos++];
        if (Ended)
            return false;
        int N = 0;
        if (!ParsePathNumbers(ArgumentAt(T, Pos), Numbers, N))
            return false;
        switch (C.unicode()) {
        case u'm':
            if (N != 2)
                return false;
            CX = SX = Numbers[0];
            CY = SY = Numbers[1];
            AddCmd(Path, 0);
            if (!AddPoint(Path, CX, CY))
                return false;
            Current = true;
            Closed = false;
            break;
        case u'l':
        case u'r':
            if (!Current || Closed || N == 0 || N % 2 != 0)
                return false;
            // Each relative pair counts from the point before it: after "m10,10", "r5,0,0,5" gives
            // 15,10 and 15,15.
            for (int i = 0; i < N; i += 2) {
                CX = C == u'l' ? Numbers[size_t(i)] : CX + Numbers[size_t(i)];
                CY = C == u'l' ? Numbers[size_t(i) + 1] : CY + Numbers[size_t(i) + 1];
                AddCmd(Path, 1);
                if (!AddPoint(Path, CX, CY))
                    return false;
            }
            break;
        case u'c':
        case u'v':
            if (!Current || Closed || N == 0 || N % 6 != 0)
                return false;
            Path.HasCurves = true;
            for (int i = 0; i < N; i += 6) {
                // All three points of a "v" curve are relative to where the curve starts, so the
                // base is fixed before CX and CY move on to the end point.
                const double BX = C == u'c' ? 0 : CX;
                const double BY = C == u'c' ? 0 : CY;
                AddCmd(Path, 2);
                for (int k = 0; k < 6; k += 2)
                    if (!AddPoint(Path, BX + Numbers[size_t(i + k)], BY + Numbers[size_t(i + k) + 1]))
                        return false;
                CX = BX + Numbers[size_t(i) + 4];
                CY = BY + Numbers[size_t(i) + 5];
            }
            break;
        case u'x':
            if (!Current || Closed || N != 0)
                return false;
            AddCmd(Path, 3);
            Closed = true;
            CX = SX;
            CY = SY;
            break;
        case u'e':
            if (N != 0)
                return false;
            Ended = true;
            break;
        default: return false;
        }
    }
    return Path.CmdCount > 0;
}

// Relies on the order ParseVmlPath ensures: a move comes first, and nothing is drawn after a close
// without a new move. Moves without a segment are dropped, so the result can be empty for a valid
// path such as "m5,5e".
int SplitSubpaths(const TDocxVmlPath& Path, std::vector<TDocxVmlSub>& Subs)
{
    Subs.clear();
    int Point = 0;
    int Segments = 0;
    TDocxVmlSub Sub;
    bool Open = false;
    auto Finish = [&]() {
        if (!Open || Segments == 0)
            return;
        // An open subpath counts as a loop when it returns exactly to its start, which takes at
        // least four points: a triangle written "m0,0l9,0,9,9,0,0e", for example, or one curve
        // ending where it began.
        if (!Sub.Closed && Sub.PointCount >= 4) {
            const size_t F = size_t(Sub.FirstPoint);
            const size_t L = size_t(Sub.FirstPoint + Sub.PointCount - 1);
            Sub.ClosedLoop = Path.Xs[F] == Path.Xs[L] && Path.Ys[F] == Path.Ys[L];
        } else {
            Sub.ClosedLoop = Sub.Closed;
        }
        if (Subs.size() == Subs.capacity())
            Subs.reserve(2 * Subs.size() + 8);
        Subs.push_back(Sub);
    };
    for (int i = 0; i < Path.CmdCount; ++i) {
        const std::uint8_t Cmd = Path.Cmds[size_t(i)];
        if (Cmd == 0) {
            Finish();
            Sub = TDocxVmlSub();
            Sub.FirstCmd = i;
            Sub.FirstPoint = Point;
            Sub.PointCount = 1;
            Segments = 0;
            Open = true;
            ++Point;
        } else if (Cmd == 1 || Cmd == 2) {
            const int Points = Cmd == 1 ? 1 : 3;
            Sub.PointCount += Points;
            Point += Points;
            Sub.HasCurve = Sub.HasCurve || Cmd == 2;
            ++Segments;
        } else {
            Sub.Closed = true;
        }
        Sub.EndCmd = i + 1;
    }
    Finish();
    return int(Subs.size());
}

// Maps one axis from coordinate units to pixels: 10800 in an extent of 21600 and a box of 200
// gives 100. A zero extent collapses the axis to 0 instead of dividing by zero.
double MapCoord(double Extent, double Size, double Origin, double V)
{
    return Extent == 0 ? 0 : (V - Origin) * Size / Extent;
}

bool MapPathCoord(double& Result, double Extent, double Size, double Origin, double V)
{
    Result = 0;
    if (Extent == 0)
        return true;
    if (std::fabs(Extent) < 1e-6)
        return false;
    Result = MapCoord(Extent, Size, Origin, V);
    return !IsOutOfRange(Result);
}

// X and Y are the mapped points, indexed like Path.Xs. Close decides about "Z", not the close
// command in the path, so a fill can be closed while the stroke of the same open subpath stays
// open.
void SubpathToSvg(TFastString& Out, const TDocxVmlPath& Path, const std::vector<double>& X,
                  const std::vector<double>& Y, bool Close, const TDocxVmlSub& Sub)
{
    size_t P = size_t(Sub.FirstPoint);
    for (int i = Sub.FirstCmd; i < Sub.EndCmd; ++i)
        switch (Path.Cmds[size_t(i)]) {
        case 0:
            AddSvgPoint(Out, u'M', X[P], Y[P]);
            ++P;
            break;
        case 1:
            AddSvgPoint(Out, u'L', X[P], Y[P]);
            ++P;
            break;
        case 2:
            AddSvgPoint(Out, u'C', X[P], Y[P]);
            for (size_t k = 1; k < 3; ++k)
                Out.AddChar(u' ').Add(SvgNumber(X[P + k])).AddChar(u' ').Add(SvgNumber(Y[P + k]));
            P += 3;
            break;
        default: break;
        }
    if (Close)
        Out.AddChar(u'Z');
}

// Walks the edges and writes each dash as its own polyline. P holds lengths in multiples of the
// stroke width W and must not be empty; K counts the pieces, even ones drawn and odd ones left as
// gaps. With P 4, 3 and W 2, an edge of 10 pixels gets a dash of 8 and 2 pixels of the gap; the
// other 4 carry over to the next edge.
void DashedSubpathToSvg(TFastString& Out, const std::vector<double>& X, const std::vector<double>& Y, double W,
                        const std::vector<float>& P, const TDocxVmlSub& Sub)
{
    size_t K = 0;
    double Left = P[0] * W;
    // Outlives the edge loop so that a dash running round a corner goes on with "L" and stays one
    // joined line.
    bool MoveWritten = false;
    int Switches = 0;
    const int Last = Sub.FirstPoint + Sub.PointCount - 1;
    const int Edges = Sub.PointCount - 1 + (Sub.Closed ? 1 : 0);
    for (int e = 0; e < Edges; ++e) {
        const size_t A = size_t(Sub.FirstPoint + e);
        const size_t B = Sub.FirstPoint + e < Last ? A + 1 : size_t(Sub.FirstPoint);
        const double DX = X[B] - X[A];
        const double DY = Y[B] - Y[A];
        const double D = std::hypot(DX, DY);
        if (D == 0)
            continue;
        const double UX = DX / D;
        const double UY = DY / D;
        double T = 0;
        while (D - T > 1e-5 && Switches < VmlMaxDashSwitches) {
            const double S = std::min(Left, D - T);
            if (K % 2 == 0 && S > 0) {
                if (!MoveWritten) {
                    AddSvgPoint(Out, u'M', X[A] + UX * T, Y[A] + UY * T);
                    MoveWritten = true;
                }
                AddSvgPoint(Out, u'L', X[A] + UX * (T + S), Y[A] + UY * (T + S));
            }
            T += S;
            Left -= S;
            if (Left <= 1e-6) {
                ++K;
                Left = P[K % P.size()] * W;
                MoveWritten = false;
                ++Switches;
            }
        }
    }
}

double SubpathLength(const std::vector<double>& X, const std::vector<double>& Y, const TDocxVmlSub& Sub)
{
    if (Sub.HasCurve)
        return 0;
    double L = 0;
    const size_t First = size_t(Sub.FirstPoint);
    const size_t Last = First + size_t(Sub.PointCount) - 1;
    for (size_t i = First; i < Last; ++i)
        L += std::hypot(X[i + 1] - X[i], Y[i + 1] - Y[i]);
    if (Sub.Closed)
        L += std::hypot(X[First] - X[Last], Y[First] - Y[Last]);
    return L;
}

// Judges the digits without parsing: 0 for zeros only, such as "0.0", 1 for no digit at all, which
// covers a missing opacity, and 2 as soon as a digit from 1 to 9 appears, so both "0.5" and "1"
// give 2.
int OpacityDigits(const QString& Text)
{
    bool Zero = false;
    for (QChar C : Text) {
        if (C >= u'1' && C <= u'9')
            return 2;
        Zero = Zero || C == u'0';
    }
    return Zero ? 0 : 1;
}

void StraightShapeToLine(TDOCXVShapeNode* Node, TCSSStyleSet& Target, QString& Markup)
{
    Markup.clear();
    if (!CommonPreconditions(Node, Target))
        return;
    QString Path = Node->GetAttribute(u"path");
    // Without a path only this shape type is drawn, as the diagonal of the default 21600 square;
    // "m," reads as 0,0.
    if (Path.isEmpty()) {
        if (Node->GetAttribute(u"type") != u"#_x0000_t32")
            return;
        Path = QStringLiteral("m,l21600,21600e");
    }
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    if (Path.size() > VmlPathMaxChars || !ParseStraightPath(Path, X1, Y1, X2, Y2))
        return;
    double CW = 0;
    double CH = 0;
    double OX = 0;
    double OY = 0;
    if (!ReadCoordPair(Node->GetAttribute(u"coordsize"), 21600, CW, CH) || CW < 0 || CH < 0
        || !ReadCoordPair(Node->GetAttribute(u"coordorigin"), 0, OX, OY))
        return;
    const double W = Target.GetPixels(u"width");
    const double H = Target.GetPixels(u"height");
    if (SizeOutOfRange(W) || SizeOutOfRange(H))
        return;
    TPointF P1{float(MapCoord(CW, W, OX, X1)), float(MapCoord(CH, H, OY, Y1))};
    TPointF P2{float(MapCoord(CW, W, OX, X2)), float(MapCoord(CH, H, OY, Y2))};
    const QString Flip = Target.GetValue(u"flip").toLower();
    // Mirrors inside the box, after mapping to pixels: x 30 in a width of 100 becomes 70. "xy"
    // matches both tests.
    if (Flip.contains(u'x')) {
        P1.X = float(W - P1.X);
        P2.X = float(W - P2.X);
    }
    if (Flip.contains(u'y')) {
        P1.Y = float(H - P1.Y);
        P2.Y = float(H - P2.Y);
    }
    for (float V : {P1.X, P1.Y, P2.X, P2.Y})
        if (IsOutOfRange(V))
            return;
    const double DX = double(P2.X) - P1.X;
    const double DY = double(P2.Y) - P1.Y;
    if (DX * DX + DY * DY < 2.5e-5)
        return;
    Markup = VmlStrokeSVG(Node, P1, P2, 0, 0);
    if (!Markup.isEmpty())
        RemoveBoxDeclarations(Target);
}

void PathShapeToSvg(TDOCXVShapeNode* Node, TCSSStyleSet& Target, QString& Markup)
{
    Markup.clear();
    if (!CommonPreconditions(Node, Target))
        return;
    const QString PathText = Node->GetAttribute(u"path");
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    // Straight segments belong to StraightShapeToLine, and a shape with a type stays a CSS box
    // even when it has its own path.
    if (PathText.isEmpty() || PathText.size() > VmlPathMaxChars || ParseStraightPath(PathText, X1, Y1, X2, Y2)
        || !HasPlainFillAndStroke(Node) || !Node->GetAttribute(u"type").isEmpty())
        return;
    bool Fill = !IsVmlFalse(Node->GetAttribute(u"filled"));
    QString FillColor;
    if (Fill) {
        QString Text = Node->GetAttribute(u"fillcolor").trimmed();
        // Drops a bracketed suffix: "#ff0000 [3204]" becomes "#ff0000".
        if (const qsizetype Bracket = Text.indexOf(u'['); Bracket >= 0)
            Text = Text.left(Bracket).trimmed();
        if (Text.isEmpty())
            Text = QStringLiteral("white");
        const quint32 Color = ParseColor(Text);
        // The top byte is alpha; only a fully opaque colour goes on.
        if ((Color >> 24) != 255)
            return;
        FillColor = u'#' + ColorToHex6(Color);
        // Zero opacity drops the fill but still lets the stroke be drawn. Any non-zero digit
        // leaves the shape to its CSS box, since the path written below gets no opacity attribute.
        switch (OpacityDigits(Node->ChildAttr(u"v:fill", u"opacity").trimmed())) {
        case 0: Fill = false; break;
        case 2: return;
        default: break;
        }
    }
    bool Stroke = !IsVmlFalse(Node->GetAttribute(u"stroked")) && !IsVmlFalse(Node->ChildAttr(u"v:stroke", u"on"));
    double W = 0;
    if (Stroke) {
        W = Node->StrokeWeight();
        Stroke = W > 0 && Node->StrokeColor().trimmed().toLower() != u"transparent";
    }
    if (!Fill && !Stroke)
        return;
    double CW = 0;
    double CH = 0;
    double OX = 0;
    double OY = 0;
    bool FirstEmpty = false;
    bool SecondEmpty = false;
    if (!ReadCoordPair(Node->GetAttribute(u"coordsize"), 21600, CW, CH, &FirstEmpty, &SecondEmpty) || CW < 0 || CH < 0
        || !ReadCoordPair(Node->GetAttribute(u"coordorigin"), 0, OX, OY))
        return;
    const double BoxW = Target.GetPixels(u"width");
    const double BoxH = Target.GetPixels(u"height");
    if (SizeOutOfRange(BoxW) || SizeOutOfRange(BoxH) || (BoxW == 0 && BoxH == 0))
        return;
    TDocxVmlPath Path;
    std::vector<TDocxVmlSub> Subs;
    if (!ParseVmlPath(PathText, Path) || SplitSubpaths(Path, Subs) < 1)
        return;
    // A half-empty coordsize gives no extent to scale by. It is taken as 1000 only if the points
    // span exactly 0 to 1000 on that axis with origin 0; curves are refused because the bounds
    // include control points, which need not lie on the outline.
    if (FirstEmpty || SecondEmpty) {
        if (Path.HasCurves)
            return;
        if (FirstEmpty) {
            if (OX != 0 || Path.MinX != 0 || Path.MaxX != 1000)
                return;
            CW = 1000;
        }
        if (SecondEmpty) {
            if (OY != 0 || Path.MinY != 0 || Path.MaxY != 1000)
                return;
            CH = 1000;
        }
    }
    const QString Flip = Target.GetValue(u"flip").toLower();
    std::vector<double> X(size_t(Path.PointCount));
    std::vector<double> Y(size_t(Path.PointCount));
    for (size_t i = 0; i < X.size(); ++i) {
        if (!MapPathCoord(X[i], CW, BoxW, OX, Path.Xs[i]) || !MapPathCoord(Y[i], CH, BoxH, OY, Path.Ys[i]))
            return;
        if (Flip.contains(u'x'))
            X[i] = BoxW - X[i];
        if (Flip.contains(u'y'))
            Y[i] = BoxH - Y[i];
    }
    QString StrokeColor;
    QString Join = QStringLiteral("round");
    std::vector<float> Pattern;
    bool Dashed = false;
    if (Stroke) {
        StrokeColor = VmlColorToHex(Node->StrokeColor());
        const QString J = Node->ChildAttr(u"v:stroke", u"joinstyle").trimmed().toLower();
        if (J == u"miter" || J == u"bevel")
            Join = J;
        if (!Path.HasCurves && ParseVmlDashStyle(Node->ChildAttr(u"v:stroke", u"dashstyle"), Pattern)) {
            double Sum = 0;
            for (float V : Pattern)
                Sum += V;
            const double Period = Sum * W;
            double L = 0;
            for (const TDocxVmlSub& Sub : Subs)
                L += SubpathLength(X, Y, Sub);
            // Estimates the number of dashes and gaps: 700 pixels with pattern 4, 3 and width 1
            // make 100 periods of 2 pieces, so 200. Above VmlMaxDashPieces the stroke is drawn
            // solid.
            Dashed = Period > 0 && L / Period * double(Pattern.size()) <= VmlMaxDashPieces;
        }
    }
    TFastString FillData(1024);
    TFastString StrokeData(1024);
    for (const TDocxVmlSub& Sub : Subs) {
        // Every loop goes into one path, so with "evenodd" an inner loop cuts a hole in an outer
        // one. Open subpaths are stroked but not filled.
        if (Fill && Sub.ClosedLoop && Sub.PointCount >= 3)
            SubpathToSvg(FillData, Path, X, Y, true, Sub);
        if (Stroke) {
            if (Dashed)
                DashedSubpathToSvg(StrokeData, X, Y, W, Pattern, Sub);
            else
                SubpathToSvg(StrokeData, Path, X, Y, Sub.Closed, Sub);
        }
    }
    if (FillData.TotalLength() == 0 && StrokeData.TotalLength() == 0)
        return;
    TFastString Out;
    // Visible overflow keeps the outer half of a stroke on the box edge, and points mapped outside
    // the box.
    Out.Add(QStringView(u"<svg style=\"position:absolute;left:0;top:0;overflow:visible\">"));
    if (FillData.TotalLength() > 0) {
        Out.Add(QStringView(u"<path"));
        AddAttr(Out, u"fill", FillColor);
        AddAttr(Out, u"fill-rule", u"evenodd");
        AddAttr(Out, u"stroke", u"none");
        AddAttr(Out, u"d", FillData.AsString());
        Out.Add(QStringView(u"/>"));
    }
    if (StrokeData.TotalLength() > 0) {
        Out.Add(QStringView(u"<path"));
        AddAttr(Out, u"fill", u"none");
        AddAttr(Out, u"stroke", StrokeColor);
        AddAttr(Out, u"stroke-width", SvgNumber(W));
        AddAttr(Out, u"stroke-linejoin", Join);
        AddAttr(Out, u"d", StrokeData.AsString());
        Out.Add(QStringView(u"/>"));
    }
    Out.Add(QStringView(u"</svg>"));
    Markup = Out.AsString();
    RemoveBoxDeclarations(Target);
}
