/*
 * Reads a Word document's text boxes, drawing anchors, shapes and pictures, and writes them as
 * HTML at the current node. ReadTextBoxes and ReadDrawingGroup fill TextBoxes, FloatPics, Shapes
 * and PictureStore; TakeShapeRelations then corrects the anchors from the shapes, so it has to run
 * after both. While the text is written, TextBoxToHTML and DrawnObjectToHTML look an object up by
 * its anchor position and choose its placement from wrap type, relation and header or footer mode.
 * Inline and embedded pictures end in PictureToHTML, which either embeds the bytes or writes a
 * name that GetImageBytes can resolve later.
 */
#include "pressbench/office/word/word_frames.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/shape_routines.h"
#include "pressbench/office/metafile/metafile_html.h"
#include "pressbench/office/word/officeart_shape.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {

using wordbytes::Byte;
using wordbytes::I16;
using wordbytes::U16;
using wordbytes::U32;

constexpr quint16 ShapeContainer = 0xF004;
constexpr quint16 GroupContainer = 0xF003;
constexpr quint16 BlipEntry = 0xF007;
constexpr quint16 PictureStoreContainer = 0xF001;
constexpr quint16 PropertyTable = 0xF00B;
// The fixed part of an entry. A name follows it, with its length in byte 33, and after that the
// picture if it is stored in place.
constexpr int BlipEntrySize = 36;

// Length counts the bytes after the eight-byte header, so the next record starts at position + 8 +
// Length.
struct TRecordHeader
{
    quint16 Instance = 0;
    quint16 Type = 0;
    quint32 Length = 0;
};

// On a short read H keeps its old content and the result is false, which the record loops take as
// the end of the data.
bool ReadHeader(QIODevice& S, qint64 Pos, TRecordHeader& H)
{
    const QByteArray B = wordbytes::ReadAt(S, Pos, 8);
    if (B.size() < 8)
        return false;
    // The low four bits are the record's version and are cut off: 0x46A1 gives the instance 0x46A.
    H.Instance = U16(B, 0) >> 4;
    H.Type = U16(B, 2);
    H.Length = U32(B, 4);
    return true;
}

// At 96 dpi a pixel is 1440 / 96 = 15 twips, so 1440 twips give 96 px. Halves round away from
// zero.
int Px(double Twips)
{
    return int(std::lround(Twips / 15.0));
}

// A simple property of an OfficeArt property table: the last entry with
// the id.
bool FindProperty(const QByteArray& Table, int Count, int Id, quint32& Value)
{
    // An entry is a two-byte id, whose top two bits are flags and are masked off, and a four-byte
    // value. The loop ends at Count or at the last whole entry, whichever comes first, and Value
    // stays as it was if the id is not found.
    bool Found = false;
    for (int i = 0; i < Count && 6 * i + 6 <= Table.size(); ++i)
        if ((U16(Table, 6 * i) & 0x3FFF) == Id) {
            Value = U32(Table, 6 * i + 2);
            Found = true;
        }
    return Found;
}

// Signed 16.16 fixed point: the high word carries the sign and the low word always adds.
// 0x00008000 is 0.5, and 0xFFFF8000 is -1 + 0.5 = -0.5.
double FixedToFloat(quint32 Value)
{
    return qint16(quint16(Value >> 16)) + (Value & 0xFFFF) / 65536.0;
}

}  // namespace

// Reads one picture record that has to fit before End. An unreadable header, a record that is too
// long or an unknown type gives an empty blip, so callers test Bytes rather than an error code.
TWordBlip ReadWordBlip(QIODevice& Stream, qint64 Position, qint64 End)
{
    TWordBlip Blip;
    TRecordHeader H;
    if (!ReadHeader(Stream, Position, H) || Position + 8 + qint64(H.Length) > End)
        return Blip;
    const QByteArray Data = wordbytes::ReadAt(Stream, Position + 8, H.Length);
    // An odd instance means that a second 16-byte identifier follows the first, which moves
    // everything behind it by 16 bytes.
    const bool Secondary = H.Instance & 1;
    const int Uid = Secondary ? 32 : 16;
    switch (H.Type) {
    case 0xF01A:
    case 0xF01B:
    case 0xF01C: {
        Blip.Type = H.Type == 0xF01A   ? QStringLiteral("EMF")
                    : H.Type == 0xF01B ? QStringLiteral("WMF")
                                       : QStringLiteral("PICT");
        // Metafiles have a 34-byte header after the identifiers. It starts with the unpacked size
        // and has the compression flag at offset 32, where 0 means compressed.
        const int Header = Uid + 34;
        if (Data.size() < Header)
            return {};
        const quint32 Size = U32(Data, Uid);
        const bool Compressed = Byte(Data, Uid + 32) == 0;
        QByteArray Body = Data.mid(Header);
        if (Compressed) {
            // qUncompress expects the unpacked size as four big-endian bytes in front of the zlib
            // data, while the record stores it little-endian. A size of 0x00012345 becomes the
            // bytes 00 01 23 45.
            QByteArray Sized(4, '\0');
            Sized[0] = char(Size >> 24);
            Sized[1] = char(Size >> 16);
            Sized[2] = char(Size >> 8);
            Sized[3] = char(Size);
            // A stated size of 0 or of 256 MiB and more is not unpacked. Bytes is then empty
            // although Type is set.
            Body = Size > 0 && Size < (256u << 20) ? qUncompress(Sized + Body) : QByteArray();
        }
        Blip.Bytes = Body;
        return Blip;
    }
    case 0xF01D:
    case 0xF02A: Blip.Type = QStringLiteral("JPEG"); break;
    case 0xF01E: Blip.Type = QStringLiteral("PNG"); break;
    case 0xF01F: Blip.Type = QStringLiteral("DIB"); break;
    case 0xF029: Blip.Type = QStringLiteral("TIFF"); break;
    default: return {};
    }
    // Bitmap formats have a single tag byte after the identifiers, so the image data starts at
    // offset 17 or 33.
    Blip.Bytes = Data.mid(Uid + 1);
    return Blip;
}

// Boxes are read before anchors because ReadAnchors copies each anchor's place into the boxes with
// the same shape id.
void TWordDocument::ReadTextBoxes()
{
    TextBoxes.clear();
    FloatPics.clear();
    const auto Rgl = [this](int i) -> qint64 {
        return Fib.FibRgLw.size() > std::size_t(i) ? Fib.FibRgLw[std::size_t(i)] : 0;
    };
    // The lengths of the stories in front of the text box story add up to its start in the whole
    // text. Rgl gives 0 for a length the file does not hold.
    const qint64 StoryBase = Rgl(3) + Rgl(4) + Rgl(5) + Rgl(7) + Rgl(8);
    const auto ReadBoxes = [&](TWordFcLcb Pair, qint64 Base) {
        const TWordFcLcbPair P = Fib.Pair(Pair);
        if (P.fc == 0 || P.lcb <= 4)
            return;
        const QByteArray B = wordbytes::ReadAt(*TableStream, P.fc, P.lcb);
        // The table is N + 1 positions of four bytes followed by N descriptors of 22 bytes. For 82
        // bytes N is (82 - 4) / 26 = 3 and the descriptors start at 16.
        const int N = int((B.size() - 4) / 26);
        const int Descriptors = 4 * (N + 1);
        for (int i = 0; i < N; ++i) {
            TWordTextBox Box;
            Box.StartCp = Base + U32(B, 4 * i);
            Box.EndCp = Base + U32(B, 4 * (i + 1));
            Box.ShapeId = qint32(U32(B, Descriptors + 22 * i + 14));
            // A reversed range becomes an empty box instead of being skipped. The boxes keep their
            // table order and numbering, which GetTextBlock relies on for its index.
            if (Box.EndCp < Box.StartCp)
                Box.EndCp = Box.StartCp;
            Box.Text = CpText(Box.StartCp, Box.EndCp);
            TextBoxes.push_back(std::move(Box));
        }
    };
    ReadBoxes(fclPlcftxbxTxt, StoryBase);
    // Taken between the two reads, so it marks where the header boxes begin in TextBoxes.
    MainTextBoxCount = int(TextBoxes.size());
    // The header boxes' story follows the main boxes' story, ccpTxbx long;
    // the last CP of the main table belongs to its closing dummy entry.
    ReadBoxes(fclPlcfHdrtxbxTxt, StoryBase + Rgl(9));

    const auto ReadAnchors = [&](TWordFcLcb Pair, qint64 Offset) {
        const TWordFcLcbPair P = Fib.Pair(Pair);
        if (P.fc == 0 || P.lcb <= 4)
            return;
        const QByteArray B = wordbytes::ReadAt(*TableStream, P.fc, P.lcb);
        // Here N + 1 positions are followed by N records of 26 bytes: 64 bytes hold (64 - 4) / 30
        // = 2 anchors, with the records starting at 12.
        const int N = int((B.size() - 4) / 30);
        const int Records = 4 * (N + 1);
        for (int i = 0; i < N; ++i) {
            const int At = Records + 26 * i;
            TWordFloatPic Pic;
            Pic.Cp = Offset + U32(B, 4 * i);
            Pic.ShapeId = qint32(U32(B, At));
            Pic.Left = qint32(U32(B, At + 4));
            Pic.Top = qint32(U32(B, At + 8));
            Pic.Right = qint32(U32(B, At + 12));
            Pic.Bottom = qint32(U32(B, At + 16));
            const quint16 Flags = U16(B, At + 20);
            Pic.HorzRelation = FSPAHorzRelation(Flags) & 0xFF;
            Pic.VertRelation = FSPAVertRelation(Flags) & 0xFF;
            Pic.WrapType = FSPAWrapType(Flags);
            Pic.WrapSide = FSPAWrapSide(Flags);
            Pic.BelowText = FSPABelowText(Flags);
            // If several anchors carry the same shape id, the box keeps the values of the last
            // one, while FloatPics gets an entry for each.
            for (TWordTextBox& Box : TextBoxes)
                if (Box.ShapeId == Pic.ShapeId) {
                    Box.AnchorCp = Pic.Cp;
                    Box.Left = Pic.Left;
                    Box.Top = Pic.Top;
                    Box.Right = Pic.Right;
                    Box.Bottom = Pic.Bottom;
                    Box.WrapType = Pic.WrapType;
                    Box.WrapSide = Pic.WrapSide;
                    Box.BelowText = Pic.BelowText;
                    Box.HorzRelation = Pic.HorzRelation;
                    Box.VertRelation = Pic.VertRelation;
                }
            FloatPics.push_back(Pic);
        }
    };
    ReadAnchors(fclPlcSpaMom, 0);
    // Header anchors count from the header story, which follows the main and footnote stories. The
    // offset makes their positions comparable with main text positions.
    ReadAnchors(fclPlcSpaHdr, Rgl(3) + Rgl(4));
}

void TWordDocument::TakeShapeRelations()
{
    // A shape that holds its horizontal or vertical relation (posrelh,
    // posrelv) overrides the anchor's bits, which Word keeps only for older
    // readers. Character and line relations count as column and paragraph.
    const auto Take = [this](qint32 ShapeId, int& Horz, int& Vert) {
        // The shape may sit inside a group, so the search goes through the whole tree. Without a
        // shape or without the property the anchor's own value stays.
        const TOfficeArtShapeBase* Shape = FindOfficeArtShapeDeep(Shapes, ShapeId);
        quint32 Value = 0;
        // Values above 2 are folded into 2, so a relation of 3 is treated like 2.
        if (Shape && Shape->FindProperty(0x0390, Value))
            Horz = int(std::min<quint32>(Value, 2));
        if (Shape && Shape->FindProperty(0x0392, Value))
            Vert = int(std::min<quint32>(Value, 2));
    };
    for (TWordFloatPic& Pic : FloatPics)
        Take(Pic.ShapeId, Pic.HorzRelation, Pic.VertRelation);
    for (TWordTextBox& Box : TextBoxes)
        Take(Box.ShapeId, Box.HorzRelation, Box.VertRelation);
}

// Works in two passes over the same table range: the drawing group with its picture store comes
// first, then the drawings, whose shapes are built into a tree under Shapes.
void TWordDocument::ReadDrawingGroup()
{
    PictureStore.clear();
    const TWordFcLcbPair P = Fib.Pair(fclDggInfo);
    if (P.fc == 0 || P.lcb == 0)
        return;
    QIODevice& S = *TableStream;
    const qint64 End = std::min<qint64>(qint64(P.fc) + P.lcb, S.size());
    TRecordHeader H;
    if (!ReadHeader(S, P.fc, H))
        return;
    const qint64 GroupEnd = qint64(P.fc) + 8 + H.Length;
    // A group that overruns the stream is treated as a damaged file, since the drawings are
    // located by its end. Overlong records further in are just cut at the end of what contains
    // them.
    if (GroupEnd > S.size())
        throw EHtOfficeFileCorrupted(QStringLiteral("Drawing group is longer than its stream"));
    for (qint64 Pos = P.fc + 8; Pos + 8 <= GroupEnd;) {
        TRecordHeader R;
        if (!ReadHeader(S, Pos, R))
            break;
        if (R.Type == PictureStoreContainer) {
            const qint64 StoreEnd = std::min<qint64>(Pos + 8 + R.Length, GroupEnd);
            for (qint64 E = Pos + 8; E + 8 <= StoreEnd;) {
                TRecordHeader B;
                if (!ReadHeader(S, E, B))
                    break;
                if (B.Type == BlipEntry) {
                    const QByteArray Entry = wordbytes::ReadAt(S, E + 8, BlipEntrySize);
                    // -1 means the picture follows the entry and its name in this stream; with a
                    // name of 10 bytes it starts at E + 8 + 36 + 10. Other values are an offset
                    // into the document's main stream.
                    const qint32 Delay = qint32(U32(Entry, 28));
                    const int NameLength = Byte(Entry, 33);
                    TWordBlip Blip = Delay == -1 ? ReadWordBlip(S, E + 8 + BlipEntrySize + NameLength, E + 8 + B.Length)
                                                 : ReadWordBlip(*Stream, Delay, Stream->size());
                    TOfficeImage Image;
                    Image.Bytes = std::move(Blip.Bytes);
                    // An entry is added even if its picture could not be read, so that an index
                    // passed to ImageData still matches the entry's place in the store.
                    PictureStore.push_back(std::move(Image));
                }
                E += 8 + qint64(B.Length);
            }
        }
        Pos += 8 + qint64(R.Length);
    }
    // The drawings: one byte (1 header drawing), a drawing container.
    struct TGroup
    {
        // Null until the group's first shape has been loaded. That shape then stands for the group
        // and takes the later ones as children.
        TOfficeArtShapeBase* Shape = nullptr;
        qint64 End = 0;
    };
    // The extra 1 in these positions is the byte in front of each drawing container.
    for (qint64 Pos = GroupEnd; Pos + 1 + 8 <= End;) {
        TRecordHeader D;
        if (!ReadHeader(S, Pos + 1, D))
            break;
        const qint64 DrawingEnd = std::min<qint64>(Pos + 1 + 8 + D.Length, End);
        std::vector<TGroup> Groups;
        for (qint64 R = Pos + 1 + 8 + 16; R + 8 <= DrawingEnd;) {
            // The walk is flat, so a group is closed when the position reaches its end. Several
            // groups can end at the same place.
            while (!Groups.empty() && R >= Groups.back().End)
                Groups.pop_back();
            TRecordHeader Rec;
            if (!ReadHeader(S, R, Rec))
                break;
            const qint64 RecEnd = std::min<qint64>(R + 8 + Rec.Length, DrawingEnd);
            // A group is entered rather than skipped: only its header is passed, and its members
            // come up as the next records.
            if (Rec.Type == GroupContainer) {
                Groups.push_back({nullptr, RecEnd});
                R += 8;
                continue;
            }
            if (Rec.Type == ShapeContainer) {
                std::unique_ptr<TOfficeArtShapeBase> Shape = NewShape();
                S.seek(R);
                Shape->Load(S, RecEnd);
                // The raw pointer stays valid after the move below, because moving the unique_ptr
                // does not move the shape itself.
                TOfficeArtShapeBase* Raw = Shape.get();
                TGroup* Open = nullptr;
                // The innermost group that already has a shape becomes the parent. The first shape
                // of a nested group therefore goes under the outer group's shape, and the first
                // shape of an outermost group goes into Shapes.
                for (auto It = Groups.rbegin(); It != Groups.rend(); ++It)
                    if (It->Shape) {
                        Open = &*It;
                        break;
                    }
                TOfficeArtShapes& Into = Open ? Open->Shape->Children : Shapes;
                Into.push_back(std::move(Shape));
                // Done after the parent was chosen, so a group's first shape cannot become its own
                // child.
                if (!Groups.empty() && !Groups.back().Shape)
                    Groups.back().Shape = Raw;
                R = RecEnd;
                continue;
            }
            R = RecEnd;
        }
        Pos = DrawingEnd;
    }
}

// Writes the box anchored at AnchorCp and returns false, with nothing written, if there is none.
// The box's text goes back through CPRangeToHTML, so the method can be entered again for a box
// inside a box.
bool TWordDocument::TextBoxToHTML(qint64 AnchorCp)
{
    // Position 0 counts as no anchor.
    if (AnchorCp == 0)
        return false;
    const auto It = std::find_if(TextBoxes.begin(), TextBoxes.end(),
                                 [AnchorCp](const TWordTextBox& B) { return B.AnchorCp == AnchorCp; });
    // Depths 0 to 4 are rendered, so at most five boxes nest. The limit also ends a chain of boxes
    // that contain one another.
    if (It == TextBoxes.end() || TextBoxDepth > 4)
        return false;
    const TWordTextBox Box = *It;
    TOfficeArtShapeBase* Shape = FindOfficeArtShapeDeep(Shapes, Box.ShapeId);
    const bool WordArt = Shape && Shape->IsWordArt();
    const bool Behind = WordArt || (Box.BelowText && Box.WrapType == 3);
    // Kind selects the placement: 0 leaves the box in the flow unless a header, footer or
    // object-only rule positions it, 1 is absolute within a relative span at the anchor, 2 is
    // absolute without that span, and 3 is relative inside a floating wrapper.
    int Kind = 0;
    if (!HeaderFooterMode && !(Shape && (Shape->VertPositionKind() == 5 || Shape->VertPositionKind() == 7))) {
        if (Behind || Box.WrapType == 3)
            Kind = Box.VertRelation == 0 ? 2 : Box.VertRelation == 2 ? 1 : 0;
        else
            Kind = Box.VertRelation == 2 && (Box.WrapType == 0 || Box.WrapType == 2) ? 3 : 0;
    } else if (FooterMode && !ObjectOnlyStory && Box.VertRelation == 2) {
        // Placed from its anchor paragraph, not from the page.
        Kind = 1;
    }
    THtmlNode* Paragraph = Current;
    const int Width = std::max(0, Px(Box.Right - Box.Left));
    const int Height = std::max(0, Px(Box.Bottom - Box.Top));
    const int Left = Px(Box.Left);
    int Top = Px(Box.Top);
    const int FirstLeft = Sections.empty() ? 0 : Sections.front().LeftPx;
    if (Kind == 1) {
        THtmlNode* Span = AddElement(QStringLiteral("span"));
        Span->SetAttr(QStringLiteral("style"), QStringLiteral("position:relative"));
        SetCurrent(Span);
    } else if (Kind == 3) {
        Top = int(ClampTopInCell(Top));
        double Margin = 10;
        int Side = 0;
        const bool FloatSide = FloatPosition(Left, Width, Box.HorzRelation, Shape, Margin, Side);
        THtmlNode* Float = AddElement(QStringLiteral("div"));
        if (FloatSide)
            Float->SetAttr(QStringLiteral("float-atx"), QStringLiteral("1"));
        Float->SetAttr(QStringLiteral("style"), FloatCss(Left, Box.WrapSide, Shape, Margin, Side, Height, Top)
                                                    + FloatBottomMargin(Top, Height, Shape));
        SetCurrent(Float);
    }
    THtmlNode* Div = AddElement(QStringLiteral("div"));
    TCssPairs Css{{QStringLiteral("display"), QStringLiteral("inline-block")},
                  {QStringLiteral("resize"), QStringLiteral("both")},
                  {QStringLiteral("draggable"), QStringLiteral("true")},
                  {QStringLiteral("width"), QString::number(Width) + QStringLiteral("px")},
                  {QStringLiteral("height"), QString::number(Height) + QStringLiteral("px")}};
    // Replaces a pair in place or appends it. An empty value removes the property in effect,
    // because pairs without a value are left out when Style is put together.
    const auto Set = [&Css](const QString& Name, const QString& Value) {
        for (auto& [N, V] : Css)
            if (N == Name) {
                V = Value;
                return;
            }
        Css.push_back({Name, Value});
    };
    const auto PxText = [](int V) { return QString::number(V) + QStringLiteral("px"); };
    if (ObjectOnlyStory) {
        Set(QStringLiteral("display"), {});
        Set(QStringLiteral("position"), QStringLiteral("absolute"));
        Set(QStringLiteral("top"), PxText(Top));
        // With horizontal relation 1 the offset already counts from the page's edge; otherwise the
        // left margin is added. An offset of 20 with a margin of 96 gives 20px or 116px.
        Set(QStringLiteral("left"), PxText(Box.HorzRelation == 1 ? Left : Left + FirstLeft));
    } else if (FooterMode && Kind == 0 && !Sections.empty()) {
        const TWordSection& F = Sections.front();
        Set(QStringLiteral("position"), QStringLiteral("absolute"));
        // With a top of 1000, a footer distance of 48, a bottom margin of 96 and a page height of
        // 1056 this gives 1000 + 48 + 96 - 1056 = 88px.
        Set(QStringLiteral("top"), PxText(Top + F.FooterPx + F.BottomPx - F.PageHeightPx));
        Set(QStringLiteral("left"), PxText(Box.HorzRelation == 1 ? Left : Left + F.LeftPx));
    }
    quint32 Line = 0;
    bool Border = false;
    // Either property brings a border, but the colour comes from 448 alone; with just 461 the line
    // is fully transparent. The low byte is red, so 0x000000FF is written as #ff0000.
    if (Shape && (Shape->FindProperty(448, Line) || Shape->FindProperty(461, Line))) {
        quint32 Color = 0;
        Set(QStringLiteral("border"),
            QStringLiteral("solid ")
                + (Shape->FindProperty(448, Color) ? QStringLiteral("#%1%2%3")
                                                         .arg(Color & 0xFF, 2, 16, QChar(u'0'))
                                                         .arg((Color >> 8) & 0xFF, 2, 16, QChar(u'0'))
                                                         .arg((Color >> 16) & 0xFF, 2, 16, QChar(u'0'))
                                                   : QStringLiteral("#00000000"))
                + QStringLiteral(" 1px"));
        Border = true;
    }
    if (Kind == 3) {
        Set(QStringLiteral("display"), {});
        Set(QStringLiteral("position"), QStringLiteral("relative"));
        // The floating wrapper already holds the horizontal place, so the box itself shifts only
        // vertically.
        Set(QStringLiteral("left"), QStringLiteral("0px"));
        Set(QStringLiteral("top"), PxText(Top));
    } else if (Kind == 1 || Kind == 2) {
        // X has to be relative to the text area, so an offset from the page loses the left margin.
        // For Kind 1 the shift of the column and the indents of the ancestors are taken off too,
        // since the span sits inside them. An offset of 120 with a margin of 96, no column shift
        // and an indent of 10 gives 14px.
        int X = Left - (Box.HorzRelation == 1 ? FirstLeft : 0);
        if (Kind == 2 && Box.HorzRelation != 1)
            X += ColumnShift;
        if (Kind == 1) {
            if (Box.HorzRelation == 1)
                X -= ColumnShift;
            X -= AncestorLeftOffset(Paragraph);
        }
        Set(QStringLiteral("display"), {});
        Set(QStringLiteral("position"), QStringLiteral("absolute"));
        Set(QStringLiteral("left"), PxText(X));
        Set(QStringLiteral("top"), PxText(Top));
        if (Behind) {
            Set(QStringLiteral("z-index"), QStringLiteral("-100"));
            BehindText = true;
        }
    }
    QString Style;
    for (const auto& [N, V] : Css)
        if (!V.isEmpty())
            Style += N + u':' + V + u';';
    // Appended last, so where a property occurs twice in the attribute the frame's value wins.
    if ((Kind != 0 || ObjectOnlyStory) && !HeaderFooterMode && Shape)
        Style += Shape->TextBoxFrameStyle(Border, Width, Height);
    Div->SetAttr(QStringLiteral("style"), Style);
    if ((Kind == 2 || ObjectOnlyStory) && !HeaderFooterMode)
        Div->SetAttr(QStringLiteral("txbx-onsheet"), QStringLiteral("1"));

    SetCurrent(Div);
    std::vector<TWordListStackItem> SavedStack;
    const bool SavedMain = InMainStory;
    // A box outside the flow starts with an empty list stack, so its items neither continue nor
    // close a list around the anchor. A box in the flow shares the stack.
    if (Kind != 0) {
        SavedStack.swap(ListStack);
        InMainStory = false;
    }
    std::vector<TWordField> SavedFields;
    // Fields are set aside for every Kind, so field characters in the box cannot end a field that
    // is open around the anchor.
    SavedFields.swap(Fields);
    const int SavedNumPages = NumPagesField;
    const TWordPropertyList* SavedRun = RunProps;
    ++TextBoxDepth;
    CPRangeToHTML(Box.StartCp, Box.EndCp);
    --TextBoxDepth;
    RunProps = SavedRun;
    NumPagesField = SavedNumPages;
    Fields.swap(SavedFields);
    if (Kind != 0) {
        ListStack.swap(SavedStack);
        InMainStory = SavedMain;
    }
    // Text after a box in the flow continues beside it in the same parent. For the other kinds a
    // wrapper may lie in between, so writing goes back to the paragraph saved at the start.
    SetCurrent(Kind == 0 ? Div->Parent()->AsHtmlNode() : Paragraph);
    return true;
}

// True means that a shape was found for the anchor, even if it produced no markup. Without an
// anchor or a shape nothing is written and the result is false.
bool TWordDocument::DrawnObjectToHTML(qint64 Cp, bool InFlow)
{
    const auto It =
        std::find_if(FloatPics.begin(), FloatPics.end(), [Cp](const TWordFloatPic& P) { return P.Cp == Cp; });
    if (It == FloatPics.end())
        return false;
    TOfficeArtShapeBase* Shape = FindOfficeArtShapeDeep(Shapes, It->ShapeId);
    if (!Shape)
        return false;
    const TWordFloatPic& Pic = *It;
    const bool Behind = (InFlow || ObjectOnlyStory) && (Shape->IsWordArt() || (Pic.BelowText && Pic.WrapType == 3));
    QString Extra;
    if (Behind) {
        Extra = QStringLiteral("z-index:-100;");
        if (!HeaderFooterMode)
            BehindText = true;
    }
    // An object in a text box is laid out against that box, so the header's own measures do not
    // apply to it.
    const bool Nested = TextBoxDepth > 0;
    const bool HeaderMode = HeaderFooterMode && !FooterMode && !Nested;
    if (HeaderMode && (ObjectOnlyStory || (InFlow && (Pic.WrapType == 3 || Behind))))
        Shape->ReadPositioning(HeaderPageWidthPx, HeaderPageHeightPx, HeaderBottomMarginPx, HeaderLeftMarginPx);
    // Kept as fractions of a pixel, unlike the rounded values of a text box.
    double Left = Pic.Left / 15.0;
    double Top = Pic.Top / 15.0;
    const double W = std::max(0.0, (Pic.Right - Pic.Left) / 15.0);
    const double H = std::max(0.0, (Pic.Bottom - Pic.Top) / 15.0);
    const int FirstLeft = Sections.empty() ? 0 : Sections.front().LeftPx;
    const int FirstTop = Sections.empty() ? 0 : Sections.front().TopPx;
    const bool TopAnchored = Shape->VertPositionKind() == 5 || Shape->VertPositionKind() == 7;
    QString Html;
    bool FloatSide = false;
    if (ObjectOnlyStory && HeaderFooterMode) {
        // Text has to start below a top-and-bottom object that covers the line where the body
        // begins and overlaps the text area sideways. With a top margin of 96, a header distance
        // of 48 and an object from 20 to 80, 68 <= 96 < 128 holds, and HeaderBottom becomes at
        // least 128 if that lies before HeaderReach.
        if (HeaderMode && Pic.WrapType == 1 && Pic.Top < Pic.Bottom) {
            const double Bottom = Pic.Bottom / 15.0;
            const double X = Pic.HorzRelation == 1 ? Left : Left + HeaderLeftMarginPx;
            if (HeaderTopMarginPx >= HeaderDistancePx + Top && HeaderTopMarginPx < HeaderDistancePx + Bottom
                && HeaderDistancePx + Bottom < HeaderReach && X < HeaderRightEdge && X + W > HeaderLeftMarginPx)
                HeaderBottom = std::max(HeaderBottom, int(std::lround(HeaderDistancePx + Bottom)));
        }
        // The page's header box starts at the page's edge.
        Html = Shape->DrawHtml(QStringLiteral("position: absolute;") + Extra,
                               Pic.HorzRelation == 1 ? Left : Left + FirstLeft, Top, W, H);
    } else if (InFlow && (Pic.WrapType == 3 || Behind || (Pic.WrapType == 1 && HeaderFooterMode))) {
        // A header's floating objects never make the header taller.
        if (TopAnchored) {
            // The offset is rebased from the page to the place where the header or the body
            // starts.
            Top -= HeaderMode ? HeaderDistancePx : FirstTop;
            Html = Shape->DrawHtml(QStringLiteral("position: absolute;") + Extra, Left, Top, W, H);
        } else {
            // The relative span gives the absolute object an origin at its anchor in the text.
            Html = QStringLiteral("<span style=\"position:relative\">")
                   + Shape->DrawHtml(QStringLiteral("position: absolute;") + Extra, Left, Top, W, H)
                   + QStringLiteral("</span>");
        }
    } else if (Pic.WrapType == 1 || Pic.WrapType == 3) {
        Top = ClampTopInCell(Top);
        QString Below;
        if (OnlyDrawnObjects && Top >= 0 && !HeaderFooterMode && CurrentOpensCell()) {
            const double Line = EstimatedLineHeight();
            // A cell that opens with nothing but drawn objects gets extra room below: with a line
            // of 20 px and a top of 5 px the margin is 25px.
            if (Line > Top)
                Below = QStringLiteral(" margin-bottom: ") + FloatToStrDec(2, Line + Top) + QStringLiteral("px;");
        }
        if (Pic.WrapType == 1) {
            // Top and bottom: no text stands beside the object, and the
            // lines after it start below it; only a rise above the anchor
            // overlaps.
            double Shift = Left;
            // A page-relative offset is turned into one from the text area of the current section.
            // The clamp keeps the index valid when CurrentSection is out of range.
            if (Pic.HorzRelation == 1 && !Sections.empty())
                Shift -= Sections[std::size_t(std::clamp(CurrentSection, 0, int(Sections.size()) - 1))].LeftPx;
            // Top is split so that its parts do not add up: 12 becomes a margin of 12 and an inner
            // offset of 0, and -8 becomes a margin of 0 and an inner offset of -8.
            Html = QStringLiteral("<div style=\"margin-left:") + FloatToStrDec(2, std::max(0.0, Shift))
                   + QStringLiteral("px;margin-top:") + FloatToStrDec(2, std::max(0.0, Top)) + QStringLiteral("px;")
                   + Below + QStringLiteral("\">")
                   + Shape->DrawHtml(QStringLiteral("position: relative;") + Extra, 0, std::min(0.0, Top), W, H)
                   + QStringLiteral("</div>");
        } else
            Html = QStringLiteral("<div style=\"position:relative; display: inline-block;") + Below
                   + QStringLiteral("\">")
                   + Shape->DrawHtml(QStringLiteral("position: relative;") + Extra, 0, Top, W, H)
                   + QStringLiteral("</div>");
    } else {
        double Margin = 10;
        int Side = 0;
        FloatSide = FloatPosition(Left, W, Pic.HorzRelation, Shape, Margin, Side);
        // Has to come before the CSS is built, because the wrapper, its bottom margin and the
        // drawing all use the same Top.
        Top = ClampTopInCell(Top);
        const QString Css =
            FloatCss(Left, Pic.WrapSide, Shape, Margin, Side, H, Top) + FloatBottomMargin(Top, H, Shape);
        Html = QStringLiteral("<div ") + (FloatSide ? QStringLiteral("float-atx=\"1\" ") : QString())
               + QStringLiteral("style=\"") + Css + QStringLiteral("\">")
               + Shape->DrawHtml(QStringLiteral("position: relative;") + Extra, 0, Top, W, H)
               + QStringLiteral("</div>");
        Left = 0;
    }
    if (!Html.isEmpty())
        Current->AddHTML(Html);
    return true;
}

// Walks the records behind the picture header at Offset and writes the first picture entry it
// meets. Nothing is written if the data stream is missing, the header is short or the picture
// cannot be read.
void TWordDocument::InlinePictureToHTML(quint32 Offset)
{
    QIODevice* Data = nullptr;
    try {
        Data = &GetDataStream();
    } catch (const std::exception&) {
        return;
    }
    const QByteArray Header = wordbytes::ReadAt(*Data, Offset, 68);
    if (Header.size() < 68)
        return;
    const qint64 RecordEnd = std::min<qint64>(qint64(Offset) + U32(Header, 0), Data->size());
    qint64 Pos = qint64(Offset) + U16(Header, 4);
    // With this value a length byte and that many bytes of name stand between the header and the
    // records, so a name of 5 moves Pos by 6.
    if (U16(Header, 6) == 102)
        Pos += 1 + Byte(wordbytes::ReadAt(*Data, Pos, 1), 0);
    const int GoalW = I16(Header, 28), GoalH = I16(Header, 30);
    const int ScaleX = U16(Header, 32), ScaleY = U16(Header, 34);
    double CropTop = 0, CropBottom = 0, CropLeft = 0, CropRight = 0;
    for (qint64 R = Pos; R + 8 <= RecordEnd;) {
        TRecordHeader H;
        if (!ReadHeader(*Data, R, H))
            break;
        const qint64 End = std::min<qint64>(R + 8 + H.Length, RecordEnd);
        // The crop values have to be known before the picture entry is reached. They stay 0 if no
        // property table comes ahead of it.
        if (H.Type == ShapeContainer) {
            for (qint64 In = R + 8; In + 8 <= End;) {
                TRecordHeader P;
                if (!ReadHeader(*Data, In, P))
                    break;
                if (P.Type == PropertyTable) {
                    const QByteArray Table = wordbytes::ReadAt(*Data, In + 8, P.Length);
                    quint32 V = 0;
                    // 256 to 259 are the top, bottom, left and right crop as fractions of the
                    // picture's size.
                    if (FindProperty(Table, P.Instance, 256, V))
                        CropTop = FixedToFloat(V);
                    if (FindProperty(Table, P.Instance, 257, V))
                        CropBottom = FixedToFloat(V);
                    if (FindProperty(Table, P.Instance, 258, V))
                        CropLeft = FixedToFloat(V);
                    if (FindProperty(Table, P.Instance, 259, V))
                        CropRight = FixedToFloat(V);
                }
                In += 8 + qint64(P.Length);
            }
            R = End;
            continue;
        }
        if (H.Type == BlipEntry) {
            const QByteArray Entry = wordbytes::ReadAt(*Data, R + 8, BlipEntrySize);
            const qint64 BlipAt = R + 8 + BlipEntrySize + Byte(Entry, 33);
            const TWordBlip Blip = ReadWordBlip(*Data, BlipAt, End);
            if (Blip.Bytes.isEmpty())
                return;
            const int Index = int(Pictures.size());
            // The index in the name P<index> has to be the slot filled here, since GetImageBytes
            // reads the picture again from the stream and position stored in it.
            Pictures.push_back({Data, BlipAt});
            const double Sx = ScaleX / 1000.0, Sy = ScaleY / 1000.0;
            // 3000 twips at a scale of 500 with a tenth cropped left and right are 3000 * 0.5 *
            // 0.8 = 1200 twips, or 80 px. The crop on each side is 150 twips, or 10 px.
            const int Width = Px(GoalW * Sx * (1 - CropLeft - CropRight));
            const int Height = Px(GoalH * Sy * (1 - CropTop - CropBottom));
            // The rectangle only carries four numbers: its width and height are the right and
            // bottom crop.
            const QRect Crop(Px(GoalW * CropLeft * Sx), Px(GoalH * CropTop * Sy), Px(GoalW * CropRight * Sx),
                             Px(GoalH * CropBottom * Sy));
            PictureToHTML(Blip.Bytes, Blip.Type, Crop, QStringLiteral("P") + QString::number(Index), Height, Width);
            return;
        }
        R = End;
    }
}

// Looks for the object's metafile under ObjectPool, in the storage named by an underscore and Id.
// Each lookup passes -1 on, so one test at the end covers every missing step.
bool TWordDocument::OleObjectPictureToHTML(quint32 Id)
{
    const int Pool = Container->IndexOf(QStringLiteral("ObjectPool"));
    const int Object = Pool < 0 ? -1 : Container->IndexOfChild(QStringLiteral("_") + QString::number(Id), Pool);
    const int Meta = Object < 0 ? -1 : Container->IndexOfChild(QStringLiteral("\x03META"), Object);
    if (Meta < 0)
        return false;
    // A METAFILEPICT: mapping mode, extents in hundredths of a millimetre,
    // a handle, then the metafile's records.
    const QByteArray Picture = Container->GetStream(Meta);
    if (Picture.size() <= 8)
        return false;
    // An inch has 2540 hundredths of a millimetre and 96 px, so 5080 becomes 192 px. Negative
    // extents count as 0.
    int Width = int(std::lround(std::max<int>(0, I16(Picture, 2)) * 96.0 / 2540.0));
    int Height = int(std::lround(std::max<int>(0, I16(Picture, 4)) * 96.0 / 2540.0));
    // The picture header beside it holds the size Word shows: goal width
    // and height in twips at 20 and 24, scaled in thousandths at 44 and 48.
    const int Header = Container->IndexOfChild(QStringLiteral("\x03PIC"), Object);
    if (const QByteArray Pic = Header < 0 ? QByteArray() : Container->GetStream(Header); Pic.size() >= 52) {
        const double GoalW = qint32(U32(Pic, 20)) * (U32(Pic, 44) / 1000.0);
        const double GoalH = qint32(U32(Pic, 24)) * (U32(Pic, 48) / 1000.0);
        // A size that is not positive or reaches a million twips is ignored, and the metafile's
        // own extents stay in force. A goal of 2880 at a scale of 500 gives 1440 twips, or 96 px.
        if (GoalW > 0 && GoalH > 0 && GoalW < 1e6 && GoalH < 1e6) {
            Width = Px(GoalW);
            Height = Px(GoalH);
        }
    }
    PictureToHTML(Picture.mid(8), QStringLiteral("WMF"), QRect(), QString(), Height, Width);
    return true;
}

std::unique_ptr<TOfficeArtShapeBase> TWordDocument::NewShape()
{
    return std::make_unique<TOfficeArtShape>(this, true);
}

// Metafiles are converted to markup, other types become an img element. Crop applies to the img
// element only.
void TWordDocument::PictureToHTML(const QByteArray& Bytes, const QString& Type, const QRect& Crop, const QString& Name,
                                  int Height, int Width)
{
    const QRectF Bounds(0, 0, Width, Height);
    if (Type == u"EMF" || Type == u"WMF" || Type == u"PICT") {
        QString Markup;
        try {
            Markup = Type == u"PICT" ? PictBytesToHTML(Bytes, Bounds, Name, !ImagesEnabled)
                                     : MetafileToHTML(Bytes, Bounds, Name, !ImagesEnabled);
        } catch (const std::exception&) {
            // A metafile that cannot be converted is left out, and the rest of the document is
            // still written.
            return;
        }
        if (!Markup.isEmpty())
            Current->AddHTML(Markup);
        return;
    }
    if (!ImagesEnabled)
        return;
    const int W = std::max(0, Width), H = std::max(0, Height);
    // Crop: left, top, right, bottom in px.
    const int L = Crop.x(), T = Crop.y(), R = Crop.width(), B = Crop.height();
    const bool Cropped = L || T || R || B;
    THtmlNode* Parent = Current;
    // The div has the visible size and hides the overflow, while the image inside keeps its
    // uncropped size and is shifted. With W 80 and 10 px cropped on both sides the image is 100 px
    // wide and starts at -10px.
    if (Cropped) {
        Parent = AddElement(QStringLiteral("div"));
        Parent->SetAttr(QStringLiteral("style"),
                        QStringLiteral("position:relative;display:inline-block;overflow:hidden;width:%1px;height:%2px;")
                            .arg(W)
                            .arg(H));
    }
    THtmlNode* Img = new THtmlNode(QStringLiteral("img"));
    Parent->AddNode(Img);
    if (Cropped)
        Img->SetAttr(QStringLiteral("style"), QStringLiteral("position:absolute;left:%1px;top:%2px").arg(-L).arg(-T));
    Img->SetAttr(QStringLiteral("width"), QString::number(W + L + R));
    Img->SetAttr(QStringLiteral("height"), QString::number(H + T + B));
    const QString Kind = Type.toLower() == u"dib" ? QStringLiteral("bmp") : Type.toLower();
    // A picture without a name has nothing GetImageBytes could look up, so its bytes are embedded
    // whatever EmbedImages says.
    if (EmbedImages || Name.isEmpty()) {
        Img->SetAttr(QStringLiteral("src"),
                     QStringLiteral("data:image/") + Kind + QStringLiteral(";base64,") + Base64EncodeRaw(Bytes));
    } else {
        Img->SetAttr(QStringLiteral("loading"), QStringLiteral("lazy"));
        Img->SetAttr(QStringLiteral("src"), ImagePath + Name);
    }
}

// The pointer leads into PictureStore and is valid until ReadDrawingGroup fills the store again.
// An index out of range gives null.
const TOfficeImage* TWordDocument::ImageData(int Index)
{
    return Index >= 0 && Index < int(PictureStore.size()) ? &PictureStore[std::size_t(Index)] : nullptr;
}

void TWordDocument::GetTextBlock(int Id, TOfficeText& AText)
{
    // The high word holds the box number counted from one: 0x00030000 is index 2, and a high word
    // of 0 gives -1 and so an empty text.
    const int Index = int(quint32(Id) >> 16) - 1;
    AText = TOfficeText{};
    if (Index < 0 || Index >= int(TextBoxes.size()))
        return;
    // Changed only for a valid box, so a failed request leaves the previous value in place.
    LastTextBlock = Index;
    AText.Text = TextBoxPlainText(TextBoxes[std::size_t(Index)].Text);
}

void TWordDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    // Serves the names given out by InlinePictureToHTML: P3 is Pictures[3]. A bad number or index
    // returns no bytes, and names without the P go to the base class.
    if (Name.startsWith(u'P')) {
        bool Ok = false;
        const int Index = Name.mid(1).toInt(&Ok);
        Bytes.clear();
        if (Ok && Index >= 0 && Index < int(Pictures.size())) {
            const TWordPicture& P = Pictures[std::size_t(Index)];
            Bytes = ReadWordBlip(*P.Stream, P.Position, P.Stream->size()).Bytes;
        }
        return;
    }
    THtOfficeBinaryDocument::GetImageBytes(Name, Bytes);
}
