/*
 * Turns the objects anchored in a worksheet drawing into HTML and stores it in the AnchorHtml of
 * the cell where each anchor starts. ReadDrawing walks the two-cell anchors, leaves out hidden
 * objects, and hands shapes and connectors to TXLSXShape, groups to DrawGroup and pictures to an
 * img tag or PictureToHTML. Group transforms are composed on the way down, so nested members come
 * out in pixels relative to the anchor cell. The work is done on FCurrentSheet, which must be set
 * first, and cells are reserved from a shared budget before they are made. The drawing's relations
 * are loaded when a group or picture first needs them.
 */
#include "pressbench/office/sheets/xlsx/xlsx_drawings.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace {

// Bounds the recursion of DrawGroup, whose depth the file decides. The outermost group has depth
// 0, so groups at depths 0 to 15 are drawn and deeper ones are left out.
constexpr int MaxGroupDepth = 16;

struct TAnchorEnd
{
    // Column and Row count from 0, so they index the sheet's Rows and Cells directly.
    int Column = 0;
    int Row = 0;
    int ColumnOffset = 0;  // pixels
    int RowOffset = 0;
};

int ChildInt(const THtXMLNode* Parent, const QString& Tag)
{
    const THtXMLNode* Child = Parent->NodebyName(Tag);
    return Child ? XlsxIntOr(Child->Value(), 0) : 0;
}

// A null End leaves Result as the caller had it, while an End that lacks one of the four children
// sets that field to 0. Offsets are stored in pixels, not in the file's EMU.
void ReadAnchorEnd(const THtXMLNode* End, TAnchorEnd& Result)
{
    if (!End)
        return;
    Result.Column = ChildInt(End, QStringLiteral("xdr:col"));
    Result.Row = ChildInt(End, QStringLiteral("xdr:row"));
    Result.ColumnOffset = EmuToPixels(ChildInt(End, QStringLiteral("xdr:colOff")));
    Result.RowOffset = EmuToPixels(ChildInt(End, QStringLiteral("xdr:rowOff")));
}

// Picks out the element whose hidden flag speaks for the whole anchor, as opposed to its xdr:from,
// xdr:to and client data children.
bool IsDrawingObject(const QString& Tag)
{
    return Tag == u"xdr:sp" || Tag == u"xdr:cxnSp" || Tag == u"xdr:grpSp" || Tag == u"xdr:pic"
           || Tag == u"xdr:graphicFrame";
}

// Walks in document order and stops at the first node that no longer has Node above it, so text of
// later siblings is not counted. Runs holding nothing but blanks do not count either.
bool HasVisibleText(const THtNode* Node)
{
    for (const THtNode* N = Node->NextNode(); N && N->HasAsParent(Node); N = N->NextNode())
        if (N->Tag() == u"a:t" && !static_cast<const THtXMLNode*>(N)->Value().trimmed().isEmpty())
            return true;
    return false;
}

// Same bounded walk as HasVisibleText, but by local name, so the extension is found under whatever
// prefix the file gives it.
bool HasCompatExtension(const THtNode* Node)
{
    for (const THtNode* N = Node->NextNode(); N && N->HasAsParent(Node); N = N->NextNode())
        if (static_cast<const THtXMLNode*>(N)->LocalName() == u"compatExt")
            return true;
    return false;
}

// Hidden by its cNvPr, unless a legacy object with text.
bool IsHiddenObject(const THtXMLNode* Object)
{
    // The first child whose tag starts with xdr:nv decides, since both returns below leave the
    // loop.
    for (THtXMLNode* Child : ElementChildren(Object)) {
        if (!Child->Tag().startsWith(QLatin1String("xdr:nv")))
            continue;
        const THtXMLNode* Properties = Child->NodebyName(u"xdr:cNvPr");
        const QString Hidden = Properties ? Properties->GetAttribute(u"hidden") : QString();
        // Missing properties or a missing attribute give an empty string here, which means
        // visible.
        if (Hidden != u"1" && Hidden != u"true")
            return false;
        return !(HasCompatExtension(Properties) && HasVisibleText(Object));
    }
    return false;
}

// ext / chExt of the group's a:xfrm on one axis, 1 when it cannot be told.
double ChildScale(const THtXMLNode* Xfrm, const QString& Axis)
{
    // A null Xfrm is allowed, so a group without a transform gets scale 1 and callers need not
    // check.
    const THtXMLNode* Ext = Xfrm ? Xfrm->NodebyName(u"a:ext") : nullptr;
    const THtXMLNode* ChExt = Xfrm ? Xfrm->NodebyName(u"a:chExt") : nullptr;
    if (!Ext || !ChExt)
        return 1;
    // An ext cx of 1905000 over a chExt cx of 3810000 gives 0.5: members are drawn at half their
    // own size.
    const qint64 Own = GetEMUAttr(Ext, Axis), Child = GetEMUAttr(ChExt, Axis);
    // A child extent of 0 would divide by zero and a negative one would mirror, so both give 1. An
    // own extent of 0 is let through and gives exactly 0, the value IsDegenerateGroup looks for.
    return Child <= 0 || Own < 0 ? 1 : double(Own) / double(Child);
}

const THtXMLNode* GroupXfrm(const THtXMLNode* Group)
{
    return Group->NodebyName(u"xdr:grpSpPr/a:xfrm");
}

// A group flattened to nothing on either axis is not drawn at all. A group without a transform is
// not degenerate.
bool IsDegenerateGroup(const THtXMLNode* Group)
{
    const THtXMLNode* Xfrm = GroupXfrm(Group);
    return Xfrm && (ChildScale(Xfrm, QStringLiteral("cx")) == 0 || ChildScale(Xfrm, QStringLiteral("cy")) == 0);
}

bool IsOutOfRange(const THtXMLNode* Child, const TGroupTransform& T)
{
    // Groups keep their transform under xdr:grpSpPr and the other members under xdr:spPr, hence
    // the two paths. A child without an offset is never out of range.
    const THtXMLNode* Off =
        Child->NodebyName(Child->Tag() == u"xdr:grpSp" ? u"xdr:grpSpPr/a:xfrm/a:off" : u"xdr:spPr/a:xfrm/a:off");
    if (!Off)
        return false;
    // Both values become doubles before the subtraction, because the difference of two extreme
    // 64-bit offsets could overflow. The limit applies to the scaled distance in EMU, before any
    // division to pixels.
    const double X = std::fabs((double(GetEMUAttr(Off, QStringLiteral("x"))) - double(T.ChildX)) * T.ScaleX);
    const double Y = std::fabs((double(GetEMUAttr(Off, QStringLiteral("y"))) - double(T.ChildY)) * T.ScaleY);
    return X > 2147483647.0 || Y > 2147483647.0;
}

// Composes a group's transform with its parent's. The origin is where child coordinate 0 lands,
// with the child offset already taken out, and ChildX and ChildY are kept for the range check.
// With a:off 952500, a:chOff 190500, own scale 0.5, parent scale 1 and parent origin 10, OriginX
// is (952500 - 95250) / 9525 + 10 = 100.
TGroupTransform NestedTransform(const THtXMLNode* Group, const TGroupTransform& P)
{
    const THtXMLNode* Xfrm = GroupXfrm(Group);
    // Without a transform of its own the group adds nothing, so its members lie in the parent's
    // coordinates.
    if (!Xfrm)
        return P;
    const THtXMLNode* Off = Xfrm->NodebyName(u"a:off");
    const THtXMLNode* ChOff = Xfrm->NodebyName(u"a:chOff");
    TGroupTransform T;
    const double Sx = ChildScale(Xfrm, QStringLiteral("cx")), Sy = ChildScale(Xfrm, QStringLiteral("cy"));
    T.ScaleX = P.ScaleX * Sx;
    T.ScaleY = P.ScaleY * Sy;
    // ChOff and Off may be null here; GetEMUAttr then gives 0.
    T.ChildX = GetEMUAttr(ChOff, QStringLiteral("x"));
    T.ChildY = GetEMUAttr(ChOff, QStringLiteral("y"));
    T.OriginX = (double(GetEMUAttr(Off, QStringLiteral("x"))) - Sx * double(T.ChildX)) * P.ScaleX / 9525 + P.OriginX;
    T.OriginY = (double(GetEMUAttr(Off, QStringLiteral("y"))) - Sy * double(T.ChildY)) * P.ScaleY / 9525 + P.OriginY;
    return T;
}

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

}  // namespace

// An inch is 914400 EMU and 96 pixels, hence 9525 EMU to the pixel: 19050 gives 2.
float EMUToPixels(float Emu)
{
    return Emu / 9525.0f;
}

// A null element also gives 0, so the result of a failed lookup can be passed straight in.
qint64 GetEMUAttr(const THtXMLNode* Element, const QString& Name)
{
    if (!Element)
        return 0;
    bool Ok = false;
    const qint64 Value = Element->GetAttribute(Name).trimmed().toLongLong(&Ok);
    return Ok ? Value : 0;
}

// --- TXLSXShape

TXLSXShape::TXLSXShape(TXLSXDocument* AOwner, THtXMLNode* ANode, TOORelations* ARelations)
    : TMSOShape(ANode), FOwner(AOwner), FRelations(ARelations)
{}

TOODocument* TXLSXShape::Document()
{
    return FOwner;
}

// The flag for SVG output is ignored: the document resolves the colour the same way for both. The
// cast is needed because its method takes a non-const node.
void TXLSXShape::ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool, QString& Result)
{
    FOwner->ResolveDrawingMLColor(const_cast<THtXMLNode*>(Color), PhColor, Result);
}

THtXMLNode* TXLSXShape::FindProperty(const QString& Path, TOORelations*& Relations)
{
    if (Path == u"xdr:spPr/a:blipFill" && Node && Node->Tag() == u"xdr:pic" && Node->NodebyName(u"xdr:blipFill"))
        return nullptr;
    return TMSOShape::FindProperty(Path, Relations);
}

// The relations argument is ignored in favour of those given to the constructor. Shapes made
// without them, as ReadDrawing and DrawGroup do for shapes and connectors, therefore get no image.
// Html is cleared first, so every early return leaves it empty.
void TXLSXShape::BlipFillToHTML(const THtXMLNode* Blip, TOORelations*, int AWidth, int AHeight, const QString&,
                                QString& Html)
{
    Html.clear();
    if (!FRelations || !Blip)
        return;
    const THtXMLNode* Relation = FRelations->NodebyAttr(u"Id", Blip->GetAttribute(u"r:embed"));
    if (!Relation)
        return;
    const QString Part = FRelations->RelativetoAbsolute(Relation->GetAttribute(u"Target"));
    QString Source;
    if (FOwner->EmbedImages) {
        if (FOwner->Package->IndexOf(Part) < 0)
            return;
        QByteArray Bytes;
        ZipReadFile(*FOwner->Package, Part, Bytes);
        Source = QStringLiteral("src=\"data:image/bitmap;base64,") + Base64EncodeRaw(Bytes) + u'"';
    } else {
        // The part's folder is dropped and its file name put after ImagePath, so
        // xl/media/image1.png becomes ImagePath followed by image1.png.
        Source = QStringLiteral("loading=\"lazy\" src=\"")
                 + Escaped(FOwner->ImagePath + Part.mid(Part.lastIndexOf(u'/') + 1)) + u'"';
    }
    TCropRect Crop;
    const THtXMLNode* Parent = Blip->Parent();
    if (AWidth > 0 && AHeight > 0 && Parent && ReadSrcRect(Parent, Crop)) {
        // The crop is in percent of the picture, so Fx and Fy are the shares that stay visible:
        // Left 10 and Right 15 give Fx 0.75.
        const double Fx = 1 - (Crop.Left + Crop.Right) / 100.0, Fy = 1 - (Crop.Top + Crop.Bottom) / 100.0;
        // A crop that leaves almost nothing, or would need an enormous picture, is ignored and the
        // plain img below is used.
        if (Fx > 0.0001 && Fy > 0.0001 && AWidth / Fx <= 1000000 && AHeight / Fy <= 1000000) {
            // The uncropped picture is laid out at full size behind a clipping box. With AWidth
            // 150 and Fx 0.75, W is 200, and a Left of 10 shifts it by -20px.
            const double W = AWidth / Fx, H = AHeight / Fy;
            Html = QStringLiteral(
                       "<div style=\"position:absolute;left:0px;top:0px;width:%1px;height:%2px;overflow:hidden;\">"
                       "<img alt=\"\" style=\"position:absolute;left:%3px;top:%4px;width:%5px;height:%6px;\" ")
                       .arg(AWidth)
                       .arg(AHeight)
                       .arg(FloatToStrDec(2, -Crop.Left / 100.0 * W), FloatToStrDec(2, -Crop.Top / 100.0 * H),
                            FloatToStrDec(2, W), FloatToStrDec(2, H))
                   + Source + QStringLiteral("></div>");
            return;
        }
    }
    Html = QStringLiteral("<img alt=\"\" style=\"position:absolute;left:0px;top:0px;width:%1px;height:%2px;\" ")
               .arg(AWidth)
               .arg(AHeight)
           + Source + u'>';
}

// --- TXLSXDocument

void TXLSXDocument::ReadDrawing(THtXMLNode* Tree, const QString& FileName)
{
    TExcelSheet& S = *FCurrentSheet;
    std::unique_ptr<TOORelations> Relations;
    // Loads the relations once and keeps them until ReadDrawing returns. BaseFolder has to be set
    // before a target is resolved, since targets are relative to the drawing's folder.
    auto DrawingRelations = [&]() {
        if (!Relations) {
            Relations =
                LoadXMLPartAs<TOORelations>(QStringLiteral("xl/drawings/_rels/") + FileName + QStringLiteral(".rels"));
            Relations->BaseFolder = QStringLiteral("xl/drawings/");
        }
        return Relations.get();
    };
    // A picture that so far has its cell to itself, with what PictureToHTML needs to draw it again
    // as a positioned one.
    struct TLoneFill
    {
        THtXMLNode* Anchor;
        int X, Y;
    };
    std::map<std::pair<int, int>, TLoneFill> LoneFills;
    TAnchorEnd From, To;
    int LargestToRow = -1;
    int LargestToColumn = -1;
    for (THtXMLNode* Anchor : ElementChildren(Tree)) {
        if (Anchor->Tag() != u"xdr:twoCellAnchor")
            continue;
        ReadAnchorEnd(Anchor->NodebyName(u"xdr:from"), From);
        ReadAnchorEnd(Anchor->NodebyName(u"xdr:to"), To);
        THtXMLNode* Object = nullptr;
        for (THtXMLNode* Child : ElementChildren(Anchor))
            if (!Object && IsDrawingObject(Child->Tag()))
                Object = Child;
        if (Object && IsHiddenObject(Object))
            continue;
        int Row = From.Row, RowOffset = From.RowOffset;
        // An object that starts in a hidden row moves to the top of the next visible row it
        // covers. From row 4 to row 7 with rows 4 and 5 hidden, it goes to row 6 with offset 0. If
        // all its rows are hidden it is dropped.
        if (S.IsRowHidden(Row)) {
            int Next = Row + 1;
            while (Next <= To.Row && S.IsRowHidden(Next))
                ++Next;
            if (Next > To.Row)
                continue;
            Row = Next;
            RowOffset = 0;
        }
        // The cell is reserved before it is made; when the budget refuses, this object is skipped
        // and the loop goes on.
        if (IsBadRef(Row, From.Column) || !ReserveCell(Row, From.Column))
            continue;
        EnsureCell(Row, From.Column);
        // Looks the cell up on each use, because a held reference would dangle once the row or
        // cell vector grew.
        auto Cell = [&]() -> TExcelCell& { return S.Rows[std::size_t(Row)].Cells[std::size_t(From.Column)]; };
        // Both ends count, so columns 2 to 5 give 4. The clamp turns a reversed anchor into 0 and
        // keeps the value within qint16.
        Cell().AnchorColumns = qint16(std::clamp(To.Column - From.Column + 1, 0, 0x7FFF));
        Cell().AnchorRows = qint16(std::clamp(To.Row - From.Row + 1, 0, 0x7FFF));
        const auto Key = std::pair(Row, From.Column);
        if (auto Lone = LoneFills.find(Key); Lone != LoneFills.end()) {
            // The cell-filling picture becomes a positioned one under what
            // comes next.
            Cell().AnchorHtml = PictureToHTML(Lone->second.Anchor, DrawingRelations(), Lone->second.X, Lone->second.Y);
            // The picture is now ordinary positioned markup, so a third object in this cell simply
            // appends.
            LoneFills.erase(Lone);
        }
        // Taken after the conversion above, so the comparison at the end of the loop sees only
        // what this anchor adds.
        const QString Before = Cell().AnchorHtml;
        THtXMLNode* Shape = Anchor->NodebyName(u"xdr:sp");
        if (!Shape)
            Shape = Anchor->NodebyName(u"xdr:cxnSp");
        if (Shape) {
            TShapePlacement Place;
            Place.Absolute = true;
            Place.X = From.ColumnOffset;
            Place.Y = RowOffset;
            QString Html;
            TXLSXShape(this, Shape).ShapeToHTML(true, MainRelations.get(), PatternCounter, Place, Html);
            Cell().AnchorHtml += Html;
        } else {
            if (THtXMLNode* Group = Anchor->NodebyName(u"xdr:grpSp"); Group && !IsDegenerateGroup(Group)) {
                const THtXMLNode* Xfrm = GroupXfrm(Group);
                TGroupTransform T;
                T.ScaleX = ChildScale(Xfrm, QStringLiteral("cx"));
                T.ScaleY = ChildScale(Xfrm, QStringLiteral("cy"));
                const THtXMLNode* ChOff = Xfrm ? Xfrm->NodebyName(u"a:chOff") : nullptr;
                T.ChildX = GetEMUAttr(ChOff, QStringLiteral("x"));
                T.ChildY = GetEMUAttr(ChOff, QStringLiteral("y"));
                // The top group is placed by its anchor, not by its a:off: the child offset must
                // land on the anchor's pixel offset. With ColumnOffset 10, ChildX 952500 and
                // ScaleX 0.5 the origin is 10 - 50 = -40, and the point at 952500 comes back to
                // 10.
                T.OriginX = From.ColumnOffset - std::nearbyint(double(T.ChildX) * T.ScaleX / 9525);
                T.OriginY = RowOffset - std::nearbyint(double(T.ChildY) * T.ScaleY / 9525);
                QString Html;
                DrawGroup(Group, T, DrawingRelations(), 0, Html);
                Cell().AnchorHtml += Html;
            }
            const THtXMLNode* Blip = Anchor->NodebyName(u"xdr:pic/xdr:blipFill/a:blip");
            TOORelations* Rels = Blip ? DrawingRelations() : nullptr;
            const THtXMLNode* Relation = Rels ? Rels->NodebyAttr(u"Id", Blip->GetAttribute(u"r:embed")) : nullptr;
            // With markup already in the cell the picture must be positioned beside it; otherwise
            // it may fill the cell and is remembered in LoneFills.
            if (Relation && !Cell().AnchorHtml.isEmpty()) {
                Cell().AnchorHtml += PictureToHTML(Anchor, Rels, From.ColumnOffset, RowOffset);
            } else if (Relation) {
                const QString Part = Rels->RelativetoAbsolute(Relation->GetAttribute(u"Target"));
                QString Source;
                if (EmbedImages) {
                    QByteArray Bytes;
                    if (Package->IndexOf(Part) >= 0)
                        ZipReadFile(*Package, Part, Bytes);
                    Source = QStringLiteral("src=\"data:image/bitmap;base64,") + Base64EncodeRaw(Bytes) + u'"';
                } else {
                    Source = QStringLiteral("loading=\"lazy\" src=\"")
                             + Escaped(ImagePath + Part.mid(Part.lastIndexOf(u'/') + 1)) + u'"';
                }
                Cell().AnchorHtml =
                    QStringLiteral("<img alt=\"\" style=\"width:100%; max-height:100%\" ") + Source + u'>';
                LoneFills[Key] = TLoneFill{Anchor, From.ColumnOffset, RowOffset};
            }
        }
        // Objects that produced no markup must not stretch the sheet.
        if (!Cell().AnchorHtml.isEmpty() && Cell().AnchorHtml != Before) {
            LargestToRow = std::max(LargestToRow, To.Row);
            LargestToColumn = std::max(LargestToColumn, To.Column);
        }
    }
    FCurrentSheet->ExtendRowsForDrawing(LargestToRow);
    FCurrentSheet->ExtendColumnsForDrawing(LargestToColumn);
}

// Appends to Html in document order, so later members are painted over earlier ones. A hidden or
// out-of-range subgroup is left out with everything in it.
void TXLSXDocument::DrawGroup(const THtXMLNode* Group, const TGroupTransform& T, TOORelations* Relations, int Depth,
                              QString& Html)
{
    if (Depth >= MaxGroupDepth)
        return;
    for (THtXMLNode* Child : ElementChildren(Group)) {
        const QString& Tag = Child->Tag();
        const bool Member = Tag == u"xdr:sp" || Tag == u"xdr:cxnSp" || Tag == u"xdr:pic";
        if ((!Member && Tag != u"xdr:grpSp") || IsHiddenObject(Child) || IsOutOfRange(Child, T))
            continue;
        if (Member) {
            TShapePlacement Place;
            // The shape keeps its own EMU coordinates; origin and scale carry them into the anchor
            // cell.
            Place.X = T.OriginX;
            Place.Y = T.OriginY;
            Place.ScaleX = T.ScaleX;
            Place.ScaleY = T.ScaleY;
            QString Part;
            TXLSXShape(this, Child, Tag == u"xdr:pic" ? Relations : nullptr)
                .ShapeToHTML(true, MainRelations.get(), PatternCounter, Place, Part);
            Html += Part;
        } else if (!IsDegenerateGroup(Child)) {
            DrawGroup(Child, NestedTransform(Child, T), Relations, Depth + 1, Html);
        }
    }
}

// X and Y come from the caller rather than from the anchor, because ReadDrawing may have moved the
// object off a hidden row.
QString TXLSXDocument::PictureToHTML(THtXMLNode* Anchor, TOORelations* Relations, int X, int Y)
{
    THtXMLNode* Picture = Anchor->NodebyName(u"xdr:pic");
    if (!Picture)
        return {};
    const THtXMLNode* Ext = Picture->NodebyName(u"xdr:spPr/a:xfrm/a:ext");
    TShapePlacement Place;
    Place.Absolute = true;
    Place.X = X;
    Place.Y = Y;
    // Without a positive extent of its own the picture takes the size its anchor spans; otherwise
    // Width and Height stay unset.
    if (!Ext || GetEMUAttr(Ext, QStringLiteral("cx")) <= 0 || GetEMUAttr(Ext, QStringLiteral("cy")) <= 0) {
        TAnchorEnd From, To;
        ReadAnchorEnd(Anchor->NodebyName(u"xdr:from"), From);
        ReadAnchorEnd(Anchor->NodebyName(u"xdr:to"), To);
        const TExcelSheet& S = *FCurrentSheet;
        double Height = To.RowOffset - From.RowOffset;
        // Adds up the visible rows from the first up to, but not including, the last, at 16 pixels
        // or more each. Offsets 4 and 10 with two rows of 20 give 6 + 40 = 46. Rows beyond the
        // grid count 16, and the row limit bounds the loop for a huge anchor.
        for (int r = From.Row; r < To.Row && r - From.Row < 100000; ++r)
            if (!S.IsRowHidden(r))
                Height += std::size_t(r) < S.Rows.size() ? std::max(S.RowHeightPixels(r), 16) : 16;
        // The last column contributes only its offset, hence To.Column - 1. A reversed anchor
        // gives 0 rather than a negative size.
        Place.Width = std::max(0.0, S.ColumnsWidth(From.Column, To.Column - 1) + To.ColumnOffset - From.ColumnOffset);
        Place.Height = std::max(0.0, Height);
    }
    QString Html;
    TXLSXShape(this, Picture, Relations).ShapeToHTML(true, MainRelations.get(), PatternCounter, Place, Html);
    return Html;
}
