#include "pressbench/office/sheets/excel/excel_drawing.h"

#include "pressbench/office/base/office_art_shapes.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"
#include "pressbench/office/word/officeart_shape.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

constexpr quint16 DrawingGroupRecord = 0x00EB;
constexpr quint16 DrawingGroupContainer = 0xF000;
constexpr quint16 PictureStoreContainer = 0xF001;
constexpr quint16 DrawingContainer = 0xF002;
constexpr quint16 GroupContainer = 0xF003;
constexpr quint16 ShapeContainer = 0xF004;
constexpr quint16 PictureEntry = 0xF007;
constexpr quint16 ShapeRecord = 0xF00A;
constexpr quint16 ClientAnchor = 0xF010;
constexpr int PictureEntrySize = 36;
constexpr int SheetAnchorSize = 18;
constexpr quint32 PatriarchFlag = 0x4;

// Bounds against hostile drawings: shapes of one sheet, group nesting,
// pictures of the store and their bytes together.
constexpr std::size_t MaxShapes = 4096;
constexpr std::size_t MaxGroupDepth = 16;
constexpr std::size_t MaxPictures = 4096;
constexpr qint64 MaxPictureBytes = qint64(512) << 20;
constexpr int MaxAnchorColumn = 255;
// Excel's default column width when the sheet names none.
constexpr double FallbackColumnWidth = 64;

quint16 U16At(const QByteArray& B, qint64 At)
{
    return At >= 0 && At + 2 <= B.size() ? qFromLittleEndian<quint16>(B.constData() + At) : 0;
}

quint32 U32At(const QByteArray& B, qint64 At)
{
    return At >= 0 && At + 4 <= B.size() ? qFromLittleEndian<quint32>(B.constData() + At) : 0;
}

struct THeader
{
    quint16 Type = 0;
    qint64 Start = 0;  // of the payload
    qint64 End = 0;
};

// The record at Pos (8 header bytes within Limit), its end kept within Limit.
THeader HeaderAt(const QByteArray& B, qint64 Pos, qint64 Limit)
{
    THeader H;
    H.Type = U16At(B, Pos + 2);
    H.Start = Pos + 8;
    H.End = std::min<qint64>(H.Start + qint64(U32At(B, Pos + 4)), Limit);
    return H;
}

// A corner of a sheet anchor: a cell and the offset inside it in 1/1024 of
// the column's width and 1/256 of the row's height.
struct TAnchorPoint
{
    int Column = 0;
    int Row = 0;
    int X = 0;
    int Y = 0;
};

struct TSheetShape
{
    qint64 Start = 0;  // of the shape container
    quint32 Flags = 0;
    bool Anchored = false;
    TAnchorPoint From, To;
    int Parent = -1;  // the group shape, by index
    int ObjectType = -1;
    QString Text;
    std::unique_ptr<TOfficeArtShapeBase> Shape;
};

TAnchorPoint AnchorPoint(const QByteArray& B, qint64 At)
{
    TAnchorPoint P;
    P.Column = std::min<int>(U16At(B, At), MaxAnchorColumn);
    P.X = std::min<int>(U16At(B, At + 2), 1024);
    P.Row = U16At(B, At + 4);
    P.Y = std::min<int>(U16At(B, At + 6), 256);
    return P;
}

TSheetShape ReadShape(TExcelDocument& Doc, const QByteArray& Bytes, QBuffer& In, qint64 Pos, const THeader& H)
{
    TSheetShape S;
    S.Start = Pos;
    for (qint64 P = H.Start; P + 8 <= H.End;) {
        const THeader C = HeaderAt(Bytes, P, H.End);
        if (C.Type == ShapeRecord) {
            S.Flags = U32At(Bytes, C.Start + 4);
        } else if (C.Type == ClientAnchor && C.End - C.Start >= SheetAnchorSize) {
            S.Anchored = true;
            S.From = AnchorPoint(Bytes, C.Start + 2);
            S.To = AnchorPoint(Bytes, C.Start + 10);
            S.To.Column = std::max(S.To.Column, S.From.Column);
            S.To.Row = std::max(S.To.Row, S.From.Row);
        }
        P = C.End;
    }
    S.Shape = std::make_unique<TOfficeArtShape>(&Doc, true);
    In.seek(H.Start);
    S.Shape->Load(In, H.End);
    return S;
}

// The shapes of a drawing container in file order; a group's members name
// the shape that heads their group container. The patriarch, the first
// shape of the outermost group, heads nothing.
std::vector<TSheetShape> ReadShapes(TExcelDocument& Doc, const QByteArray& Bytes)
{
    struct TOpen
    {
        qint64 End;
        int Group;  // -1 until its first shape is read, -2 for the patriarch
    };
    std::vector<TSheetShape> Shapes;
    std::vector<TOpen> Open;
    QBuffer In;
    In.setData(Bytes);
    In.open(QIODevice::ReadOnly);
    const qint64 Size = Bytes.size();
    for (qint64 Pos = 0; Pos + 8 <= Size && Shapes.size() < MaxShapes;) {
        while (!Open.empty() && Pos >= Open.back().End)
            Open.pop_back();
        const qint64 Limit = Open.empty() ? Size : Open.back().End;
        if (Pos + 8 > Limit) {
            Pos = Limit;
            continue;
        }
        const THeader H = HeaderAt(Bytes, Pos, Limit);
        if (H.Type == DrawingContainer) {
            Pos = H.Start;
            continue;
        }
        if (H.Type == GroupContainer && Open.size() < MaxGroupDepth) {
            Open.push_back({H.End, -1});
            Pos = H.Start;
            continue;
        }
        if (H.Type == ShapeContainer) {
            TSheetShape S = ReadShape(Doc, Bytes, In, Pos, H);
            const bool Heads = !Open.empty() && Open.back().Group == -1;
            for (auto It = Open.rbegin() + (Heads ? 1 : 0); It < Open.rend(); ++It)
                if (It->Group >= 0) {
                    S.Parent = It->Group;
                    break;
                }
            if (Heads)
                Open.back().Group = S.Flags & PatriarchFlag ? -2 : int(Shapes.size());
            Shapes.push_back(std::move(S));
        }
        Pos = H.End;
    }
    return Shapes;
}

// The shape whose records the drawing had reached when a record at At came.
TSheetShape* ShapeBefore(std::vector<TSheetShape>& Shapes, qint64 At)
{
    auto It = std::partition_point(Shapes.begin(), Shapes.end(), [At](const TSheetShape& S) { return S.Start < At; });
    return It == Shapes.begin() ? nullptr : &*(It - 1);
}

// Charts draw through an empty placeholder; form controls and cell notes
// are not part of the printed sheet.
bool SkippedObject(int Type)
{
    return Type == 0x05 || Type == 0x07 || (Type >= 0x0B && Type <= 0x14) || Type == 0x19;
}

bool IsHiddenShape(const TOfficeArtShapeBase& Shape)
{
    quint32 Value = 0;
    return Shape.FindProperty(0x03BF, Value) && (Value & 0x00020002) == 0x00020002;
}

// The text of a text object: its characters in the CONTINUE records that
// follow it, line feeds made paragraph ends.
QString TextObjectText(const TExcelDocument& Doc, const TExcelRecord& Txo)
{
    const int Count = Txo.U16(10);
    if (Count == 0)
        return {};
    QString Text;
    try {
        Text = TExcelChainReader(&Txo, Txo.Size(), QStringLiteral("The text object ends inside its text"))
                   .Chars(Count, false, Doc.CodePage);
    } catch (const EHtOfficeFileCorrupted&) {
        return {};
    }
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    Text.replace(u'\n', u'\r');
    return Text;
}

// Pixel edges of the sheet's columns and rows as the sheet draws them:
// hidden ones are 0 wide, rows without a height of their own take the
// sheet's default, and rows are at least 16 pixels high.
class TSheetGrid
{
public:
    TSheetGrid(const TExcelSheet& Sheet, int LastRow) : FSheet(Sheet)
    {
        FColumns.assign(MaxAnchorColumn + 2, 0);
        for (int c = 0; c <= MaxAnchorColumn; ++c)
            FColumns[std::size_t(c) + 1] = FColumns[std::size_t(c)] + ColumnWidth(c);
        FRows.assign(std::size_t(LastRow) + 2, 0);
        for (int r = 0; r <= LastRow; ++r)
            FRows[std::size_t(r) + 1] = FRows[std::size_t(r)] + RowHeight(r);
    }
    double ColumnLeft(int Column) const { return FColumns[std::size_t(Column)]; }
    double RowTop(int Row) const { return FRows[std::size_t(Row)]; }
    double X(const TAnchorPoint& P) const { return ColumnLeft(P.Column) + ColumnWidth(P.Column) * P.X / 1024; }
    double Y(const TAnchorPoint& P) const { return RowTop(P.Row) + RowHeight(P.Row) * P.Y / 256; }

private:
    double ColumnWidth(int Column) const
    {
        if (FSheet.IsColumnHidden(Column))
            return 0;
        if (std::size_t(Column) < FSheet.Columns.size())
            return FSheet.Columns[std::size_t(Column)].Width;
        return FSheet.DefaultColumnWidth > 0 ? FSheet.DefaultColumnWidth : FallbackColumnWidth;
    }
    double RowHeight(int Row) const
    {
        if (FSheet.IsRowHidden(Row))
            return 0;
        const int Height = FSheet.RowHeightPixels(Row);
        return Height > 0 ? std::max(Height, 16) : std::max(FSheet.DefaultRowHeight, 16);
    }

    const TExcelSheet& FSheet;
    std::vector<double> FColumns;
    std::vector<double> FRows;
};

}  // namespace

const TOfficeImage* TExcelDocument::ImageData(int Index)
{
    return Index >= 0 && std::size_t(Index) < Pictures.size() ? &Pictures[std::size_t(Index)] : nullptr;
}

quint32 TExcelDocument::GetSchemeColor(quint32 Index)
{
    // Shapes name workbook palette entries; 64 and 65 are the system's
    // window text and window colours.
    quint32 Color = Index == 64 ? 0xFF000000u : Index == 65 ? 0xFFFFFFFFu : IndexedColor(int(Index));
    if (Index >= 8 && Index - 8 < Palette.size())
        Color = Palette[Index - 8];
    // Red in the low byte, as the shapes expect their scheme colours.
    return (Color & 0xFF00FF00u) | ((Color & 0xFF) << 16) | ((Color >> 16) & 0xFF);
}

std::vector<TOfficeImage> ReadExcelPictureStore(const TExcelDocument& Doc)
{
    QByteArray Group;
    for (const auto& R : Doc.Records)
        if (R->RecordType == DrawingGroupRecord)
            for (const TExcelRecord* P = R.get(); P; P = P->Continuation)
                Group += P->Data;
    std::vector<TOfficeImage> Pictures;
    const qint64 Size = Group.size();
    qint64 Total = 0;
    for (qint64 Pos = 0; Pos + 8 <= Size && Pictures.size() < MaxPictures;) {
        const THeader H = HeaderAt(Group, Pos, Size);
        if (H.Type == DrawingGroupContainer || H.Type == PictureStoreContainer) {
            Pos = H.Start;
            continue;
        }
        if (H.Type == PictureEntry) {
            // Entries keep their index even when their picture is unreadable.
            TOfficeImage Picture;
            QByteArray Entry = Group.mid(H.Start, PictureEntrySize);
            const qint64 Blip = H.Start + PictureEntrySize + (Entry.size() == PictureEntrySize ? quint8(Entry[33]) : 0);
            if (Entry.size() == PictureEntrySize && Blip + 8 <= H.End && Total < MaxPictureBytes) {
                Entry[33] = 0;  // the name is passed over here
                QBuffer In;
                In.setData(Group.mid(Blip, H.End - Blip));
                In.open(QIODevice::ReadOnly);
                ReadOfficeArtRecord(Entry, In, Picture);
                Total += Picture.Bytes.size();
            }
            Pictures.push_back(std::move(Picture));
        }
        Pos = H.End;
    }
    return Pictures;
}

void TExcelSheetDrawing::AddDrawing(const TExcelRecord& Record)
{
    for (const TExcelRecord* P = &Record; P; P = P->Continuation)
        FBytes += P->Data;
}

void TExcelSheetDrawing::AddObject(const TExcelRecord& Record)
{
    FObjects.push_back({FBytes.size(), &Record});
}

void TExcelSheetDrawing::AddText(const TExcelRecord& Record)
{
    FTexts.push_back({FBytes.size(), &Record});
}

void TExcelSheetDrawing::Draw(TExcelDocument& Doc, TExcelSheet& Sheet, int RowLimit, qint64& Budget)
{
    std::vector<TSheetShape> Shapes = ReadShapes(Doc, FBytes);
    for (const TAttached& A : FObjects)
        if (TSheetShape* S = ShapeBefore(Shapes, A.At); S && A.Record->U16(0) == 0x0015)
            S->ObjectType = A.Record->U16(4);
    for (const TAttached& A : FTexts)
        if (TSheetShape* S = ShapeBefore(Shapes, A.At))
            S->Text = TextObjectText(Doc, *A.Record);
    FBytes.clear();
    FObjects.clear();
    FTexts.clear();

    // Members move into their groups; what is left is anchored to cells.
    std::vector<TOfficeArtShapeBase*> Kept(Shapes.size(), nullptr);
    int LastRow = 0;
    for (std::size_t i = 0; i < Shapes.size(); ++i) {
        TSheetShape& S = Shapes[i];
        if (!S.Shape || (S.Flags & PatriarchFlag) || SkippedObject(S.ObjectType) || IsHiddenShape(*S.Shape)) {
            S.Shape.reset();
            continue;
        }
        if (!S.Text.isEmpty())
            S.Shape->SetText(S.Text);
        if (S.Parent < 0) {
            Kept[i] = S.Shape.get();
            if (S.Anchored)
                LastRow = std::max(LastRow, S.To.Row);
            continue;
        }
        // A member of a group that is not drawn is not drawn either.
        TOfficeArtShapeBase* Group = Kept[std::size_t(S.Parent)];
        if (Group) {
            Kept[i] = S.Shape.get();
            Group->Children.push_back(std::move(S.Shape));
        }
        S.Shape.reset();
    }

    const TSheetGrid Grid(Sheet, LastRow);
    int LargestToRow = -1;
    for (TSheetShape& S : Shapes) {
        if (!S.Shape || !S.Anchored)
            continue;
        int Row = S.From.Row;
        double Top = Grid.Y(S.From);
        if (Sheet.IsRowHidden(Row)) {
            while (Row <= S.To.Row && Sheet.IsRowHidden(Row))
                ++Row;
            if (Row > S.To.Row)
                continue;
            Top = Grid.RowTop(Row);
        }
        if (Row >= RowLimit)
            continue;
        const double Left = Grid.X(S.From);
        const double Width = std::max(0.0, Grid.X(S.To) - Left);
        const double Height = std::max(0.0, Grid.Y(S.To) - Top);
        const QString Html =
            S.Shape->DrawHtml(QStringLiteral("position: absolute;"), Left - Grid.ColumnLeft(S.From.Column),
                              Top - Grid.RowTop(Row), Width, Height);
        if (Html.isEmpty() || Html.size() > Budget)
            continue;
        Budget -= Html.size();
        TExcelCell& Cell = Sheet.GetCell(Row, S.From.Column);
        Sheet.RowCount = std::max(Sheet.RowCount, Row + 1);
        Cell.AnchorColumns = qint16(S.To.Column - S.From.Column + 1);
        Cell.AnchorRows = qint16(std::min(S.To.Row - S.From.Row + 1, 0x7FFF));
        Cell.AnchorHtml += Html;
        LargestToRow = std::max(LargestToRow, S.To.Row);
    }
    Sheet.ExtendRowsForDrawing(LargestToRow);
}
