#include "pressbench/canvas/meta_stream.h"

#include "pressbench/canvas/font_collection.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {
// Sequential devices are read in pieces of this size, so that a count
// never allocates more than the data that really arrived.
constexpr qint64 ChunkSize = 64 * 1024;
// The text style block and its reserved bytes.
constexpr int TextStyleSize = 48;

THtFontStyles StylesOfBits(quint16 Bits)
{
    THtFontStyles Styles;
    for (int S = hfsBold; S <= hfsBlack; ++S)
        if (Bits & (1u << unsigned(S)))
            Styles += THtFontStyle(S);
    return Styles;
}

template <class T>
void PutLE(char* P, T V)
{
    qToLittleEndian(V, P);
}

template <class T>
T GetLE(const char* P)
{
    return qFromLittleEndian<T>(P);
}
}  // namespace

void THtMetaWriter::Write(const char* Data, qint64 Size)
{
    if (Size > 0 && FStream.write(Data, Size) != Size)
        throw EWriteError(QStringLiteral("Stream write error"));
}

void THtMetaWriter::WriteU8(quint8 V)
{
    Write(reinterpret_cast<const char*>(&V), 1);
}

void THtMetaWriter::WriteU16(quint16 V)
{
    char B[2];
    PutLE(B, V);
    Write(B, 2);
}

void THtMetaWriter::WriteU32(quint32 V)
{
    char B[4];
    PutLE(B, V);
    Write(B, 4);
}

void THtMetaWriter::WriteFloat(float V)
{
    WriteU32(std::bit_cast<quint32>(V));
}

void THtMetaWriter::WriteBytes(const QByteArray& V)
{
    Write(V.constData(), V.size());
}

void THtMetaWriter::WriteString(const QString& V)
{
    WriteU32(quint32(V.size()));
    for (const QChar Ch : V)
        WriteU16(Ch.unicode());
}

void THtMetaWriter::WriteRect(const TRectF& V)
{
    for (const float F : {V.Left, V.Top, V.Right, V.Bottom})
        WriteFloat(F);
}

void THtMetaWriter::WriteMatrix(const THtMatrixData& V)
{
    for (const float F : V.Data)
        WriteFloat(F);
    WriteU8(quint8(V.Flags));
    WriteBytes(QByteArray(3, '\0'));
}

void THtMetaWriter::WriteFont(const QString& Family, float Height, THtFontStyles Style)
{
    WriteString(Family);
    WriteFloat(Height);
    WriteU16(FontStyleBits(Style));
}

void THtMetaWriter::WriteBrush(const THtBrush& V)
{
    WriteU8(quint8(V.Kind));
    WriteU32(V.Color());
    for (const float F : {V.OffsetX, V.OffsetY, V.CX, V.CY, V.FX, V.FY, V.Radius})
        WriteFloat(F);
    WriteMatrix(V.Matrix());
    WriteFloat(V.Angle);
    WriteRect(V.GradientRect);
    WriteRect(V.FillRect);
    WriteBool(V.ExactGeometry);
    WriteU32(quint32(V.GradientColors.size()));
    for (const quint32 C : V.GradientColors)
        WriteU32(C);
    WriteU32(quint32(V.GradientPositions.size()));
    for (const float P : V.GradientPositions)
        WriteFloat(P);
}

void THtMetaWriter::WritePen(const THtPen& V)
{
    WriteU8(quint8(V.LineJoin()));
    WriteU8(quint8(V.LineCap()));
    WriteU32(V.Color());
    WriteFloat(V.Width());
    WriteU8(quint8(V.Style()));
    WriteFloat(V.DashOffset());
    WriteU8(quint8(V.Mode()));
    WriteU32(quint32(V.Dashes.size()));
    for (const float D : V.Dashes)
        WriteFloat(D);
}

void THtMetaWriter::WriteTextStyle(const THtTextStyle& V)
{
    char B[TextStyleSize] = {};
    PutLE(B + 0, std::bit_cast<quint32>(V.WordSpacing));
    PutLE(B + 4, std::bit_cast<quint32>(V.LetterSpacing));
    PutLE(B + 8, std::bit_cast<quint32>(V.Opacity));
    B[12] = char(V.Overflow);
    B[13] = char(V.Shadow);
    B[14] = char(V.RTL);
    B[15] = char(V.EditorMode);
    PutLE(B + 16, V.Color);
    PutLE(B + 20, V.ShadowColor);
    PutLE(B + 24, V.DecorationColor);
    B[28] = char(V.DecorationStyle);
    PutLE(B + 32, std::bit_cast<quint32>(V.ShadowX));
    PutLE(B + 36, std::bit_cast<quint32>(V.ShadowY));
    PutLE(B + 40, std::bit_cast<quint32>(V.ShadowBlur));
    B[44] = char(V.WritingMode);
    B[45] = char(V.UnicodeBidi);
    Write(B, TextStyleSize);
}

void THtMetaReader::Corrupt(const QString& What)
{
    throw EHtMetaStreamError(QStringLiteral("Corrupt meta stream: ") + What);
}

qint64 THtMetaReader::Remaining() const
{
    if (FStream.isSequential())
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(0, FStream.size() - FStream.pos());
}

void THtMetaReader::Read(char* Data, qint64 Size)
{
    if (FStream.read(Data, Size) != Size)
        throw EHtMetaStreamError(QStringLiteral("Meta stream ends unexpectedly"));
}

quint8 THtMetaReader::ReadU8()
{
    char B;
    Read(&B, 1);
    return quint8(B);
}

quint16 THtMetaReader::ReadU16()
{
    char B[2];
    Read(B, 2);
    return GetLE<quint16>(B);
}

quint32 THtMetaReader::ReadU32()
{
    char B[4];
    Read(B, 4);
    return GetLE<quint32>(B);
}

float THtMetaReader::ReadFloat()
{
    return std::bit_cast<float>(ReadU32());
}

quint32 THtMetaReader::ReadCount(quint32 ItemSize)
{
    const quint32 Count = ReadU32();
    if (qint64(Count) * ItemSize > Remaining())
        Corrupt(QStringLiteral("count %1 exceeds the data left").arg(Count));
    return Count;
}

QByteArray THtMetaReader::ReadBytes(quint32 Size)
{
    QByteArray Result;
    for (qint64 Done = 0; Done < Size;) {
        const qint64 Piece = std::min<qint64>(ChunkSize, Size - Done);
        Result.resize(Done + Piece);
        Read(Result.data() + Done, Piece);
        Done += Piece;
    }
    return Result;
}

QString THtMetaReader::ReadString()
{
    const QByteArray Bytes = ReadBytes(ReadCount(2) * 2);
    QString Result(Bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < Result.size(); ++i)
        Result[i] = QChar(GetLE<quint16>(Bytes.constData() + 2 * i));
    return Result;
}

TRectF THtMetaReader::ReadRect()
{
    TRectF R;
    R.Left = ReadFloat();
    R.Top = ReadFloat();
    R.Right = ReadFloat();
    R.Bottom = ReadFloat();
    return R;
}

THtMatrixData THtMetaReader::ReadMatrix()
{
    THtMatrixData M;
    for (float& F : M.Data)
        F = ReadFloat();
    M.Flags = ReadEnum(mfRotation);
    ReadBytes(3);
    return M;
}

std::unique_ptr<THtBrush> THtMetaReader::ReadBrush(THtCanvasClass CanvasClass)
{
    const THtBrushKind Kind = ReadEnum(hbImage);
    const quint32 Color = ReadU32();
    float G[7];
    for (float& F : G)
        F = ReadFloat();
    const THtMatrixData Matrix = ReadMatrix();
    const float Angle = ReadFloat();
    const TRectF GradientRect = ReadRect();
    const TRectF FillRect = ReadRect();
    const bool ExactGeometry = ReadBool();
    std::vector<quint32> Colors(ReadCount(4));
    for (quint32& C : Colors)
        C = ReadU32();
    std::vector<float> Positions(ReadCount(4));
    for (float& P : Positions)
        P = ReadFloat();

    auto Brush = CanvasClass->BrushClass()->Create();
    if (Kind == hbGradient)
        Brush->CreateGradient(GradientRect, Color, Color, Angle, FillRect);
    else if (Kind == hbRadial)
        Brush->CreateRadialGradient(G[0], G[1], G[2], G[3], G[4], G[5], G[6], Matrix);
    else {
        Brush->Create(Color);
        return Brush;
    }
    // Stops of unequal length would make the brush read past one array.
    if (Colors.size() != Positions.size())
        Corrupt(QStringLiteral("gradient stops of unequal length"));
    Brush->ExactGeometry = ExactGeometry;
    Brush->SetGradientColors(Positions, Colors);
    return Brush;
}

std::unique_ptr<THtPen> THtMetaReader::ReadPen(THtCanvasClass CanvasClass)
{
    const THtLineJoin Join = ReadEnum(ljRound);
    const THtLineCap Cap = ReadEnum(lcRound);
    const quint32 Color = ReadU32();
    const float Width = ReadFloat();
    const THtPenStyle Style = ReadEnum(hpsClear);
    const float DashOffset = ReadFloat();
    const THtLineDrawMode Mode = ReadEnum(ldmXOR);
    std::vector<float> Dashes(ReadCount(4));
    for (float& D : Dashes)
        D = ReadFloat() * Width;

    auto Pen = CanvasClass->PenClass()->Create();
    Pen->Create(Color, Width);
    Pen->SetDashes(Dashes);
    Pen->SetStyle(Style);
    Pen->SetLineJoin(Join);
    Pen->SetLineCap(Cap);
    Pen->SetDashOffset(DashOffset);
    Pen->SetMode(Mode);
    return Pen;
}

THtFont* THtMetaReader::ReadFont(THtFontCollection* Collection)
{
    const QString Family = ReadString();
    const float Height = ReadFloat();
    const THtFontStyles Style = StylesOfBits(ReadU16());
    return Collection ? Collection->GetFont(Family, Style, {}, Height) : nullptr;
}

THtTextStyle THtMetaReader::ReadTextStyle()
{
    char B[TextStyleSize];
    Read(B, TextStyleSize);
    auto Float = [&B](int At) { return std::bit_cast<float>(GetLE<quint32>(B + At)); };
    auto Enum = [&B](int At, int Last) {
        const quint8 V = quint8(B[At]);
        if (V > Last)
            Corrupt(QStringLiteral("text style value %1 out of range").arg(V));
        return V;
    };
    THtTextStyle S;
    S.WordSpacing = Float(0);
    S.LetterSpacing = Float(4);
    S.Opacity = Float(8);
    S.Overflow = TCSSTextOverflow(Enum(12, toEllipsis));
    S.Shadow = B[13] != 0;
    S.RTL = B[14] != 0;
    S.EditorMode = B[15] != 0;
    S.Color = GetLE<quint32>(B + 16);
    S.ShadowColor = GetLE<quint32>(B + 20);
    S.DecorationColor = GetLE<quint32>(B + 24);
    S.DecorationStyle = TCSSTextDecorationStyle(Enum(28, tsWavy));
    S.ShadowX = Float(32);
    S.ShadowY = Float(36);
    S.ShadowBlur = Float(40);
    S.WritingMode = TCSSWritingMode(Enum(44, wmSidewaysLR));
    S.UnicodeBidi = TCSSUnicodeBidi(Enum(45, ubPlainText));
    return S;
}
