// EMF+ records inside EMF comments: objects, fills, images, strings and
// the EMF+ world transform. EMF+ geometry passes through the EMF+ world
// transform only.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_reading.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

enum : quint16
{
    RecHeader = 0x4001,
    RecObject = 0x4008,
    RecFillRects = 0x400A,
    RecDrawRects = 0x400B,
    RecFillPolygon = 0x400C,
    RecFillEllipse = 0x400E,
    RecFillPath = 0x4014,
    RecDrawImage = 0x401A,
    RecDrawImagePoints = 0x401B,
    RecDrawString = 0x401C,
    RecSetWorldTransform = 0x402A,
    RecResetWorldTransform = 0x402B,
    RecMultiplyWorldTransform = 0x402C,
    RecScaleWorldTransform = 0x402E,
};

constexpr quint16 FlagCompressed = 0x4000;
constexpr quint16 FlagColorBrush = 0x8000;
constexpr quint16 FlagRelative = 0x0800;
constexpr quint16 FlagPostMultiply = 0x2000;
// Nested metafile images inside nested images: a bound on the recursion.
constexpr int MaxNestedMetafiles = 4;
thread_local int NestedMetafileDepth = 0;

float F32At(const QByteArray& B, qsizetype Offset)
{
    const quint32 Raw = ValueAt<quint32>(B, Offset);
    float v;
    std::memcpy(&v, &Raw, sizeof v);
    return std::isfinite(v) ? v : 0.0f;
}

QString Dec2(double v)
{
    return FloatToStrDec(2, v);
}

// Fore-colour coverage of an EMF+ hatch style.
float HatchCoverage(quint32 Style)
{
    switch (Style) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 11: return 0.4f;
    case 6: return 0.05f;
    case 7: return 0.1f;
    case 8: return 0.2f;
    case 9:
    case 18:
    case 19:
    case 24:
    case 25: return 0.25f;
    case 10: return 0.3f;
    case 13: return 0.6f;
    case 14: return 0.7f;
    case 15:
    case 20:
    case 21:
    case 22:
    case 23: return 0.75f;
    case 16: return 0.8f;
    case 17: return 0.9f;
    default: return 0.5f;
    }
}

bool SkippedWhenDual(quint16 Type)
{
    switch (Type) {
    case RecFillRects:
    case RecDrawRects:
    case RecFillPolygon:
    case RecFillEllipse:
    case RecFillPath:
    case RecDrawString: return true;
    default: return false;
    }
}

TPointF Transformed(const THtMatrixData& M, float X, float Y)
{
    return M.TransformPoint(TPointF{X, Y});
}

}  // namespace

// --- object data readers

quint32 THtEMFImage::EmfPlusBrushColor(const TEmfPlusObject* Object)
{
    if (!Object || Object->Data.size() < 12)
        return 0;
    const QByteArray& D = Object->Data;
    const quint32 Type = ValueAt<quint32>(D, 4);
    if (Type == 0)
        return ValueAt<quint32>(D, 8);
    if (Type != 1)
        return 0;
    const float c = HatchCoverage(ValueAt<quint32>(D, 8));
    const quint32 Fore = ValueAt<quint32>(D, 12), Back = ValueAt<quint32>(D, 16);
    quint32 Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const float f = float((Fore >> Shift) & 0xFF), b = float((Back >> Shift) & 0xFF);
        const int v = RoundEven(f * c) + RoundEven(b * (1 - c));
        Result |= quint32(std::min(v, 255)) << Shift;
    }
    return Result;
}

QString THtEMFImage::EmfPlusFontFamily(const TEmfPlusObject* Object)
{
    if (!Object || Object->Data.size() < 25)
        return QString();
    const QByteArray& D = Object->Data;
    const qint64 Length = std::min<qint64>(ValueAt<quint32>(D, 20), (D.size() - 24) / 2);
    return QStringView(reinterpret_cast<const char16_t*>(D.constData() + 24), qsizetype(Length)).toString();
}

float THtEMFImage::EmfPlusFontSize(const TEmfPlusObject* Object)
{
    if (!Object || Object->Data.size() < 12)
        return 1;
    const float Size = F32At(Object->Data, 4);
    switch (ValueAt<quint32>(Object->Data, 8)) {
    case 3: return Size * 96 / 72;
    case 4: return Size * 96;
    case 5: return Size * 96 / 300;
    case 6: return float(Size * 96 / 25.4);
    default: return Size;
    }
}

int THtEMFImage::EmfPlusFontStyle(const TEmfPlusObject* Object)
{
    if (!Object || Object->Data.size() < 16)
        return 0;
    return int(ValueAt<quint32>(Object->Data, 12) & 0xF);
}

// --- the loop

void THtEMFImage::PlayEmfPlus(qint64 Length)
{
    const qint64 OuterLimit = FLimit;
    const qint64 End = std::min<qint64>(std::min(FPos + Length, OuterLimit), FData.size());
    while (FPos < End) {
        FLimit = End;
        const qint64 Start = FPos;
        const quint32 Head = U32();
        const quint32 Size = U32();
        if (Size < 8)
            throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect EMFPlus: zero length record"));
        const quint16 Type = quint16(Head & 0xFFFF), Flags = quint16(Head >> 16);
        const qint64 RecordEnd = Start + Size;
        FLimit = std::min(RecordEnd, End);
        if (!(FEmfPlusDual && SkippedWhenDual(Type)))
            PlayEmfPlusRecord(Type, Flags);
        FPos = RecordEnd;
    }
    FLimit = OuterLimit;
}

void THtEMFImage::PlayEmfPlusRecord(quint16 Type, quint16 Flags)
{
    switch (Type) {
    case RecHeader:
        if (Flags & 0x0001)
            FEmfPlusDual = true;
        break;
    case RecObject: EmfPlusObjectRecord(Flags); break;
    case RecFillRects: EmfPlusFillRects(Flags, false); break;
    case RecDrawRects: EmfPlusFillRects(Flags, true); break;
    case RecFillPolygon: EmfPlusFillPolygon(Flags); break;
    case RecFillEllipse: EmfPlusFillEllipse(Flags); break;
    case RecFillPath: EmfPlusFillPath(Flags); break;
    case RecDrawImage:
    case RecDrawImagePoints:
        EmfPlusDrawImage(Flags, Type == RecDrawImagePoints);
        FEmfPlusImageDrawn = true;
        break;
    case RecDrawString: EmfPlusDrawString(Flags); break;
    case RecSetWorldTransform: {
        U32();
        float M[6];
        for (float& v : M)
            v = F32();
        FEmfPlusWorld.Init(M[0], M[1], M[2], M[3], M[4], M[5]);
        FEmfPlusWorld.UpdateFlags();
        break;
    }
    case RecResetWorldTransform: FEmfPlusWorld.Reset(); break;
    case RecMultiplyWorldTransform: {
        U32();
        float M[6];
        for (float& v : M)
            v = F32();
        THtMatrixData X;
        X.Init(M[0], M[1], M[2], M[3], M[4], M[5]);
        EmfPlusCombine(X, Flags & FlagPostMultiply);
        break;
    }
    case RecScaleWorldTransform: {
        U32();
        const float Sx = F32(), Sy = F32();
        THtMatrixData X;
        X.Init(Sx, 0, 0, Sy, 0, 0);
        EmfPlusCombine(X, Flags & FlagPostMultiply);
        break;
    }
    default: break;
    }
}

void THtEMFImage::EmfPlusCombine(const THtMatrixData& M, bool Post)
{
    if (Post) {
        THtMatrixData Result = M;
        Result.Multiply(FEmfPlusWorld);
        FEmfPlusWorld = Result;
    } else {
        FEmfPlusWorld.Multiply(M);
    }
    FEmfPlusWorld.UpdateFlags();
}

void THtEMFImage::EmfPlusObjectRecord(quint16 Flags)
{
    const int ObjectType = (Flags >> 8) & 0x7F;
    const int Id = Flags & 0xFF;
    if (int(FEmfPlusObjects.size()) <= Id)
        FEmfPlusObjects.resize(size_t(Id) + 1);
    TEmfPlusObject& O = FEmfPlusObjects[size_t(Id)];
    if (Flags & 0x8000)
        U32();  // size of the whole continued object
    const quint32 DataSize = U32();
    switch (ObjectType) {
    case 1:
    case 2:
    case 3:
    case 6:
        O.Data = Bytes(DataSize);
        O.Svg.clear();
        break;
    case 5: {
        U32();  // version
        const quint32 ImageType = U32();
        O.Data.clear();
        O.Svg.clear();
        if (ImageType == 1) {
            Skip(20);
            O.Data = Bytes(qint64(DataSize) - 28);
        } else if (ImageType == 2) {
            const quint32 MetafileType = U32();
            const quint32 MetafileSize = U32();
            if ((MetafileType == 3 || MetafileType == 4 || MetafileType == 5)
                && NestedMetafileDepth < MaxNestedMetafiles) {
                const QByteArray Nested = Bytes(MetafileSize);
                ++NestedMetafileDepth;
                try {
                    O.Svg = MetafileToHTML(Nested, TRect(), QString(), TextOnly);
                } catch (...) {
                    --NestedMetafileDepth;
                    throw;
                }
                --NestedMetafileDepth;
            }
        }
        break;
    }
    default: break;
    }
}

const TEmfPlusObject* THtEMFImage::EmfPlusObjectAt(int Id) const
{
    return Id >= 0 && Id < int(FEmfPlusObjects.size()) ? &FEmfPlusObjects[size_t(Id)] : nullptr;
}

quint32 THtEMFImage::EmfPlusBrush(quint16 Flags, quint32 Brush) const
{
    if (Flags & FlagColorBrush)
        return Brush;
    return Brush < FEmfPlusObjects.size() ? EmfPlusBrushColor(&FEmfPlusObjects[Brush]) : 0;
}

TRectF THtEMFImage::EmfPlusRect(bool Compressed)
{
    float X, Y, W, H;
    if (Compressed) {
        X = I16();
        Y = I16();
        W = I16();
        H = I16();
    } else {
        X = F32();
        Y = F32();
        W = F32();
        H = F32();
    }
    return TRectF{X, Y, X + W, Y + H};
}

// --- drawing records

void THtEMFImage::EmfPlusFillRects(quint16 Flags, bool Outline)
{
    U32();  // DataSize
    quint32 Color = 0xFF000000u;
    if (!Outline)
        Color = EmfPlusBrush(Flags, U32());
    const bool Compressed = Flags & FlagCompressed;
    const qint64 Count = std::min<qint64>(U32(), std::max<qint64>(FLimit - FPos, 0) / (Compressed ? 8 : 16));
    for (qint64 i = 0; i < Count; ++i) {
        const TRectF R = FEmfPlusWorld.TransformRect(EmfPlusRect(Compressed));
        const QString Head = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"  ")
                                 .arg(Dec2(R.Left), Dec2(R.Top), Dec2(R.Right - R.Left), Dec2(R.Bottom - R.Top));
        if (Outline)
            FOutput->Add(Head).Add(u"stroke=\"").Add(ARGBToHexColor(Color)).Add(u"\" fill=\"none\"/>");
        else
            FOutput->Add(Head).Add(u"fill=\"").Add(ARGBToHexColor(Color)).Add(u"\"/>");
    }
}

void THtEMFImage::EmfPlusPathElement(THtSVGWriter& Path, bool Diagonal, quint32 Fill)
{
    FOutput->Add(u"<path ");
    if (!Diagonal)
        FOutput->Add(u"style=\"shape-rendering: crispEdges\" ");
    FOutput->Add(u"fill=\"").Add(ARGBToHexColor(Fill)).Add(u"\" d=\"").Add(Path.AsString()).Add(u"\"/>");
}

void THtEMFImage::EmfPlusFillPolygon(quint16 Flags)
{
    U32();
    const quint32 Color = EmfPlusBrush(Flags, U32());
    const bool Compressed = Flags & FlagCompressed;
    const qint64 Count = std::min<qint64>(U32(), std::max<qint64>(FLimit - FPos, 0) / (Compressed ? 4 : 8));
    if (Count <= 0)
        return;
    THtSVGWriter Path(4096);
    bool Diagonal = false;
    TPointF Last;
    for (qint64 i = 0; i < Count; ++i) {
        float X, Y;
        if (Compressed) {
            X = I16();
            Y = I16();
        } else {
            X = F32();
            Y = F32();
        }
        const TPointF P = Transformed(FEmfPlusWorld, X, Y);
        if (i == 0) {
            Path.Move(P.X, P.Y);
        } else {
            Path.LineTo(P.X, P.Y);
            Diagonal = Diagonal || (P.X != Last.X && P.Y != Last.Y);
        }
        Last = P;
    }
    Path.Z();
    EmfPlusPathElement(Path, Diagonal, Color);
}

void THtEMFImage::EmfPlusFillEllipse(quint16 Flags)
{
    U32();
    const quint32 Color = EmfPlusBrush(Flags, U32());
    const TRectF R = EmfPlusRect(Flags & FlagCompressed);
    const TPointF A = Transformed(FEmfPlusWorld, R.Left, R.Top);
    const TPointF B = Transformed(FEmfPlusWorld, R.Right, R.Bottom);
    const double W = double(B.X) - A.X, H = double(B.Y) - A.Y;
    FOutput->Add(QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\"/>")
                     .arg(Dec2(A.X + W / 2), Dec2(A.Y + H / 2), Dec2(W / 2), Dec2(H / 2), ARGBToHexColor(Color)));
}

void THtEMFImage::EmfPlusFillPath(quint16 Flags)
{
    U32();
    const quint32 Color = EmfPlusBrush(Flags, U32());
    const TEmfPlusObject* O = EmfPlusObjectAt(Flags & 0xFF);
    if (!O)
        return;
    const QByteArray& D = O->Data;
    const quint32 PointFlags = ValueAt<quint32>(D, 8);
    const bool Relative = PointFlags & 0x00020000;
    const bool Compressed = !Relative && (PointFlags & 0x00004000);
    const int PointSize = Compressed ? 4 : 8;
    // Points and one type byte each must lie inside the object's data.
    const qint64 Count = std::min<qint64>(ValueAt<quint32>(D, 4), std::max<qint64>(D.size() - 12, 0) / (PointSize + 1));
    if (Count <= 0)
        return;
    const qsizetype TypesAt = 12 + qsizetype(Count) * PointSize;
    THtSVGWriter Path(4096);
    bool Diagonal = false;
    TPointF Last;
    double RX = 0, RY = 0;
    for (qint64 i = 0; i < Count; ++i) {
        const qsizetype At = 12 + qsizetype(i) * PointSize;
        float X, Y;
        if (Relative) {
            RX += qint32(ValueAt<quint32>(D, At));
            RY += qint32(ValueAt<quint32>(D, At + 4));
            X = float(RX);
            Y = float(RY);
        } else if (Compressed) {
            X = ValueAt<qint16>(D, At);
            Y = ValueAt<qint16>(D, At + 2);
        } else {
            X = F32At(D, At);
            Y = F32At(D, At + 4);
        }
        const quint8 PointType = quint8(D[TypesAt + qsizetype(i)]);
        const TPointF P = Transformed(FEmfPlusWorld, X, Y);
        if (i == 0 || (PointType & 0x0F) == 0) {
            Path.Move(P.X, P.Y);
        } else {
            Path.LineTo(P.X, P.Y);
            Diagonal = Diagonal || (P.X != Last.X && P.Y != Last.Y);
        }
        if (PointType & 0x80)
            Path.Z();
        Last = P;
    }
    Path.Z();
    EmfPlusPathElement(Path, Diagonal, Color);
}

void THtEMFImage::EmfPlusDrawImage(quint16 Flags, bool Points)
{
    const TEmfPlusObject* O = EmfPlusObjectAt(Flags & 0xFF);
    if (!O)
        return;
    U32();     // DataSize
    U32();     // image attributes
    U32();     // source unit
    Skip(16);  // source rectangle
    if (!Points) {
        const TRectF R = EmfPlusRect(Flags & FlagCompressed);
        if (!O->Svg.isEmpty() || O->Data.isEmpty())
            return;
        FOutput->Add(QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                         .arg(RoundEven(R.Left))
                         .arg(RoundEven(R.Top))
                         .arg(RoundEven(R.Right - R.Left))
                         .arg(RoundEven(R.Bottom - R.Top)));
        FOutput->Add(u" xlink:href=\"data:image/PNG;base64,").Add(Base64EncodeRaw(O->Data)).Add(u"\"/>");
        return;
    }
    U32();  // count
    std::array<float, 6> V{};
    const bool Short = Flags & (FlagRelative | FlagCompressed);
    for (float& v : V)
        v = Short ? float(I16()) : F32();
    TRectF R;
    if (Flags & FlagRelative)
        R = {V[0], V[1], V[0] + V[2], V[1] + V[5]};
    else if (Flags & FlagCompressed)
        R = {V[0], V[1], V[2], V[5]};
    else
        R = {float(RoundEven(V[0])), float(RoundEven(V[1])), float(RoundEven(V[2])), float(RoundEven(V[5]))};
    R = FEmfPlusWorld.TransformRect(R);
    const int Left = RoundEven(R.Left), Top = RoundEven(R.Top);
    if (!O->Svg.isEmpty()) {
        std::unique_ptr<THtXMLNode> Node = THtXMLNode::Create(O->Svg);
        const int Width = Node->GetAttrI(u"width");
        // The nested picture's width scales it; none would divide by zero,
        // which ends the whole picture.
        if (Width == 0)
            throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect EMFPlus: nested picture without width"));
        const QString Scale = FloatToStrDec(4, (double(R.Right) - R.Left) / Width);
        Node->SetTag(QStringLiteral("g"));
        if (THtAttributes* A = Node->Attributes())
            A->ClearAttr(u"xmlns");
        Node->SetAttr(QStringLiteral("transform"),
                      QStringLiteral("translate(%1, %2) scale(%3, %4)").arg(Left).arg(Top).arg(Scale, Scale));
        FOutput->Add(Node->XML());
        return;
    }
    FOutput->Add(QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                     .arg(Left)
                     .arg(Top)
                     .arg(RoundEven(R.Right) - Left)
                     .arg(RoundEven(R.Bottom) - Top));
    FOutput->Add(u" xlink:href=\"data:image/PNG;base64,").Add(Base64EncodeRaw(O->Data)).Add(u"\"/>");
}

void THtEMFImage::EmfPlusDrawString(quint16 Flags)
{
    const TEmfPlusObject* Font = EmfPlusObjectAt(Flags & 0xFF);
    U32();
    const quint32 Color = EmfPlusBrush(Flags, U32());
    U32();  // string format
    const qint64 Length = std::min<qint64>(U32(), std::max<qint64>(FLimit - FPos - 16, 0) / 2);
    const float Left = F32(), Top = F32();
    F32();
    F32();
    QString Text;
    Text.reserve(qsizetype(Length));
    for (qint64 i = 0; i < Length; ++i)
        Text += QChar(U16());
    const TPointF P = Transformed(FEmfPlusWorld, Left, Top);
    const int Style = EmfPlusFontStyle(Font);
    QString StyleText;
    if (Style & 1)
        StyleText += QStringLiteral("font-weight:bold;");
    if (Style & 2)
        StyleText += QStringLiteral("font-style:italic;");
    if (Style & 4)
        StyleText += QStringLiteral("text-decoration:underline;");
    if (Style & 8)
        StyleText += QStringLiteral("text-decoration:line-through;");
    StyleText += QStringLiteral("fill:") + ARGBToHexColor(Color) + u';';
    QString Family, Escaped;
    EscapeHTMLText(EmfPlusFontFamily(Font), -1, Family);
    EscapeHTMLEntities(Text, -1, Escaped);
    FOutput
        ->Add(QStringLiteral("<text x=\"%1\" y=\"%2\"  font-family=\"%3\" style=\"%4font-size: %5px\">")
                  .arg(RoundEven(P.X))
                  .arg(RoundEven(P.Y))
                  .arg(Family, StyleText, Dec2(EmfPlusFontSize(Font))))
        .Add(Escaped)
        .Add(u"</text>");
}
