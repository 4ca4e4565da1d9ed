// The player's model, header detection, main routine, coordinate mapping,
// object table, state stack and path output.

#include "pressbench/office/metafile/emf_player.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/metafile/metafile_reading.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Long enough to take in the device size in micrometres at offsets 100 and 104, which
// EmfFrameInPixels reads.
constexpr qint64 EmfHeaderSize = 108;
constexpr qint64 WmfHeaderSize = 18;
constexpr qint64 PlaceableHeaderSize = 22;
// Deeper SaveDC nesting is only counted, never copied.
constexpr size_t MaxSavedStates = 1024;
constexpr qint64 MaxObjectSlots = 65535;

// Fills up with zeros, so that a short file can still be read at the fixed header offsets.
QByteArray Padded(QByteArray Bytes, qint64 Size)
{
    if (Bytes.size() < Size)
        Bytes.append(QByteArray(Size - Bytes.size(), '\0'));
    return Bytes;
}

}  // namespace

THtEMFImage::THtEMFImage(QIODevice& Stream)
{
    ReadHeader(Stream);
}

THtEMFImage::~THtEMFImage() = default;

void THtEMFImage::ReadHeader(QIODevice& Stream)
{
    FData = Stream.readAll();
    FLimit = FData.size();
    FEmfHeader = Padded(FData.left(EmfHeaderSize), EmfHeaderSize);
    qint64 P = 0;
    const quint8 First = quint8(FEmfHeader[0]);
    // 0xD7 is the first byte of the placeable WMF key. That header adds 22 bytes and is the only
    // WMF form here that brings a size of its own.
    if (First == 0xD7) {
        const qint16 Left = ValueAt<qint16>(FEmfHeader, 6), Top = ValueAt<qint16>(FEmfHeader, 8);
        const qint16 Right = ValueAt<qint16>(FEmfHeader, 10), Bottom = ValueAt<qint16>(FEmfHeader, 12);
        const quint16 UnitsPerInch = ValueAt<quint16>(FEmfHeader, 14);
        // A zero unit count would divide by zero: such a file takes its size
        // from the window extent instead.
        auto Px = [UnitsPerInch](int v) {
            // 1440 / 15 is 96, so this converts to pixels at 96 per inch: 2880 units at 1440 to
            // the inch give 192.
            return UnitsPerInch ? RoundEven(double(v) * 1440 / (double(UnitsPerInch) * 15)) : 0;
        };
        FImageRect = {Px(Left), Px(Top), Px(Right), Px(Bottom)};
        P = PlaceableHeaderSize;
        FIsWmf = true;
    } else if (First == 1 && ValueAt<quint16>(FEmfHeader, 4) == 0x0300) {
        FIsWmf = true;
    }
    if (FIsWmf) {
        FWmfHeader = Padded(FData.mid(P, WmfHeaderSize), WmfHeaderSize);
        // ToHTML reads its bounds from the EMF header whatever the format, so the WMF bytes copied
        // there must be wiped to read as an empty rectangle.
        FEmfHeader.fill('\0');
        // WMF sizes count 16-bit words: a header of 9 words puts the first record 18 bytes after
        // P.
        FPos = P + qint64(ValueAt<quint16>(FWmfHeader, 2)) * 2;
        FEndPosition = P + qint64(ValueAt<quint32>(FWmfHeader, 6)) * 2;
        FHandleCap = ValueAt<quint16>(FWmfHeader, 10);
    } else {
        FWmfHeader = QByteArray(WmfHeaderSize, '\0');
        // The EMF header is itself the first record, so its size is the position of the next one.
        FPos = ValueAt<quint32>(FEmfHeader, 4);
        FEndPosition = ValueAt<quint32>(FEmfHeader, 48);
        FImageRect = {ValueAt<qint32>(FEmfHeader, 8), ValueAt<qint32>(FEmfHeader, 12), ValueAt<qint32>(FEmfHeader, 16),
                      ValueAt<qint32>(FEmfHeader, 20)};
        FHandleCap = ValueAt<quint16>(FEmfHeader, 56);
    }
    // Bounds the growth of the object table, whatever count the file states.
    FHandleCap = std::min(FHandleCap, MaxObjectSlots);
}

QString THtEMFImage::MetafileToHTML(const QByteArray& Bytes, const TRect& Rect, const QString& Style, bool TextOnly)
{
    QBuffer Stream;
    Stream.setData(Bytes);
    Stream.open(QIODevice::ReadOnly);
    THtEMFImage Player(Stream);
    // Set between construction and ToHTML: the constructor reads only the header, and the records
    // are played in ToHTML.
    Player.TextOnly = TextOnly;
    return Player.ToHTML(Rect, Style);
}

// Converts the frame, kept in hundredths of a millimetre, to device pixels. False means that the
// frame cannot serve as the view box, and ToHTML then uses the bounds.
bool THtEMFImage::EmfFrameInPixels(double& Left, double& Top, double& Right, double& Bottom) const
{
    const QByteArray& H = FEmfHeader;
    const double DevCx = ValueAt<qint32>(H, 72), DevCy = ValueAt<qint32>(H, 76);
    if (DevCx <= 0 || DevCy <= 0)
        return false;
    const double MmCx = ValueAt<qint32>(H, 80), MmCy = ValueAt<qint32>(H, 84);
    const double UmCx = ValueAt<qint32>(H, 100), UmCy = ValueAt<qint32>(H, 104);
    const quint32 Size = ValueAt<quint32>(H, 4);
    double Sx, Sy;
    if (Size >= 108 && UmCx > 0 && UmCy > 0) {
        // Pixels per hundredth of a millimetre. A device of 1920 pixels and 508000 micrometres has
        // 19200 / 508000, so a frame edge at 2540, one inch, lies at 96. The older millimetre
        // fields below give the same with 508, only with coarser rounding.
        Sx = DevCx * 10 / UmCx;
        Sy = DevCy * 10 / UmCy;
    } else {
        if (MmCx <= 0 || MmCy <= 0)
            return false;
        Sx = DevCx / (MmCx * 100);
        Sy = DevCy / (MmCy * 100);
    }
    Left = ValueAt<qint32>(H, 24) * Sx;
    Top = ValueAt<qint32>(H, 28) * Sy;
    Right = ValueAt<qint32>(H, 32) * Sx;
    Bottom = ValueAt<qint32>(H, 36) * Sy;
    if (Right - Left < 1 || Bottom - Top < 1)
        return false;
    const TRect B{ValueAt<qint32>(H, 8), ValueAt<qint32>(H, 12), ValueAt<qint32>(H, 16), ValueAt<qint32>(H, 20)};
    // Empty bounds cannot contradict the frame, so it is accepted.
    if (B.Left >= B.Right || B.Top >= B.Bottom)
        return true;
    // A frame that does not touch the drawn area would show an empty picture.
    return Right >= B.Left && Left <= B.Right && Bottom >= B.Top && Top <= B.Bottom;
}

QString THtEMFImage::ToHTML(const TRect& Rect, const QString& Style)
{
    // A file shorter than the end its header states is taken as cut off and gives no markup.
    if (FData.size() < FEndPosition)
        return QString();
    try {
        // The drawing state starts anew, but FPos is not rewound, so a player object serves for
        // one call.
        FState = TEMFState();
        FState.FontHeight = 16;
        FState.VertAlign = 1;
        FState.BackgroundColor = 0xFFFFFF;
        FState.WorldTransform.Reset();
        FEmfPlusWorld.Reset();
        FSavedWindowCx = FSavedWindowCy = 0;
        FOutput = std::make_unique<TFastString>(4096);
        PlayRecords();
        // PlayRecords leaves the limit at the end of the last record, so it is opened to the whole
        // data again.
        FLimit = FData.size();
        // Writes out a figure still pending after the last record.
        FlushPath(true, true);

        double FL = 0, FT = 0, FR = 0, FB = 0;
        const bool FrameValid = !FIsWmf && EmfFrameInPixels(FL, FT, FR, FB);
        TRect Bounds{ValueAt<qint32>(FEmfHeader, 8), ValueAt<qint32>(FEmfHeader, 12), ValueAt<qint32>(FEmfHeader, 16),
                     ValueAt<qint32>(FEmfHeader, 20)};
        // A WMF gets here with zero bounds and takes its window extent, or the saved one if the
        // current extent is not positive.
        if (Bounds.Left >= Bounds.Right) {
            Bounds = {0, 0, FState.WindowExtCx, FState.WindowExtCy};
            if (FIsWmf && Bounds.Left >= Bounds.Right && FSavedWindowCx != 0 && FSavedWindowCy != 0)
                Bounds = {0, 0, FSavedWindowCx, FSavedWindowCy};
        }
        // The caller's rectangle comes first, then the EMF frame, then the rectangle from the
        // header.
        TRect Image = FImageRect;
        if (Rect.Right != Rect.Left)
            Image = Rect;
        else if (FrameValid)
            Image = {0, 0, std::max(1, RoundEven(FR - FL)), std::max(1, RoundEven(FB - FT))};
        // Bounds and image stand in for each other when one is empty. Bounds go first, so with
        // both empty they stay empty.
        if (Bounds.Right == Bounds.Left || Bounds.Bottom == Bounds.Top)
            Bounds = Image;
        if (Image.Right == Image.Left && Image.Bottom == Image.Top)
            Image = Bounds;

        QString Defs;
        if (!FDefinitions.isEmpty())
            Defs = QStringLiteral("<defs>") + FDefinitions + QStringLiteral("</defs>");
        QString ViewBox;
        // This text closes the viewBox quote and opens that of preserveAspectRatio, which the
        // quote added in Head then closes; the two places must be changed together. The value
        // "none" lets the frame stretch to the image size in each direction by itself.
        if (FrameValid)
            ViewBox = FloatToStrDec(3, FL) + u' ' + FloatToStrDec(3, FT) + u' ' + FloatToStrDec(3, FR - FL) + u' '
                      + FloatToStrDec(3, FB - FT) + QStringLiteral("\" preserveAspectRatio=\"none");
        else
            ViewBox = QStringLiteral("%1 %2 %3 %4")
                          .arg(Bounds.Left)
                          .arg(Bounds.Top)
                          .arg(std::abs(qint64(Bounds.Right) - Bounds.Left))
                          .arg(std::abs(qint64(Bounds.Bottom) - Bounds.Top));
        QString Head =
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
        // A width in the caller's style replaces the size attributes.
        if (!Style.contains(QStringLiteral("width:")))
            Head += QStringLiteral(" width=\"%1\" height=\"%2\"")
                        .arg(std::abs(qint64(Image.Right) - Image.Left))
                        .arg(std::abs(qint64(Image.Bottom) - Image.Top));
        Head += QStringLiteral(" viewBox=\"") + ViewBox + QStringLiteral("\" style=\"") + Style + QStringLiteral("\">");
        const QString Body = FOutput->AsString();
        FOutput.reset();
        return Head + Defs + Body + QStringLiteral("</svg>");
    } catch (const std::exception&) {
        // A corrupt record makes the whole picture empty instead of half drawn, and the unfinished
        // output and path are released.
        FOutput.reset();
        FPath.reset();
        return QString();
    }
}

// Takes the corners in any order. The differences are formed in 64 bits, because two 32-bit
// coordinates can lie further apart than an int holds.
QString THtEMFImage::BoxAttributes(const TPoint& A, const TPoint& B)
{
    return QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
        .arg(std::min(A.X, B.X))
        .arg(std::min(A.Y, B.Y))
        .arg(std::abs(qint64(B.X) - A.X))
        .arg(std::abs(qint64(B.Y) - A.Y));
}

// --- the record loop

void THtEMFImage::PlayRecords()
{
    while (FPos < FEndPosition) {
        // The limit still stands at the end of the previous record and must be opened before the
        // next record's header can be read.
        FLimit = FData.size();
        const qint64 Start = FPos;
        quint32 Type;
        qint64 Size;
        if (FIsWmf) {
            // A WMF record starts with its size in words and a 16-bit type, an EMF record with a
            // 32-bit type and its size in bytes.
            const quint32 Words = U32();
            Type = U16();
            if (Type == 0)
                return;
            // Three words are the record header alone. A smaller size is refused, and with size 0
            // the loop would stay on the same record for ever.
            if (Words < 3)
                throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect WMF: zero length record"));
            Size = qint64(Words) * 2;
        } else {
            Type = U32();
            Size = U32();
            if (Type == 0xFFFFFFFF)
                return;
            if (Size < 8)
                throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect EMF: zero length record"));
        }
        // Handlers read no further than the record and the data.
        FLimit = std::min<qint64>(Start + Size, FData.size());
        if (FIsWmf)
            PlayWMF(quint16(Type), Start, Size);
        else
            PlayEMF(Type, Start, Size);
        // Whatever the handler read, the next record follows this one.
        FPos = Start + Size;
    }
}

std::vector<TPoint> THtEMFImage::ReadDevicePoints(qint64 Count, bool Points16)
{
    const int PointSize = Points16 ? 4 : 8;
    // The stated count is cut to the whole points left in the record before memory is taken for
    // them: 40 bytes hold 10 short points or 5 long ones.
    Count = std::clamp<qint64>(Count, 0, std::max<qint64>(FLimit - FPos, 0) / PointSize);
    std::vector<TPoint> Points(static_cast<size_t>(Count));
    for (TPoint& P : Points) {
        const TPoint L = Points16 ? Point16() : Point32();
        P = ToDevice(L.X, L.Y);
    }
    return Points;
}

void THtEMFImage::AddFigure(const std::vector<TPoint>& Points, bool Close)
{
    if (Points.empty())
        return;
    THtSVGWriter& Path = EnsurePath();
    Path.Move(Points[0].X, Points[0].Y);
    for (size_t i = 1; i < Points.size(); ++i) {
        Path.LineTo(Points[i].X, Points[i].Y);
        MarkDiagonal(Points[i - 1], Points[i]);
    }
    // Closing also decides about the fill, because FlushPath fills only path data that ends in
    // "z".
    if (Close)
        Path.Z();
}

// --- reading

quint8 THtEMFImage::U8()
{
    const quint8 v = ByteAt(FData, FPos, FLimit);
    // The position moves on even past the limit, so the fields after a cut-off one keep their
    // offsets.
    ++FPos;
    return v;
}

quint16 THtEMFImage::U16()
{
    // The low byte is read in a statement of its own, since C++ does not fix which operand of "|"
    // is evaluated first.
    const quint16 Lo = U8();
    return quint16(Lo | (quint16(U8()) << 8));
}

qint16 THtEMFImage::I16()
{
    return qint16(U16());
}

quint32 THtEMFImage::U32()
{
    const quint32 Lo = U16();
    return Lo | (quint32(U16()) << 16);
}

qint32 THtEMFImage::I32()
{
    return qint32(U32());
}

float THtEMFImage::F32()
{
    const quint32 Raw = U32();
    float v;
    std::memcpy(&v, &Raw, sizeof v);
    // Infinity and NaN become 0 and so cannot spread into the coordinates.
    return std::isfinite(v) ? v : 0.0f;
}

QByteArray THtEMFImage::Bytes(qint64 Count)
{
    QByteArray Result = BytesAt(FPos, Count);
    // Moves by the full count even if fewer bytes were returned, which keeps the following fields
    // in place.
    FPos += std::max<qint64>(Count, 0);
    return Result;
}

QByteArray THtEMFImage::BytesAt(qint64 Pos, qint64 Count) const
{
    const qint64 End = std::min<qint64>(FLimit, FData.size());
    if (Pos < 0 || Count <= 0 || Pos >= End)
        return QByteArray();
    // Cuts the range at the limit, so the result can be shorter than Count; Holds tells beforehand
    // whether a range is there in full.
    return FData.mid(Pos, std::min(Count, End - Pos));
}

bool THtEMFImage::Holds(qint64 Pos, qint64 Count) const
{
    return Pos >= 0 && Count >= 0 && Pos + Count <= std::min<qint64>(FLimit, FData.size());
}

TPoint THtEMFImage::Point32()
{
    const qint32 X = I32();
    return {X, I32()};
}

TPoint THtEMFImage::Point16()
{
    const qint16 X = I16();
    return {X, I16()};
}

TRect THtEMFImage::Rect32()
{
    TRect R;
    R.Left = I32();
    R.Top = I32();
    R.Right = I32();
    R.Bottom = I32();
    return R;
}

// --- coordinate mapping

TPoint THtEMFImage::PageToDevice(double X, double Y) const
{
    const TEMFState& S = FState;
    double x2, y2;
    // Maps the window onto the viewport: with extents of 1000 and 500 and both origins at 0, X 200
    // becomes 100. If either extent is 0, only the origins are applied, which avoids a division by
    // zero.
    if (S.ViewportExtCx != 0 && S.WindowExtCx != 0)
        x2 = double(S.ViewportExtCx) * (X - S.WindowOrgX) / S.WindowExtCx + S.ViewportOrgX;
    else
        x2 = X + S.ViewportOrgX - S.WindowOrgX;
    if (S.ViewportExtCy != 0 && S.WindowExtCy != 0)
        y2 = double(S.ViewportExtCy) * (Y - S.WindowOrgY) / S.WindowExtCy + S.ViewportOrgY;
    else
        y2 = Y + S.ViewportOrgY - S.WindowOrgY;
    return {RoundEven(x2), RoundEven(y2)};
}

TPoint THtEMFImage::ToDevice(double X, double Y) const
{
    const THtMatrixData& W = FState.WorldTransform;
    // The world transform comes first and is rounded to whole units before the page mapping, which
    // rounds once more. Merging the two steps could shift points by a pixel.
    const int x1 = RoundEven(X * W.M11() + Y * W.M21() + W.Dx());
    const int y1 = RoundEven(X * W.M12() + Y * W.M22() + W.Dy());
    return PageToDevice(x1, y1);
}

// For lengths, so the origins play no part. The result is negative when the extents have opposite
// signs.
double THtEMFImage::ScaleX(double V) const
{
    if (FState.ViewportExtCx != 0 && FState.WindowExtCx != 0)
        return V * FState.ViewportExtCx / FState.WindowExtCx;
    return V;
}

double THtEMFImage::ScaleLength(double H) const
{
    return ScaleX(H * FState.WorldTransform.M22());
}

float THtEMFImage::PenWidthPx() const
{
    float Width = FState.PenWidth;
    // Widths up to 1 are kept as they are, and wider pens do not shrink below 1: with extents of
    // 1000 to 500, a width of 10 gives 5, and 1.5 gives 1 instead of 0.75.
    if (Width > 1 && FState.ViewportExtCx != 0 && FState.WindowExtCx != 0)
        Width = std::max(float(Width * std::abs(double(FState.ViewportExtCx) / FState.WindowExtCx)), 1.0f);
    return Width;
}

// --- paths

THtSVGWriter& THtEMFImage::EnsurePath()
{
    // The path is made on first use, so an empty FPath means that nothing is pending, which is
    // what FlushPath tests.
    if (!FPath)
        FPath = std::make_unique<THtSVGWriter>(4096);
    return *FPath;
}

void THtEMFImage::MarkDiagonal(const TPoint& A, const TPoint& B)
{
    // One slanted segment is enough to take crispEdges off the whole path, as it would look
    // jagged; paths of level and upright lines keep it.
    if (A.X != B.X && A.Y != B.Y)
        FDiagonal = true;
}

void THtEMFImage::FlushPath(bool Stroke, bool Fill)
{
    if (FPath) {
        TFastString& Out = *FOutput;
        Out.Add(u"<path ");
        if (!FDiagonal)
            Out.Add(u"style=\"shape-rendering: crispEdges\" ");
        const QString Data = FPath->AsString();
        // Released here, so the next figure starts a path of its own.
        FPath.reset();
        QStringView Trimmed(Data);
        // Blanks are cut only for the test on the final "z"; Data itself is written in full.
        while (!Trimmed.isEmpty() && Trimmed.back() <= u' ')
            Trimmed.chop(1);
        const bool Closed = Trimmed.endsWith(u'z');
        if (Fill && Closed) {
            const quint32 Color = ResolveBrushColor(FState);
            Out.Add(u" ");
            // A colour of 0 is fully transparent and stands for no brush.
            if (Color == 0)
                Out.Add(u"fill=\"none\"");
            else
                Out.Add(u"fill=\"").Add(ARGBToHexColor(Color)).Add(u"\"");
            Out.Add(u"  ");
            Out.Add(FState.WindingFill ? u"fill-rule=\"nonzero\"" : u"fill-rule=\"evenodd\"");
            Out.Add(u" ");
        } else {
            Out.Add(u"fill=\"none\" ");
        }
        // Pen style 5 is the GDI null pen.
        if (Stroke && FState.PenColor != 0 && FState.PenStyle != 5) {
            // A GDI pen of width 0 draws one pixel wide. The 1 is written into the state and stays
            // for later figures.
            if (FState.PenWidth == 0)
                FState.PenWidth = 1;
            Out.Add(u" stroke=\"").Add(ARGBToHexColor(ResolvePenColor(FState))).Add(u"\"");
            Out.Add(u"  stroke-width=\"").Add(FloatToStrDec(1, PenWidthPx())).Add(u"\"");
            static const char16_t* const Dashes[] = {u" stroke-dasharray=\"8\"", u" stroke-dasharray=\"1\"",
                                                     u" stroke-dasharray=\"8,1,1,1\"",
                                                     u" stroke-dasharray=\"8,1,1,1,1,1\""};
            // Styles 1 to 4 are dash, dot, dash-dot and dash-dot-dot; 0 is solid and gets no
            // attribute.
            if (FState.PenStyle >= 1 && FState.PenStyle <= 4)
                Out.Add(QStringView(Dashes[FState.PenStyle - 1]));
        } else {
            Out.Add(u" stroke=\"none\" ");
        }
        Out.Add(u" d=\"").Add(Data).Add(u"\"/>");
        FTextPosX = FTextPosY = 0;
    }
    // Reset even if no path was pending, so an old mark cannot affect the next one.
    FDiagonal = false;
}

QString THtEMFImage::ShapeStrokeAttributes() const
{
    if (FState.PenStyle == 5)
        return QStringLiteral("stroke=\"none\"");
    return THtSVGWriter::StrokeStyle(ResolvePenColor(FState), PenWidthPx(), THtPenStyle(FState.PenStyle), {});
}

QString THtEMFImage::FillColorText() const
{
    const quint32 Color = ResolveBrushColor(FState);
    return Color == 0 ? QStringLiteral("none") : ARGBToHexColor(Color);
}

void THtEMFImage::FillRectCrisp(double X1, double Y1, double X2, double Y2, quint32 Color)
{
    if ((Color >> 24) == 0)
        return;
    const TPoint A = ToDevice(X1, Y1), B = ToDevice(X2, Y2);
    // A rectangle that shrinks to a line after mapping and rounding is not drawn.
    if (A.X == B.X || A.Y == B.Y)
        return;
    FOutput->Add(u"<rect ")
        .Add(BoxAttributes(A, B))
        .Add(u" style=\"shape-rendering: crispEdges\" fill=\"")
        .Add(ARGBToHexColor(Color))
        .Add(u"\"/>");
}

quint32 THtEMFImage::RopColor(quint32 Rop) const
{
    // The third byte of a raster operation names the operation: 0x00F00021, PATCOPY, gives 0xF0
    // and so the brush colour. Operations not listed return 0, which FillRectCrisp treats as
    // nothing to draw.
    switch ((Rop >> 16) & 0xFF) {
    case 0x00: return 0xFF000000u;
    case 0xF0:
    case 0xFB: return ResolveBrushColor(FState);
    case 0xFF: return 0xFFFFFFFFu;
    default: return 0;
    }
}

// --- state stack

void THtEMFImage::SaveState()
{
    // A pending path takes its pen and brush from FState when it is flushed, so it must be written
    // before the state can change. RestoreState flushes first for the same reason.
    FlushPath(true, true);
    if (FSavedStates.size() >= MaxSavedStates)
        ++FSkippedSaves;
    else
        FSavedStates.push_back(FState);
}

void THtEMFImage::RestoreState()
{
    FlushPath(true, true);
    // Saves beyond the limit are the innermost, so they are undone first, without touching FState.
    // That keeps the later restores matched to their saves.
    if (FSkippedSaves > 0) {
        --FSkippedSaves;
        return;
    }
    if (FSavedStates.empty())
        return;
    FState = FSavedStates.back();
    FSavedStates.pop_back();
}

// --- object table

TEMFObject* THtEMFImage::ObjectSlot(qint64 I)
{
    if (I < 0 || I >= FHandleCap)
        return nullptr;
    // Counts from 0 and grows the table up to the index. Growing may move the entries, so a
    // pointer from here should not be kept across another request for a slot.
    if (qint64(FObjects.size()) <= I)
        FObjects.resize(size_t(I) + 1);
    return &FObjects[size_t(I)];
}

TEMFObject* THtEMFImage::FreeObjectSlot()
{
    // Takes the lowest free slot, which is how WMF numbers its objects. Only InUse is set, so a
    // reused slot still holds its former values until the caller fills it.
    for (TEMFObject& Slot : FObjects)
        if (!Slot.InUse) {
            Slot.InUse = 1;
            return &Slot;
        }
    if (qint64(FObjects.size()) >= FHandleCap)
        return nullptr;
    FObjects.emplace_back();
    FObjects.back().InUse = 1;
    return &FObjects.back();
}

void THtEMFImage::SelectGdiObject(qint64 Index)
{
    TEMFState& S = FState;
    // Table objects count from 1 here, where ObjectSlot counts from 0. An index past the table is
    // ignored.
    if (Index >= 1) {
        if (Index > qint64(FObjects.size()))
            return;
        const TEMFObject& O = FObjects[size_t(Index - 1)];
        switch (O.Kind) {
        case okPen:
            S.PenColor = O.PenColor;
            // Scaled by the world transform in force at selection; a later change of the transform
            // does not alter the selected pen.
            S.PenWidth = O.PenWidth * S.WorldTransform.XScale();
            S.PenStyle = O.PenStyle;
            S.PenHatch = O.PenHatch;
            break;
        case okBrush:
            S.BrushColor = O.BrushColor;
            S.BrushHatch = O.BrushHatch;
            break;
        case okFont:
            S.FaceName = O.FaceName;
            S.FontHeight = O.FontHeight;
            S.TextCharset = O.TextCharset;
            S.FontStyle = O.FontStyle;
            S.Escapement = O.Escapement;
            S.FontWeight = O.FontWeight;
            S.FontCharset = O.FontCharset;
            break;
        default: break;
        }
        return;
    }
    static constexpr quint32 StockBrushes[] = {0xFFFFFF, 0xAAAAAA, 0x808080, 0x666666, 0x000000};
    // A stock handle has its top bit set, so it has to arrive as a negative number to get here:
    // 0x80000007 read as signed masks to 7, the black pen. Index 0 also lands here, as stock
    // object 0.
    const quint32 Stock = quint32(Index) & 0x7FFFFFFF;
    if (Stock <= 4) {
        // The alpha byte is added because a colour of 0 means no brush; without it the black stock
        // brush would paint nothing.
        S.BrushColor = 0xFF000000u | StockBrushes[Stock];
    } else if (Stock == 5) {
        S.BrushColor = 0;
    } else if (Stock == 6 || Stock == 7) {
        S.PenColor = Stock == 6 ? 0xFFFFFFFFu : 0xFF000000u;
        S.PenWidth = 1;
        S.PenHatch = -1;
    } else if (Stock == 8) {
        S.PenColor = 0;
        S.PenWidth = 0;
    }
    S.BrushHatch = -1;
}
