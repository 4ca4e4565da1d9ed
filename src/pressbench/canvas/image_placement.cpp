/*
 * Computes rectangles, scales and tile origins for images and draws nothing itself; the drawing is
 * left to callbacks. For SVG, the root tag is cut out of the lower-cased text and packed into one
 * number, which FitViewBox later unpacks into scales and offsets. For CSS backgrounds,
 * PlaceBackground settles size, position and drawing kind, and DrawBackgroundLayer turns the
 * result into one rectangle or a tiling origin. Tiling origins may have any size or sign until
 * ImageTileGrid reduces them into one tile. The functions share no state.
 */
#include "pressbench/canvas/image_placement.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/css/background_transform_shadow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype SvgHeadLength = 16384;

bool IsSpace(QChar c)
{
    return c.unicode() <= 0x20;
}

// The text lower-cased with every comment removed; an unterminated comment
// cuts the text where it starts.
QString WithoutComments(QStringView Text)
{
    // Cut before lower-casing, so a long text costs no more than its head. Names and keywords are
    // compared in lower case from here on.
    const QString Lower = Text.left(SvgHeadLength).toString().toLower();
    QString Result;
    qsizetype From = 0;
    while (From < Lower.size()) {
        const qsizetype Start = Lower.indexOf(QLatin1String("<!--"), From);
        if (Start < 0) {
            Result += QStringView(Lower).mid(From);
            break;
        }
        Result += QStringView(Lower).mid(From, Start - From);
        // The search starts behind the opening mark, so "<!-->" does not close itself.
        const qsizetype End = Lower.indexOf(QLatin1String("-->"), Start + 4);
        if (End < 0)
            break;
        From = End + 3;
    }
    return Result;
}

// The first "<svg" tag (name followed by a space, "/" or ">") up to its
// first ">" outside quotes; empty when there is none.
QStringView FindSvgTag(QStringView Text)
{
    qsizetype Start = Text.indexOf(QLatin1String("<svg"));
    while (Start >= 0) {
        // A longer name such as "<svgfoo" is passed over and the search goes on behind it.
        const qsizetype After = Start + 4;
        if (After >= Text.size())
            return {};
        const QChar c = Text[After];
        if (IsSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>'))
            break;
        Start = Text.indexOf(QLatin1String("<svg"), After);
    }
    if (Start < 0)
        return {};
    // A null Quote means outside quotes. A ">" inside a quoted value does not end the tag, and
    // without a closing ">" the tag runs to the end of the text.
    QChar Quote;
    qsizetype i = Start + 4;
    for (; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (!Quote.isNull()) {
            if (c == Quote)
                Quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            Quote = c;
        else if (c == QLatin1Char('>'))
            break;
    }
    return Text.mid(Start, i - Start);
}

qsizetype SkipSpaces(QStringView S, qsizetype i)
{
    while (i < S.size() && IsSpace(S[i]))
        ++i;
    return i;
}

// Byte 0 of the packed value, from the viewBox value: four numbers with a
// positive width and height.
bool HasUsableViewBox(const QString& Value)
{
    QString V = Value;
    V.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList Tokens = V.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    float Numbers[4] = {};
    int Count = 0;
    for (const QString& Token : Tokens) {
        // Tokens after the fourth are not looked at: "0,0,24 24 x" is usable, "0 0 24" is not.
        if (Count == 4)
            break;
        bool Ok = false;
        Numbers[Count] = Token.toFloat(&Ok);
        if (!Ok)
            return false;
        ++Count;
    }
    return Count == 4 && Numbers[2] > 0 && Numbers[3] > 0;
}

// Any other keyword counts as centred.
quint8 AlignOf(QStringView Part, QLatin1String Min, QLatin1String Max)
{
    if (Part == Min)
        return haaMin;
    return Part == Max ? haaMax : haaMid;
}

}  // namespace

QString ReadTagAttribute(QStringView Tag, QStringView Name)
{
    for (qsizetype At = Tag.indexOf(Name); At >= 0; At = Tag.indexOf(Name, At + 1)) {
        // The name must follow a space, so "data-viewbox" is no match for "viewbox".
        if (At == 0 || !IsSpace(Tag[At - 1]))
            continue;
        qsizetype i = SkipSpaces(Tag, At + Name.size());
        // A longer name that merely starts with Name has no "=" here, and the search goes on.
        if (i >= Tag.size() || Tag[i] != QLatin1Char('='))
            continue;
        i = SkipSpaces(Tag, i + 1);
        if (i >= Tag.size() || (Tag[i] != QLatin1Char('"') && Tag[i] != QLatin1Char('\'')))
            return {};
        const qsizetype End = Tag.indexOf(Tag[i], i + 1);
        // The value ends at the same kind of quote that opened it; without one it takes the rest
        // of the tag.
        return Tag.mid(i + 1, (End < 0 ? Tag.size() : End) - i - 1).toString();
    }
    return {};
}

quint32 ReadSvgAspectRatio(QStringView Text)
{
    // Tag is a view into Clean, so Clean has to outlive it.
    const QString Clean = WithoutComments(Text);
    const QStringView Tag = FindSvgTag(Clean);
    if (Tag.isEmpty() || !HasUsableViewBox(ReadTagAttribute(Tag, u"viewbox")))
        return 0;
    // These defaults, meet and centred on both axes, stand when the attribute is absent; unknown
    // tokens leave them unchanged.
    quint32 Mode = hamMeet;
    quint32 AlignX = haaMid;
    quint32 AlignY = haaMid;
    const QString Ratio = ReadTagAttribute(Tag, u"preserveaspectratio");
    for (const QString& Token : Ratio.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (Token == QLatin1String("none"))
            Mode = hamNone;
        else if (Token == QLatin1String("slice"))
            Mode = hamSlice;
        else if (Token.size() == 8 && Token[0] == QLatin1Char('x') && Token[4] == QLatin1Char('y')) {
            AlignX = AlignOf(QStringView(Token).left(4), QLatin1String("xmin"), QLatin1String("xmax"));
            AlignY = AlignOf(QStringView(Token).mid(4), QLatin1String("ymin"), QLatin1String("ymax"));
        }
    }
    // Byte 0 marks a usable view box, byte 1 holds the mode, bytes 2 and 3 the alignments.
    // "xMinYMax slice" packs hamSlice, haaMin and haaMax.
    return 1 | (Mode << 8) | (AlignX << 16) | (AlignY << 24);
}

bool FitViewBox(quint32 AspectRatio, float W, float H, float RW, float RH, THtViewBoxFit& Fit)
{
    Fit = THtViewBoxFit();
    if ((AspectRatio & 0xFF) != 1 || W <= 0 || H <= 0 || RW <= 0 || RH <= 0)
        return false;
    // The height the width would give may differ from RH by less than 1 % or one unit, whichever
    // is larger: 100 x 50 into 200 x 101 differs by 1, below 1.01, and needs no fit.
    if (std::abs(RH - RW * H / W) < std::max(0.01f * RH, 1.0f))
        return false;
    Fit.sx = RW / W;
    Fit.sy = RH / H;
    // Meet takes the smaller scale, slice the larger, none keeps both. For 100 x 50 in 200 x 200
    // the scales are 2 and 4: meet uses 2 and, centred, oy = (200 - 100) / 2 = 50; slice uses 4
    // and ox = (200 - 400) / 2 = -100, so the image sticks out on both sides.
    const quint8 Mode = quint8(AspectRatio >> 8);
    if (Mode == hamSlice)
        Fit.sx = Fit.sy = std::max(Fit.sx, Fit.sy);
    else if (Mode != hamNone)
        Fit.sx = Fit.sy = std::min(Fit.sx, Fit.sy);
    const auto Factor = [](quint8 Align) { return Align == haaMin ? 0.0f : Align == haaMax ? 1.0f : 0.5f; };
    Fit.ox = (RW - Fit.sx * W) * Factor(quint8(AspectRatio >> 16));
    Fit.oy = (RH - Fit.sy * H) * Factor(quint8(AspectRatio >> 24));
    return true;
}

THtTileGrid ImageTileGrid(const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin, bool RepeatX,
                          bool RepeatY)
{
    THtTileGrid Grid;
    // Written as negated comparisons so that NaN is refused as well.
    if (!(TileWidth > 0) || !(TileHeight > 0))
        return Grid;
    // Brings an origin into 0..Tile: with tiles of 20, 45 becomes 5 and -5 becomes 15. The first
    // tile then starts at or before the near edge.
    const auto Reduce = [](float O, float Tile) {
        float Result = O - Tile * std::trunc(O / Tile);
        return Result < 0 ? Result + Tile : Result;
    };
    Grid.OriginX = Reduce(Origin.X, TileWidth);
    Grid.OriginY = Reduce(Origin.Y, TileHeight);
    const double W = double(R.Right) - R.Left;
    const double H = double(R.Bottom) - R.Top;
    // The origin counts towards the length to cover: width 100, origin 15 and tile 20 need
    // ceil(115 / 20) = 6 columns, from -15 to 105. An axis that does not repeat gets one tile.
    const double Columns = RepeatX ? std::ceil((W + Grid.OriginX) / TileWidth) : 1;
    const double Rows = RepeatY ? std::ceil((H + Grid.OriginY) / TileHeight) : 1;
    // Compared as doubles, before the conversion to qint64, so huge counts cannot overflow. An
    // empty area with origin 0 gives 0 tiles here.
    if (Rows < 1 || Columns < 1 || Rows * Columns > double(MaxImageTiles))
        return Grid;
    Grid.Columns = qint64(Columns);
    Grid.Rows = qint64(Rows);
    return Grid;
}

namespace {

// Zoomed value of a measure of a frozen background (evaluation may update
// the measure's calc value, so a copy is read).
float Zoomed(const TMeasure& M)
{
    TMeasure Copy = M;
    return float(Copy.GetZoomedValue());
}

// The tiling origin on a repeating axis, else the move of the near edge.
void PlaceAxis(const TMeasure& Position, bool Repeats, float Extent, float Size, float& Near, float Far, float& Origin,
               TMeasureFlag CenterFlag, TMeasureFlag FarFlag, TMeasureFlag NearFlag)
{
    const bool Center = Position.Flags.Has(CenterFlag);
    const bool AtFar = Position.Flags.Has(FarFlag);
    const bool Explicit = !Position.GetAuto() && !Position.Flags.Has(NearFlag);
    // An origin is subtracted from the tile corner, hence the minus signs. Extent 100 and size 30,
    // centred, give -35, which ImageTileGrid reduces to 25: tiles start at -25, 5 and 35, and the
    // one from 35 to 65 is in the middle.
    if (Repeats) {
        if (Center)
            Origin = -(Extent - Size) / 2;
        else if (AtFar)
            Origin = -(Extent - Size);
        else if (Explicit)
            Origin = -Zoomed(Position);
    } else if (Center)
        Near += (Extent - Size) / 2;
    else if (AtFar)
        Near = Far - Size;
    else if (Explicit)
        Near += Zoomed(Position);
}

}  // namespace

THtBackgroundPlacement PlaceBackground(const TRectF& R, qint32 ImageWidth, qint32 ImageHeight,
                                       const TElementBackground& Background)
{
    THtBackgroundPlacement P;
    P.Area = R;
    if (ImageWidth < 1 || ImageHeight < 1)
        return P;
    const float RW = R.Right - R.Left;
    const float RH = R.Bottom - R.Top;
    const float a = float(ImageWidth) / float(ImageHeight);
    float w = float(ImageWidth);
    float h = float(ImageHeight);
    if (Background.SizeKind == bsCover || Background.SizeKind == bsContain) {
        const bool Contain = Background.SizeKind == bsContain;
        // One test serves both kinds: contain fits the tighter side, cover the other one. A square
        // image in 200 x 100 becomes 100 x 100 for contain and 200 x 200 for cover.
        if ((RW < RH * a) == Contain) {
            w = RW;
            h = RW / a;
        } else {
            h = RH;
            w = RH * a;
        }
        P.Draw = hbdSized;
    } else {
        const bool ExplicitW = Background.SizeKind == bsSize && !Background.SizeX.GetAuto();
        const bool ExplicitH = Background.SizeKind == bsSize && !Background.SizeY.GetAuto();
        if (ExplicitW)
            w = Zoomed(Background.SizeX);
        if (ExplicitH)
            h = Zoomed(Background.SizeY);
        // With one size given, the other follows the image's proportions: 40 x 20 at width 100
        // gets height 50. With both given they may be distorted.
        if (ExplicitW && !ExplicitH)
            h = w * float(ImageHeight) / float(ImageWidth);
        else if (ExplicitH && !ExplicitW)
            w = float(ImageWidth) / float(ImageHeight) * h;
        P.Draw = Background.Repeat == brNoRepeat ? hbdSingle : hbdTiled;
    }
    P.Width = w;
    P.Height = h;
    P.RepeatX = Background.Repeat == brRepeat || Background.Repeat == brRepeatX;
    P.RepeatY = Background.Repeat == brRepeat || Background.Repeat == brRepeatY;
    // A covering or contained picture is drawn once, so its position moves
    // it also where the layer repeats: a tiling origin would be left unused
    // and "center / cover" would show the picture's top left corner.
    const bool Once = P.Draw == hbdSized;
    // PlaceAxis moves Area.Left or sets OriginX, not both. The far edge comes from R, which stays
    // unmoved.
    PlaceAxis(Background.PositionX, P.RepeatX && !Once, RW, w, P.Area.Left, R.Right, P.OriginX, mfCenter, mfRight,
              mfLeft);
    PlaceAxis(Background.PositionY, P.RepeatY && !Once, RH, h, P.Area.Top, R.Bottom, P.OriginY, mfCenter, mfBottom,
              mfTop);
    return P;
}

void ForEachImageTile(const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin, bool RepeatX,
                      bool RepeatY, const std::function<void(const TRectF&)>& Draw)
{
    const THtTileGrid Grid = ImageTileGrid(R, TileWidth, TileHeight, Origin, RepeatX, RepeatY);
    for (qint64 i = 0; i < Grid.Rows; ++i)
        for (qint64 j = 0; j < Grid.Columns; ++j) {
            // Computed from the index instead of adding up widths, so rounding errors do not grow
            // along a row. Tiles are handed over whole, even where they reach beyond R.
            const float X = R.Left + float(j) * TileWidth - Grid.OriginX;
            const float Y = R.Top + float(i) * TileHeight - Grid.OriginY;
            Draw(TRectF{X, Y, X + TileWidth, Y + TileHeight});
        }
}

void DrawBackgroundLayer(const THtBackgroundPlacement& P, float OriginDeltaX, float OriginDeltaY,
                         const std::function<void(const TRectF&)>& DrawOnce,
                         const std::function<void(const TPointF& Origin)>& DrawTiled)
{
    const float L = P.Area.Left;
    const float T = P.Area.Top;
    switch (P.Draw) {
    case hbdNone: break;
    case hbdSized: DrawOnce(TRectF{L, T, L + P.Width, T + P.Height}); break;
    case hbdSingle:
        // The horizontal delta is added, the vertical one subtracted.
        DrawOnce(TRectF{L + OriginDeltaX, T - OriginDeltaY, L + P.Width + OriginDeltaX, T + P.Height - OriginDeltaY});
        break;
    // The callback gets just the origin, not yet reduced; area, tile size and repeat flags have to
    // be read from P.
    case hbdTiled: DrawTiled(TPointF{OriginDeltaX + P.OriginX, OriginDeltaY + P.OriginY}); break;
    }
}
