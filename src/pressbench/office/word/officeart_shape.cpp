#include "pressbench/office/word/officeart_shape.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_zip.h"
#include "pressbench/elements/gif/gif_image.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/officeart_autonumbers.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

#include <algorithm>

namespace {

using wordbytes::U16;
using wordbytes::U32;

// Metafile pictures inflate to at most this many bytes.
constexpr qint64 BlipInflateLimit = qint64(64) << 20;
// Colours that name other colours stop after this many steps.
constexpr int ColorDepthLimit = 8;

// A system-index colour's modification: the procedure and flags of its
// second byte with the parameter of its third, applied to each channel of
// an ARGB colour (alpha kept). A shape's back colour is often its fill
// colour lightened or darkened this way.
quint32 ModifiedColor(quint32 Argb, quint32 Value)
{
    const int Procedure = int(Value >> 8) & 0x0F;
    const int Flags = int(Value >> 8) & 0xF0;
    const int P = int(Value >> 16) & 0xFF;
    const auto Channel = [&](int C) {
        switch (Procedure) {
        case 1: C = C * P / 255; break;                // darken
        case 2: C = 255 - (255 - C) * P / 255; break;  // lighten
        case 3: C = std::min(255, C + P); break;       // add a grey level
        case 4: C = std::max(0, C - P); break;         // subtract one
        case 5: C = std::max(0, P - C); break;         // subtract from one
        case 6: C = C < P ? 0 : 255; break;            // threshold
        default: break;
        }
        if (Flags & 0x20)
            C = 255 - C;
        if (Flags & 0x40)
            C ^= 0x80;
        return quint32(C);
    };
    return (Argb & 0xFF000000) | (Channel(int(Argb >> 16) & 0xFF) << 16) | (Channel(int(Argb >> 8) & 0xFF) << 8)
           | Channel(int(Argb) & 0xFF);
}

qint32 I32(const QByteArray& B, int At)
{
    return qint32(U32(B, At));
}

// The payload bytes that are really there; what lies past the stream is
// not read.
QByteArray ReadPayload(QIODevice& S, qint64 Length)
{
    const qint64 Left = std::max<qint64>(0, S.size() - S.pos());
    return S.read(std::min(Length, Left));
}

void SeekClamped(QIODevice& S, qint64 Pos)
{
    S.seek(std::clamp<qint64>(Pos, 0, S.size()));
}

// Fields of one text box beyond these are left as they stand.
constexpr std::size_t MaxTextFields = 64;

}  // namespace

TOfficeArtShape::TOfficeArtShape(THtOfficeBinaryDocument* ADocument, bool AWithDefaultLine)
    : FDocument(ADocument), FWithDefaultLine(AWithDefaultLine)
{}

void TOfficeArtShape::LoadfromStream(QIODevice& Stream, qint64 End)
{
    End = std::min<qint64>(End, Stream.size());
    while (Stream.pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
        const qint64 Start = Stream.pos();
        const qint64 RecordEnd = Start + qint64(H.Length);
        if (H.Type == 0xF004)
            continue;  // the shape's own container, when the read starts at its header
        switch (H.Type) {
        case 0xF009: {
            const QByteArray B = ReadOfficeArtBytes(Stream, 16);
            FGroupRect = {I32(B, 0), I32(B, 4), I32(B, 8), I32(B, 12)};
            break;
        }
        case 0xF00A: {
            const QByteArray B = ReadOfficeArtBytes(Stream, 8);
            FShapeId = U32(B, 0);
            FShapeFlags = U32(B, 4);
            FShapeType = H.Instance;
            break;
        }
        case 0xF00B:
        case 0xF121:
        case 0xF122: ReadOfficeArtProperties(FProperties, Stream, H); break;
        case 0xF00D:
            if (H.Length >= 8)
                ReadClientTextbox(Stream, std::min(RecordEnd, End));
            break;
        case 0xF00F: {
            const QByteArray B = ReadOfficeArtBytes(Stream, 16);
            FChildAnchor = {I32(B, 0), I32(B, 4), I32(B, 8), I32(B, 12)};
            break;
        }
        case 0xF010:
            if (H.Length == 8) {
                const QByteArray B = ReadOfficeArtBytes(Stream, 8);
                FAnchor = {wordbytes::I16(B, 2) / 6, wordbytes::I16(B, 0) / 6, wordbytes::I16(B, 4) / 6,
                           wordbytes::I16(B, 6) / 6};
            } else if (H.Length == 16) {
                const QByteArray B = ReadOfficeArtBytes(Stream, 16);
                FAnchor = {I32(B, 4) / 6, I32(B, 0) / 6, I32(B, 8) / 6, I32(B, 12) / 6};
            }
            break;
        case 0xF011:
            if (H.Length >= 8) {
                const qint64 DataEnd = std::min(RecordEnd, End);
                while (Stream.pos() + 8 <= DataEnd) {
                    const TOfficeArtRecordHeader C = ReadOfficeArtHeader(Stream);
                    const qint64 CEnd = Stream.pos() + qint64(C.Length);
                    if (C.Type == 0x0BC1)
                        FObjectRef = qint32(ReadOfficeArtU32(Stream));
                    else if (C.Type == 0x0BC3 && C.Length >= 8)
                        FPlaceholderType = quint8(ReadOfficeArtBytes(Stream, 8).at(4));
                    else if (C.Type == 0x1388)
                        ForEachPPT9Tag(Stream, std::min(CEnd, DataEnd), [&](qint64 TagEnd) {
                            while (Stream.pos() + 8 <= TagEnd) {
                                const TOfficeArtRecordHeader T = ReadOfficeArtHeader(Stream);
                                const qint64 TEnd = std::min<qint64>(Stream.pos() + qint64(T.Length), TagEnd);
                                if (T.Type == 0x0FAC)
                                    FAutoNumbers = ReadStyleTextProp9(Stream, TEnd);
                                SeekClamped(Stream, TEnd);
                            }
                        });
                    SeekClamped(Stream, CEnd);
                }
            }
            break;
        default: break;
        }
        if (RecordEnd >= Stream.size())
            break;
        SeekClamped(Stream, RecordEnd);
    }
    // A shape showing an embedded object has no text of its own: its text
    // id would name another shape's text (an id of 0, the slide's title).
    if (FText.isEmpty() && FObjectRef == 0)
        if (const TOfficeArtProperty* P = Property(0x0080); P && P->Value >= 0)
            LoadTextBlock(P->Value);
}

void TOfficeArtShape::ReadClientTextbox(QIODevice& Stream, qint64 End)
{
    while (Stream.pos() + 8 <= End) {
        const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
        const qint64 RecordEnd = std::min<qint64>(Stream.pos() + qint64(H.Length), End);
        const qint64 Length = RecordEnd - Stream.pos();
        switch (H.Type) {
        case 0x0F9E:
            FOutlineTextRef = qint32(ReadOfficeArtU32(Stream));
            LoadTextBlock(FOutlineTextRef);
            break;
        case 0x0F9F: FTextType = quint8(ReadOfficeArtU32(Stream) & 0xFF); break;
        case 0x0FD8:  // slide number, date, header and footer fields
        case 0x0FF7:
        case 0x0FF9:
        case 0x0FFA:
        case 0x0FFB:
            if (Length >= 4 && FTextFields.size() < MaxTextFields)
                FTextFields.push_back({H.Type, qint32(ReadOfficeArtU32(Stream))});
            break;
        case 0x0FA0:
        case 0x0FBA: {
            const QByteArray B = ReadPayload(Stream, Length);
            FText = QStringView(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).toString();
            break;
        }
        case 0x0FA8: FText = ReadCodePageString(Stream, int(Length), 1252); break;
        case 0x0FA1: {
            const int N = int(FText.size());
            ReadParagraphRuns(Stream, RecordEnd, N);
            ReadCharacterRuns(Stream, RecordEnd, N);
            break;
        }
        case 0x0FA2:
            while (Stream.pos() + 6 <= RecordEnd) {
                TMasterTextRun Run;
                Run.Count = qint32(ReadOfficeArtU32(Stream));
                Run.Level = qint16(ReadOfficeArtU16(Stream));
                FMasterTextRuns.push_back(Run);
            }
            break;
        default: break;
        }
        SeekClamped(Stream, RecordEnd);
    }
}

bool TOfficeArtShape::FindProperty(int Id, quint32& Value) const
{
    const TOfficeArtProperty* P = Property(Id);
    if (P)
        Value = quint32(P->Value);
    return P;
}

int TOfficeArtShape::GetBoolProperty(int Id, int Bit) const
{
    int Result = -1;
    for (const TOfficeArtProperty& P : FProperties)
        if (P.Id == Id && (quint32(P.Value) >> (Bit + 16)) & 1)
            Result = (quint32(P.Value) >> Bit) & 1;
    return Result;
}

bool TOfficeArtShape::UseBitSet(int Id, int Bit) const
{
    return GetBoolProperty(Id, Bit) == 1;
}

bool TOfficeArtShape::RawFlag(int Id, int Bit, bool WhenUnused) const
{
    // The primary and the tertiary tables may both carry the property, each
    // with its own bits in use.
    const int V = GetBoolProperty(Id, Bit);
    return V < 0 ? WhenUnused : V == 1;
}

quint32 TOfficeArtShape::ResolveColor(quint32 Value, TOfficeObject* Owner) const
{
    return ResolveColorDepth(Value, Owner, 0);
}

quint32 TOfficeArtShape::PropertyColor(TOfficeObject* Owner, int Id, int FallbackId) const
{
    return PropertyColorDepth(Owner, Id, FallbackId, 0);
}

quint32 TOfficeArtShape::PropertyColorDepth(TOfficeObject* Owner, int Id, int FallbackId, int Depth) const
{
    const TOfficeArtProperty* P = Property(Id);
    if (!P && FallbackId)
        P = Property(FallbackId);
    return P ? ResolveColorDepth(quint32(P->Value), Owner, Depth + 1) : 0;
}

quint32 TOfficeArtShape::ResolveColorDepth(quint32 Value, TOfficeObject* Owner, int Depth) const
{
    if (Value > 0xFEFFFFFF)
        return 0;
    if (Value & 0x10000000) {
        // Colours that name each other (a fill naming its line naming the
        // fill) stop at the depth limit as transparent.
        if (Depth >= ColorDepthLimit)
            return 0;
        // The first byte names the colour, the second and third modify it.
        const int Index = int(Value & 0xFF);
        quint32 C = 0;
        if (Index < 240) {
            const quint32 Sys = quint32(HtSysColor(Index));
            C = 0xFF000000 | ((Sys & 0xFF) << 16) | (Sys & 0xFF00) | ((Sys >> 16) & 0xFF);
        } else {
            switch (Index) {
            case 240: C = PropertyColorDepth(Owner, 0x0181, 0, Depth); break;
            case 241: C = PropertyColorDepth(Owner, 0x01C0, 0x0181, Depth); break;
            case 242: C = PropertyColorDepth(Owner, 0x01C0, 0, Depth); break;
            case 243: C = PropertyColorDepth(Owner, 0x0201, 0, Depth); break;
            case 245: C = PropertyColorDepth(Owner, 0x0183, 0, Depth); break;
            case 246: C = PropertyColorDepth(Owner, 0x01C2, 0, Depth); break;
            case 247: C = PropertyColorDepth(Owner, 0x0181, 0x01C0, Depth); break;
            default: return ColorToARGB(TColor(Value & 0xFFFFFF));
            }
        }
        return C ? ModifiedColor(C, Value) : 0;
    } else if (Value & 0x08000000) {
        if (!Owner)
            return 0;
        const quint32 C = Owner->GetSchemeColor(Value & 0xFF);
        return (C & 0xFF00FF00) | ((C & 0xFF) << 16) | ((C >> 16) & 0xFF);
    }
    return ColorToARGB(TColor(Value & 0xFFFFFF));
}

QString TOfficeArtShape::PropertyText(int Id) const
{
    const TOfficeArtProperty* P = Property(Id);
    if (!P || P->Complex.size() < 2)
        return {};
    QString Text =
        QStringView(reinterpret_cast<const char16_t*>(P->Complex.constData()), P->Complex.size() / 2).toString();
    const qsizetype Nul = Text.indexOf(QChar(0));
    if (Nul >= 0)
        Text.truncate(Nul);
    return Text;
}

QRectF TOfficeArtShape::GetBounds() const
{
    if (!FAnchor.IsEmpty())
        return QRectF(QPointF(FAnchor.Left, FAnchor.Top), QPointF(FAnchor.Right, FAnchor.Bottom));
    const TOfficeArtRect& C = FChildAnchor;
    QRectF R(QPointF(C.Left, C.Top), QPointF(C.Right, C.Bottom));
    // Parents are walked a bounded number of levels, so a damaged chain never loops.
    static thread_local int Depth = 0;
    if (FParent && Depth < 32) {
        const TOfficeArtRect& G = FParent->FGroupRect;
        const double GW = double(G.Right) - G.Left, GH = double(G.Bottom) - G.Top;
        if (GW != 0 && GH != 0) {
            ++Depth;
            const QRectF P = FParent->GetBounds();
            --Depth;
            const auto X = [&](double V) { return (V - G.Left) / GW * P.width() + P.left(); };
            const auto Y = [&](double V) { return (V - G.Top) / GH * P.height() + P.top(); };
            R = QRectF(QPointF(X(C.Left), Y(C.Top)), QPointF(X(C.Right), Y(C.Bottom)));
        }
    }
    return R;
}

void TOfficeArtShape::ReadPositioning(int PageWidth, int PageHeight, int BottomMargin, int LeftMargin)
{
    FPositionH = FPositionV = 0;
    FPageWidth = FPageHeight = FLeftMargin = FBottomMargin = 0;
    const TOfficeArtProperty* PosH = Property(0x038F);
    const TOfficeArtProperty* RelH = Property(0x0390);
    const TOfficeArtProperty* PosV = Property(0x0391);
    const TOfficeArtProperty* RelV = Property(0x0392);
    if (!IsGeoTextShape() || !PosH || !RelH || !PosV || !RelV)
        return;
    if (PosH->Value != 2 || PosV->Value != 2 || quint32(RelH->Value) > 1 || quint32(RelV->Value) > 1)
        return;
    FPositionH = quint8(RelH->Value + 1);
    FPositionV = quint8(RelV->Value + 1);
    FPageWidth = PageWidth;
    FPageHeight = PageHeight;
    FLeftMargin = LeftMargin;
    FBottomMargin = BottomMargin;
}

bool TOfficeArtShape::IsGeoTextShape() const
{
    return FShapeType >= 136 && FShapeType <= 175 && GetBoolProperty(0x00FF, 14) == 1;
}

bool TOfficeArtShape::IsBehindDocument() const
{
    if (UseBitSet(0x03BF, 5))
        return true;
    if (!IsGeoTextShape())
        return false;
    for (const TOfficeArtProperty& P : FProperties)
        if (P.Id == 0x03BF && (quint32(P.Value) & (1u << 21)) && (quint32(P.Value) & (1u << 5)))
            return true;
    return false;
}

std::optional<qint32> TOfficeArtShape::MasterShapeId() const
{
    if (const TOfficeArtProperty* P = Property(0x0301))
        return P->Value;
    return std::nullopt;
}

int TOfficeArtShape::TextAnchor() const
{
    const TOfficeArtProperty* P = Property(0x0087);
    if (!P && FMasterShape && FMasterShape != this)
        P = FMasterShape->Property(0x0087);
    return P ? P->Value : 0;
}

int TOfficeArtShape::IndentLevelAt(int Position) const
{
    qint64 Start = 1;
    for (const TMasterTextRun& Run : FMasterTextRuns) {
        if (Start <= Position && Position <= Start + qint64(Run.Count))
            return Run.Level;
        Start += Run.Count;
    }
    return 0;
}

int TOfficeArtShape::WrapMode() const
{
    const TOfficeArtProperty* P = Property(0x0085);
    return P && P->Value == 2 ? 1 : 3;
}

int TOfficeArtShape::VertPositionKind() const
{
    return ShapeVertPositionKind(*this);
}

void TOfficeArtShape::LoadTextBlock(int Index)
{
    if (!FDocument)
        return;
    TOfficeText Block;
    FDocument->GetTextBlock(Index, Block);
    if (Block.Text.isEmpty())
        return;
    FText = Block.Text;
    // Outline text keeps its kind (title, body...) in the slide's text list.
    FTextType = quint8(Block.TextType);
    if (FParagraphRuns.empty())
        FParagraphRuns = Block.ParagraphRuns;
    if (FCharacterRuns.empty())
        FCharacterRuns = Block.Runs;
    if (FAutoNumbers.empty())
        FAutoNumbers = Block.AutoNumbers;
    if (auto* Word = dynamic_cast<TWordDocument*>(FDocument))
        FTextBoxIndex = Word->LastTextBlock + 1;
}

void TOfficeArtShape::AddParagraphRun(int Start, int Length, int Level, const QString& Marker,
                                      const TCSSStyleSet& Style)
{
    TOfficeTextRun Run;
    Run.Position = Start;
    Run.Length = Length;
    Run.Level = Level;
    Run.Marker = Marker;
    Run.Style = Style;
    FParagraphRuns.push_back(std::move(Run));
}

void TOfficeArtShape::AddCharacterRun(int Start, int Length, qint32 Font, qint32 Color, const TCSSStyleSet& Style)
{
    TOfficeTextRun Run;
    Run.Position = Start;
    Run.Length = Length;
    Run.Font = Font;
    Run.Color = Color;
    Run.Style = Style;
    FCharacterRuns.push_back(std::move(Run));
}

quint8 ShapeVertPositionKind(const TOfficeArtShape& Shape)
{
    const TOfficeArtProperty* Relation = Shape.Property(0x0392);
    if (!Relation)
        return 6;
    const TOfficeArtProperty* Position = Shape.Property(0x0391);
    const qint32 Pos = Position ? Position->Value : 0;
    switch (Relation->Value) {
    case 1: return Pos == 3 ? 0 : Pos == 0 ? 5 : 7;
    case 2: return Pos == 3 ? 0 : 5;
    case 4: return 2;
    default: return 6;
    }
}

// --- picture records

namespace {

struct TBlipKind
{
    quint16 Type;
    quint16 TwoIds;
    const char16_t* Kind;
};

constexpr TBlipKind BlipKinds[] = {
    {0xF01A, 0x3D5, u"EMF"},  {0xF01B, 0x217, u"WMF"}, {0xF01C, 0x543, u"PICT"}, {0xF01D, 0x46B, u"JPEG"},
    {0xF02A, 0x6E3, u"JPEG"}, {0xF01E, 0x6E1, u"PNG"}, {0xF01F, 0x7A9, u"DIB"},  {0xF029, 0x6E5, u"TIFF"},
};

void ReadMetafileBlip(QIODevice& S, int Ids, qint64 End, TOfficeArtPicture& Picture)
{
    ReadOfficeArtBytes(S, 16 * Ids);
    const QByteArray H = ReadOfficeArtBytes(S, 34);
    const quint32 Size = U32(H, 0);
    Picture.Width = I32(H, 20);
    Picture.Height = I32(H, 24);
    const quint32 Saved = U32(H, 28);
    const QByteArray Data = ReadPayload(S, std::min<qint64>(Saved, std::max<qint64>(0, End - S.pos())));
    if (wordbytes::Byte(H, 32) != 0) {
        Picture.Bytes = Data;
        return;
    }
    // The size field is checked against the cap and against what deflate
    // can give from the data (at most about 1032:1).
    if (Size == 0 || Size > BlipInflateLimit || Size > quint64(Data.size()) * 1032 + 64)
        return;
    THtBytes Out;
    try {
        THtZIP::ZDecompress(THtBytes(Data), Out, Size);
    } catch (const std::exception&) {
        return;
    }
    Picture.Bytes = QByteArray(Out);
}

void ReadDibBlip(QIODevice& S, int Ids, qint64 RecordLength, qint64 End, TOfficeArtPicture& Picture)
{
    ReadOfficeArtBytes(S, 16 * Ids + 1);
    const qint64 Start = S.pos();
    const QByteArray Info = ReadOfficeArtBytes(S, 40);
    Picture.Width = I32(Info, 4);
    Picture.Height = I32(Info, 8);
    const quint32 Compression = U32(Info, 16);
    if (Compression == 4 || Compression == 5) {
        const qint64 Count = RecordLength - 1 - 16 * Ids - 40;
        Picture.Bytes = ReadPayload(S, std::max<qint64>(0, std::min(Count, End - S.pos())));
        Picture.Kind = Compression == 4 ? QStringLiteral("JPEG") : QStringLiteral("PNG");
        return;
    }
    S.seek(Start);
    const QByteArray Dib = ReadPayload(S, std::max<qint64>(0, End - Start));
    QBuffer In;
    In.setData(Dib);
    In.open(QIODevice::ReadOnly);
    try {
        if (std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova()) {
            THtBitmapData Bitmap;
            Bitmap.LoadfromDIB(In, QByteArray(), 24, false);
            QByteArray Png;
            if (Converter->EncodePNG(Bitmap, Png)) {
                Picture.Bytes = Png;
                Picture.Kind = QStringLiteral("PNG");
            }
            return;
        }
        QByteArray Gif;
        THtGifImage::ConvertDIB(In, Gif, false, false);
        Picture.Bytes = Gif;
        Picture.Kind = QStringLiteral("GIF");
    } catch (const std::exception&) {
        Picture.Bytes.clear();
        Picture.Kind.clear();
    }
}

}  // namespace

void ReadOfficeArtRecord(const QByteArray& Entry, QIODevice& Stream, TOfficeArtPicture& Picture)
{
    const int NameLength = wordbytes::Byte(Entry, 33);
    if (NameLength != 0 && U32(Entry, 28) == 0xFFFFFFFF)
        ReadOfficeArtBytes(Stream, NameLength);
    const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
    const qint64 End = std::min<qint64>(Stream.pos() + qint64(H.Length), Stream.size());
    const TBlipKind* Kind = nullptr;
    for (const TBlipKind& K : BlipKinds)
        if (K.Type == H.Type)
            Kind = &K;
    if (!Kind)
        return;
    const int Ids = H.Instance == Kind->TwoIds ? 2 : 1;
    Picture.Kind = QString::fromUtf16(Kind->Kind);
    switch (H.Type) {
    case 0xF01A:
    case 0xF01B:
    case 0xF01C: ReadMetafileBlip(Stream, Ids, End, Picture); break;
    case 0xF01F: ReadDibBlip(Stream, Ids, H.Length, End, Picture); break;
    default:
        ReadOfficeArtBytes(Stream, 16 * Ids + 1);
        Picture.Bytes = ReadPayload(Stream, std::max<qint64>(0, End - Stream.pos()));
        break;
    }
    if (Picture.Bytes.isEmpty() && H.Type == 0xF029)
        Picture.Kind.clear();
    SeekClamped(Stream, End);
}

QString GuessPictureKind(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("JPEG");
    if (Bytes.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    if (Bytes.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (Bytes.startsWith("II*") || Bytes.startsWith("MM\0*"))
        return QStringLiteral("TIFF");
    if (Bytes.size() >= 44 && U32(Bytes, 0) == 1 && U32(Bytes, 40) == 0x464D4520)
        return QStringLiteral("EMF");
    if (U32(Bytes, 0) == 0x9AC6CDD7 || (U16(Bytes, 0) <= 2 && U16(Bytes, 2) == 9))
        return QStringLiteral("WMF");
    return Bytes.isEmpty() ? QString() : QStringLiteral("PICT");
}
