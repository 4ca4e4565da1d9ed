/*
 * Holds a path as two parallel lists, points and type bytes, and converts it from and to painter
 * paths and from raw type arrays. The lists stay equally long; a figure starts with a PT_MOVETO
 * entry, takes Bezier points three at a time and may end with PT_CLOSEFIGURE on its last entry.
 * Callers pass the current point to LineTo and BezierTo, which use it only when a new figure has
 * to be opened.
 */
#include "platform/gdi/gdi_path_data.h"

void TGdiPathData::Clear()
{
    Points.clear();
    Types.clear();
}

void TGdiPathData::MoveTo(const QPointF& P)
{
    // Consecutive moves keep the last one.
    if (!Types.empty() && Types.back() == PT_MOVETO)
        Points.back() = P;
    else {
        Points.push_back(P);
        Types.push_back(PT_MOVETO);
    }
}

void TGdiPathData::LineTo(const QPointF& From, const QPointF& P)
{
    if (Types.empty() || (Types.back() & PT_CLOSEFIGURE))
        MoveTo(From);
    Points.push_back(P);
    Types.push_back(PT_LINETO);
}

void TGdiPathData::BezierTo(const QPointF& From, const QPointF& C1, const QPointF& C2, const QPointF& P)
{
    if (Types.empty() || (Types.back() & PT_CLOSEFIGURE))
        MoveTo(From);
    for (const QPointF& Q : {C1, C2, P}) {
        Points.push_back(Q);
        Types.push_back(PT_BEZIERTO);
    }
}

void TGdiPathData::CloseFigure()
{
    // A figure of one move has nothing to close.
    if (!Types.empty() && Types.back() != PT_MOVETO)
        Types.back() |= PT_CLOSEFIGURE;
}

void TGdiPathData::AddPath(const QPainterPath& Path, bool Closed)
{
    const int Count = Path.elementCount();
    int Start = 0;
    for (int I = 0; I < Count; ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        // True for the last element of each figure, so several closed figures in one path are each
        // closed.
        const bool Last = I + 1 == Count || Path.elementAt(I + 1).isMoveTo();
        switch (E.type) {
        case QPainterPath::MoveToElement:
            Start = I;
            // A figure that goes on from the open figure's end continues it.
            if (!Closed && !Types.empty() && !(Types.back() & PT_CLOSEFIGURE) && Types.back() != PT_MOVETO
                && Points.back() == QPointF(E))
                break;
            MoveTo(E);
            break;
        // A rectangle arrives as a move and four lines, the fourth back at the start: it is
        // dropped and the flag goes on the third. The count test keeps the line of a figure that
        // has no other.
        case QPainterPath::LineToElement:
            // A closed figure's line back to its start is the close flag.
            if (Last && Closed && QPointF(E) == QPointF(Path.elementAt(Start)) && I - Start > 1)
                break;
            Points.push_back(E);
            Types.push_back(PT_LINETO);
            break;
        // A curve's three elements come one by one and give the three PT_BEZIERTO entries.
        default:
            Points.push_back(E);
            Types.push_back(PT_BEZIERTO);
            break;
        }
        if (Last && Closed)
            CloseFigure();
    }
}

void TGdiPathData::Append(const TGdiPathData& Other)
{
    Points.insert(Points.end(), Other.Points.begin(), Other.Points.end());
    Types.insert(Types.end(), Other.Types.begin(), Other.Types.end());
}

void TGdiPathData::Transform(const QTransform& M)
{
    for (QPointF& P : Points)
        P = M.map(P);
}

QPainterPath TGdiPathData::ToPainterPath(Qt::FillRule Rule) const
{
    QPainterPath Out;
    Out.setFillRule(Rule);
    for (size_t I = 0; I < Points.size(); ++I) {
        const quint8 T = Types[I] & ~PT_CLOSEFIGURE;
        if (T == PT_MOVETO)
            Out.moveTo(Points[I]);
        else if (T == PT_BEZIERTO && I + 2 < Points.size()) {
            Out.cubicTo(Points[I], Points[I + 1], Points[I + 2]);
            // Steps to the curve's third point, the one whose flag the close test below must see.
            I += 2;
        } else
            Out.lineTo(Points[I]);
        if (Types[I] & PT_CLOSEFIGURE)
            Out.closeSubpath();
    }
    return Out;
}

QPointF TGdiPathData::FigureStart() const
{
    // Searches back for the latest move; a path without one answers (0, 0).
    for (size_t I = Types.size(); I-- > 0;)
        if (Types[I] == PT_MOVETO)
            return Points[I];
    return {};
}

bool GdiPathFromTypes(const QPointF* Points, const quint8* Types, int Count, const QPointF& Start, TGdiPathData& Out)
{
    if (Count < 0 || (Count > 0 && (!Points || !Types)))
        return false;
    // Built aside, so Out is untouched when a bad type or a cut-off Bezier group fails the call.
    TGdiPathData D;
    QPointF At = Start;
    D.MoveTo(Start);
    for (int I = 0; I < Count; ++I) {
        const quint8 T = Types[I] & ~PT_CLOSEFIGURE;
        switch (T) {
        case PT_MOVETO:
            D.MoveTo(Points[I]);
            At = Points[I];
            break;
        case PT_LINETO:
            D.LineTo(At, Points[I]);
            At = Points[I];
            break;
        case PT_BEZIERTO:
            if (I + 2 >= Count || (Types[I + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO
                || (Types[I + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return false;
            D.BezierTo(At, Points[I], Points[I + 1], Points[I + 2]);
            At = Points[I + 2];
            I += 2;
            break;
        default: return false;
        }
        if (Types[I] & PT_CLOSEFIGURE) {
            D.CloseFigure();
            // Closing brings the current point back to the figure's start: a line that follows
            // without a move begins there, as a new figure.
            At = D.FigureStart();
        }
    }
    // A lone leading move draws nothing.
    if (D.Types.size() == 1) {
        D.Points.erase(D.Points.begin());
        D.Types.erase(D.Types.begin());
    }
    Out = std::move(D);
    return true;
}
