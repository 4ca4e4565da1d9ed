/*
 * Builds HTML tables from the table paragraphs of a binary Word document. SyncTableDepth opens and
 * closes table, tr and td nodes around Current as the nesting depth changes, EndTableRow puts a
 * finished row's properties on its cells, and FinishTable turns the stored widths and merge
 * markers into columns and spans. The steps talk through the tree itself: a cell's width, rowspan
 * and colspan attributes hold temporary values until FinishTable replaces or removes them, so a
 * row has to be ended before its table is finished. FrameTableRow places framed tables on the
 * page, and FloatingTableInFlow and FitHeaderTable then adjust that placement. The counters in the
 * story call must move together with Current.
 */
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using wordbytes::Byte;
using wordbytes::I16;
using wordbytes::U16;
using wordbytes::U32;

// Returns a separate list of the direct children, so callers can delete or move those nodes while
// they loop. Tables nested inside a cell are not reached. A null parent or one without a child
// list gives an empty result.
std::vector<THtmlNode*> ChildrenTagged(THtNode* Parent, const char16_t* Tag)
{
    std::vector<THtmlNode*> Result;
    if (!Parent || !Parent->ChildNodeList())
        return Result;
    for (THtNode* Child : *Parent->ChildNodeList())
        if (Child->Tag() == QStringView(Tag))
            Result.push_back(Child->AsHtmlNode());
    return Result;
}

// In CSS the later of two equal declarations wins, so what is already on the node overrides the
// text put in front here. Css has to end with a semicolon or it would run into the old style.
void PrependStyle(THtmlNode* Node, const QString& Css)
{
    Node->SetAttr(QStringLiteral("style"), Css + Node->GetAttribute(u"style"));
}

// Takes the bytes in stored order as red, green and blue, and does not read the fourth: 12 AB 00
// gives #12ab00. Both digits are padded, so a zero byte still fills its place.
QString ColorRefCss(const QByteArray& B, int At)
{
    return QStringLiteral("#%1%2%3")
        .arg(Byte(B, At), 2, 16, QChar(u'0'))
        .arg(Byte(B, At + 1), 2, 16, QChar(u'0'))
        .arg(Byte(B, At + 2), 2, 16, QChar(u'0'));
}

// Either value means that no explicit colour is set; ApplyShading then tries the other colour or
// writes nothing.
bool IsAutoColor(quint32 C)
{
    return C == 0xFFFFFFFFu || C == 0xFF000000u;
}

QString Px2(double V)
{
    return FloatToStrDec(2, V);
}

// The cell definition: borders, vertical alignment, merge markers, widths.
void ApplyCellDefinition(const std::vector<THtmlNode*>& Cells, const QByteArray& Op)
{
    // The operand is a count byte, Count + 1 signed 16-bit edges, then one 20-byte record per
    // cell. For two cells the edges sit at 1, 3 and 5, and the records start at 7.
    const int Count = Byte(Op, 0);
    std::vector<int> Edges;
    for (int i = 0; i <= Count; ++i)
        Edges.push_back(I16(Op, 1 + 2 * i));
    const int Tc = 1 + 2 * (Count + 1);
    static const char* const Sides[] = {"top", "right", "bottom", "left"};
    // These offsets pair with the side names by index. The record stores top, left, bottom, right
    // at 4, 8, 12 and 16, while the arrays run in CSS order, so both must be changed together.
    static const int Offsets[] = {4, 16, 12, 8};
    for (std::size_t j = 0; j < Cells.size() && int(j) < Count; ++j) {
        THtmlNode* Cell = Cells[j];
        const int At = Tc + 20 * int(j);
        // A cut-off operand ends the work here; the remaining cells get no border, merge marker or
        // width from it.
        if (At + 20 > Op.size())
            break;
        const quint16 Flags = U16(Op, At);
        QString Border[4];
        for (int s = 0; s < 4; ++s)
            Border[s] = CellBrc80ToCss(Op.mid(At + Offsets[s], 4));
        QString Css;
        // Four equal borders shrink to one shorthand, and four empty ones write nothing. Otherwise
        // each side that has a border gets its own declaration.
        if (Border[0] == Border[1] && Border[1] == Border[2] && Border[2] == Border[3]) {
            if (!Border[0].isEmpty())
                Css += QStringLiteral("border: ") + Border[0] + u';';
        } else {
            for (int s = 0; s < 4; ++s)
                if (!Border[s].isEmpty())
                    Css +=
                        QStringLiteral("border-") + QLatin1String(Sides[s]) + QStringLiteral(": ") + Border[s] + u';';
        }
        // Bits 7 and 8 hold the alignment: flags of 0x0080 give 1, middle, and 0x0100 gives 2,
        // bottom. Both 0 and 3 end up as top.
        const int VAlign = (Flags >> 7) & 3;
        Css += QStringLiteral(" vertical-align: ")
               + (VAlign == 1   ? QStringLiteral("middle")
                  : VAlign == 2 ? QStringLiteral("bottom")
                                : QStringLiteral("top"))
               + u';';
        AppendStyleDecl(Cell, Css);
        // The letters are temporary markers for FinishTable, and they mean opposite things in the
        // two attributes. In rowspan "f" starts a merge and "s" continues it; in colspan "s"
        // starts the merge and "f" continues it.
        if ((Flags & 0x20) && (Flags & 0x40))
            Cell->SetAttr(QStringLiteral("rowspan"), QStringLiteral("f"));
        else if (Flags & 0x20)
            Cell->SetAttr(QStringLiteral("rowspan"), QStringLiteral("s"));
        if (Flags & 0x02)
            Cell->SetAttr(QStringLiteral("colspan"), QStringLiteral("f"));
        else if (Flags & 0x01)
            Cell->SetAttr(QStringLiteral("colspan"), QStringLiteral("s"));
        // Edges are in twips, 15 to the pixel, so edges 0 and 1440 give a width of 96. Edges that
        // run backwards are held at 0, which keeps the running sums in FinishTable from going
        // down.
        if (int(j) + 1 < int(Edges.size()))
            Cell->SetAttr(QStringLiteral("width"), Px2(std::max(0.0, (Edges[j + 1] - Edges[j]) / 15.0)));
    }
}

// Reads two 8-byte borders, top and left, and uses the first for the bottom and the second for the
// right side as well. Equal ones become a single shorthand; if both are empty the cells are left
// alone.
void ApplyTableBorders(const std::vector<THtmlNode*>& Cells, const QByteArray& Op)
{
    const QString T = BrcToCss(Op.mid(0, 8));
    const QString L = BrcToCss(Op.mid(8, 8));
    QString Css;
    if (T != L) {
        if (!T.isEmpty())
            Css += QStringLiteral("border-top: ") + T + QStringLiteral("; border-bottom: ") + T + u';';
        if (!L.isEmpty())
            Css += QStringLiteral("border-left: ") + L + QStringLiteral("; border-right: ") + L + u';';
    } else if (!T.isEmpty()) {
        Css = QStringLiteral("border: ") + T + u';';
    }
    if (!Css.isEmpty())
        for (THtmlNode* Cell : Cells)
            AppendStyleDecl(Cell, Css);
}

void ApplyBorderColors(const std::vector<THtmlNode*>& Cells, const TWordProperty& P)
{
    // The right side is the fallback for any other code, so the caller has to pass only 0xD61A to
    // 0xD61D.
    const char* Side = P.Code == 0xD61A ? "top" : P.Code == 0xD61B ? "left" : P.Code == 0xD61C ? "bottom" : "right";
    // Four bytes belong to each cell; cells beyond the end of the operand keep the colour they
    // have.
    for (std::size_t j = 0; j < Cells.size() && int(4 * j + 4) <= P.Operand.size(); ++j)
        AppendStyleDecl(Cells[j], QStringLiteral("border-") + QLatin1String(Side) + QStringLiteral("-color:")
                                      + ColorRefCss(P.Operand, int(4 * j)) + u';');
}

void ApplyShading(const std::vector<THtmlNode*>& Cells, const TWordPropertyList& Row)
{
    for (const TWordProperty& P : Row.Items) {
        if (P.Code == 0xD609) {
            for (std::size_t j = 0; j < Cells.size() && int(2 * j + 2) <= P.Operand.size(); ++j) {
                const quint16 V = U16(P.Operand, qint64(2 * j));
                // Two 5-bit palette indexes share the value, the foreground in the low bits:
                // 0x0062 gives 2 and then 3. Index 31 is skipped. When both have a colour, both
                // are written and the background index comes second.
                for (const int Index : {V & 0x1F, (V >> 5) & 0x1F})
                    if (Index != 31) {
                        const QString Color = IcoColorCss(Index);
                        if (!Color.isEmpty())
                            AppendStyleDecl(Cells[j], QStringLiteral("background: ") + Color + u';');
                    }
            }
        } else if (P.Code == 0xD612) {
            for (std::size_t j = 0; j < Cells.size() && int(10 * j + 10) <= P.Operand.size(); ++j) {
                const int At = int(10 * j);
                const quint32 Fore = U32(P.Operand, At);
                const quint32 Back = U32(P.Operand, At + 4);
                const quint16 Pattern = U16(P.Operand, At + 8);
                QString Color;
                // A foreground colour with a non-zero pattern is used as the whole background,
                // without mixing in the other colour. With pattern 0 or an automatic foreground
                // the back colour is taken, and if that is automatic too the cell stays unshaded.
                if (!IsAutoColor(Fore) && Pattern != 0)
                    Color = ColorRefCss(P.Operand, At);
                else if (!IsAutoColor(Back))
                    Color = ColorRefCss(P.Operand, At + 4);
                if (!Color.isEmpty())
                    AppendStyleDecl(Cells[j], QStringLiteral("background: ") + Color + u';');
            }
        }
    }
}

// The cell at a grid column of a row, counting colspans.
THtmlNode* CellAtColumn(THtmlNode* Row, int Column)
{
    // With cells spanning 2 and 1 columns, column 0 finds the first, column 2 the second, and
    // column 1 gives null because it lies inside a span. Columns past the row's end give null as
    // well. A colspan that is still a marker letter fails to parse and counts as 1.
    int At = 0;
    for (THtmlNode* Cell : ChildrenTagged(Row, u"td")) {
        if (At == Column)
            return Cell;
        bool Ok = false;
        const int Span = Cell->GetAttribute(u"colspan").toInt(&Ok);
        At += Ok && Span > 1 ? Span : 1;
        if (At > Column)
            return nullptr;
    }
    return nullptr;
}

// An integer px length; a fraction is cut and a lone "-" is 0.
// A style attribute as name/value pairs (names lower-cased, values trimmed)
// and back.
TCssPairs StyleDeclarations(const QString& Style)
{
    TCssPairs Out;
    for (const QString& Part : Style.split(u';', Qt::SkipEmptyParts)) {
        // The split is at the first colon, so a value may contain further colons. Parts without a
        // colon or with nothing before it are dropped; order and duplicates are kept.
        const qsizetype Colon = Part.indexOf(u':');
        if (Colon > 0)
            Out.push_back({Part.left(Colon).trimmed().toLower(), Part.mid(Colon + 1).trimmed()});
    }
    return Out;
}

QString StyleText(const TCssPairs& Pairs)
{
    QString Out;
    for (const auto& [N, V] : Pairs)
        Out += N + u':' + V + u';';
    return Out;
}

// "12.9px" gives 12 and "-0.5px" gives 0, while a bare "px" fails. The unit is matched in lower
// case, so the caller lowers the value first.
bool PxInteger(const QString& Value, int& Result)
{
    if (!Value.endsWith(QStringLiteral("px")))
        return false;
    QString Number = Value.chopped(2).trimmed();
    if (Number == u"-") {
        Result = 0;
        return true;
    }
    if (const qsizetype Dot = Number.indexOf(u'.'); Dot >= 0)
        Number.truncate(Dot);
    bool Ok = false;
    Result = Number.toInt(&Ok);
    return Ok;
}

}  // namespace

// Decides whether an absolutely positioned table near the top of the text can stand in normal flow
// instead, and builds the style it would then carry. The table itself is not changed. Style is
// meaningful only when the result is true, as a refusal can leave it half built.
bool TWordDocument::FloatingTableInFlow(THtmlNode* Table, double GridWidth, QString& Style) const
{
    const QString Own = Table->GetAttribute(u"style");
    // Only a direct child of the body in the main story qualifies. The check for an empty section
    // list also guards the read of the first section further down.
    if (Table->Parent() != BodyRoot || !Own.contains(u"position:absolute") || !InMainStory || HeaderFooterMode
        || FooterMode || Sections.empty())
        return false;
    Style.clear();
    bool HasTop = false, FloatRight = false, MarginWritten = false;
    int Top = 0, Left = 0, MaxWidth = 0;
    for (const QString& Part : Own.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype Colon = Part.indexOf(u':');
        if (Colon < 0)
            return false;
        const QString Name = Part.left(Colon).trimmed().toLower();
        const QString Value = Part.mid(Colon + 1).trimmed().toLower();
        if (Name.isEmpty() && Value.isEmpty())
            continue;
        int V = 0;
        // From here the declarations pass through a list of known ones. The position is dropped,
        // some are copied or turned into numbers, and anything else refuses the change, so no
        // formatting is lost silently.
        if (Name == u"position" && Value == u"absolute")
            continue;
        if (Name == u"top" && PxInteger(Value, V)) {
            HasTop = true;
            Top = V;
        } else if (Name == u"left" && PxInteger(Value, V)) {
            Left = V;
        } else if (Name == u"max-width" && PxInteger(Value, V)) {
            MaxWidth = V;
            Style += QStringLiteral("max-width:%1;").arg(Value);
        } else if (Name == u"margin-left" && PxInteger(Value, V) && V >= -20 && V <= 0) {
            Style += QStringLiteral("margin-left:%1;").arg(Value);
            MarginWritten = true;
        } else if (Name == u"direction" && Value == u"rtl") {
            Style += QStringLiteral("direction:rtl;");
        } else if (Name == u"float" && Value == u"right") {
            FloatRight = true;
        } else {
            return false;
        }
    }
    // The table must start within 2 px of the left edge and fill its box: with a max-width of 600
    // a grid of 599 passes and one of 598 does not.
    if (!HasTop || std::abs(Left) > 2 || MaxWidth <= 0 || GridWidth < MaxWidth - 1)
        return false;
    // A right float keeps its right edge where it was, so a grid wider than the box hangs out to
    // the left: 620 in a box of 600 gives a margin of -20px. A margin already copied would clash
    // with this one, hence the refusal.
    if (FloatRight) {
        if (MarginWritten)
            return false;
        if (GridWidth > MaxWidth)
            Style += QStringLiteral("margin-left:") + Px2(MaxWidth - GridWidth) + QStringLiteral("px;");
    }
    const TWordSection& S = Sections.front();
    const int TextHeight = S.PageHeightPx - S.TopPx - S.BottomPx;
    // A negative top must fit into the top margin, so -40 needs a margin of at least 40. A
    // positive one may take up to a third of the text height and must leave 60 px: with 900 px of
    // text, 300 passes and 301 does not.
    const bool Fits = Top < 0 ? S.TopPx >= -Top : TextHeight >= 3 * Top && TextHeight - Top >= 60;
    if (!Fits)
        return false;
    // In flow, visible content ahead of the table would push it down, so only section nodes and
    // blank text may come before it.
    for (THtNode* Before = Table->PreviousSibling(); Before; Before = Before->PreviousSibling())
        if (!(Before->Tag() == u"doc-section" || (Before->IsText() && Before->Content().trimmed().isEmpty())))
            return false;
    if (Top != 0)
        Style += QStringLiteral("margin-top:%1px;").arg(Top);
    return true;
}

// Brings the open table elements in line with the depth of the next paragraph. One call closes at
// most one level, but opens as many as are lacking. Each move of Current over a tr or td is
// matched in the counters, which later calls compare with Depth.
void TWordDocument::SyncTableDepth(TWordStoryCall& Call, int Depth, bool CellEnd, bool RowEnd)
{
    if (Depth < Call.Tables) {
        if (IsWordTag(Current, u"td")) {
            SetCurrent(Current->Parent()->AsHtmlNode());
            --Call.Cells;
        }
        if (IsWordTag(Current, u"tr")) {
            SetCurrent(Current->Parent()->AsHtmlNode());
            --Call.Rows;
        }
        THtNode* Table = IsWordTag(Current, u"table") ? Current : Current->UpTo(u"table");
        if (Table) {
            // In deleted mode a table left without rows is removed whole. Current has to leave it
            // first, or it would point into a deleted subtree.
            if (Call.DeletedMode && ChildrenTagged(Table, u"tr").empty()) {
                if (Current == Table || Current->HasAsParent(Table))
                    SetCurrent(Table->Parent()->AsHtmlNode());
                DeleteStoryNode(Table->AsHtmlNode());
            } else {
                FinishTable(Table->AsHtmlNode());
                if (Current == Table)
                    SetCurrent(Table->Parent()->AsHtmlNode());
            }
        }
        --Call.Tables;
        return;
    }
    if (Call.Tables < Depth) {
        // A nested table has to sit in a cell, so if Current is still on a table or row the
        // missing tr and td are made first.
        if (IsWordTag(Current, u"table")) {
            SetCurrent(AddElement(QStringLiteral("tr")));
            ++Call.Rows;
        }
        if (IsWordTag(Current, u"tr")) {
            SetCurrent(AddElement(QStringLiteral("td")));
            ++Call.Cells;
        }
        // Going from depth 0 to 2 builds table, tr, td and, inside that cell, the same three
        // again.
        while (Call.Tables < Depth) {
            SetCurrent(AddElement(QStringLiteral("table")));
            SetCurrent(AddElement(QStringLiteral("tr")));
            SetCurrent(AddElement(QStringLiteral("td")));
            ++Call.Tables;
            ++Call.Rows;
            ++Call.Cells;
        }
        // A paragraph that is itself the cell end gets no div when the cell has just been opened.
        if (!CellEnd)
            SetCurrent(AddElement(QStringLiteral("div")));
        return;
    }
    // EndTableRow leaves the table open but lowers the row count, so fewer rows than Depth means
    // this paragraph begins a new row.
    if (Depth > 0 && Call.Rows < Depth) {
        SetCurrent(AddElement(QStringLiteral("tr")));
        SetCurrent(AddElement(QStringLiteral("td")));
        ++Call.Rows;
        ++Call.Cells;
        if (!CellEnd)
            SetCurrent(AddElement(QStringLiteral("div")));
        return;
    }
    if (!CellEnd || Depth == 0 || RowEnd)
        return;
    // Current on the row means the previous cell is closed and this cell end belongs to a new one.
    // The line break becomes a text child of the row, which the td lookups pass over.
    if (IsWordTag(Current, u"tr")) {
        AddPlainText(QStringLiteral("\r\n"));
        SetCurrent(AddElement(QStringLiteral("td")));
        ++Call.Cells;
        return;
    }
    SetCurrent(AddElement(QStringLiteral("div")));
}

// Climbs from Current to the enclosing table, lowers the counters on the way and formats the row
// as it passes the tr. Current ends on the table, where SyncTableDepth expects it for the next
// row.
void TWordDocument::EndTableRow(TWordStoryCall& Call, int Depth, const TWordPropertyList& Row)
{
    THtmlNode* DeletedRow = nullptr;
    // The depth is clamped before it indexes the flags kept per depth. These are cleared at once,
    // so the next row at this depth starts fresh. A row counts as fully deleted only if something
    // in it was deleted and nothing survived.
    const std::size_t D = std::size_t(std::clamp(Depth, 0, 65));
    const bool FullyDeleted = Call.DeletedMode && Call.RowDeleted[D] && !Call.RowSurvived[D];
    Call.RowDeleted[D] = Call.RowSurvived[D] = false;
    while (Current && !IsWordTag(Current, u"table") && Current->Parent()) {
        if (IsWordTag(Current, u"td"))
            --Call.Cells;
        else if (IsWordTag(Current, u"tr")) {
            --Call.Rows;
            if (FullyDeleted)
                DeletedRow = Current;
        }
        THtmlNode* TrNode = IsWordTag(Current, u"tr") ? Current : nullptr;
        if (TrNode) {
            const std::vector<THtmlNode*> Cells = ChildrenTagged(TrNode, u"td");
            // Table-wide borders go on first, in a pass of their own, so that the borders of
            // single cells are added after them wherever the two properties stand in the list.
            for (const TWordProperty& P : Row.Items)
                if (P.Code == 0xD613)
                    ApplyTableBorders(Cells, P.Operand);
            for (const TWordProperty& P : Row.Items) {
                if (P.Code == 0xD608)
                    ApplyCellDefinition(Cells, P.Operand);
                else if (P.Code >= 0xD61A && P.Code <= 0xD61D)
                    ApplyBorderColors(Cells, P);
            }
            QString RowCss;
            RowSprmsToCss(Row, RowCss);
            for (std::size_t i = 0; i < Cells.size(); ++i) {
                // Row formatting goes in front of the cell's own declarations, so the cell's
                // values win over it.
                if (!RowCss.isEmpty())
                    PrependStyle(Cells[i], RowCss);
                int T = 0, R = 0, B = 0, L = 0;
                // Padding comes in twips: 108 becomes 7.2px.
                if (CellPadding(Row, int(i), T, R, B, L))
                    PrependStyle(Cells[i], QStringLiteral("padding-top:%1px;padding-right:%2px;padding-bottom:%3px;"
                                                          "padding-left:%4px;")
                                               .arg(Px2(T / 15.0), Px2(R / 15.0), Px2(B / 15.0), Px2(L / 15.0)));
            }
            THtmlNode* Table = TrNode->Parent() ? TrNode->Parent()->AsHtmlNode() : nullptr;
            // The row being closed is normally the newest child, so this runs for row after row.
            // The tests on the style text below keep a later row from writing the same table
            // property again.
            const bool LastRow = Table && Table->LastChild() == TrNode;
            if (Table && LastRow) {
                const QString Style = Table->GetAttribute(u"style");
                int Alignment = 0, Indent = 0;
                // A right-to-left table gets its direction once. Alignment 1 centres it and 2
                // pushes it right, where an indent of 150 twips leaves a 10px right margin. If the
                // style has a max-width, only the direction is written.
                if (!Style.contains(u"direction:") && BidiTableAlignment(Row, Alignment, Indent)) {
                    QString Css = QStringLiteral("direction:rtl;");
                    if (!Style.contains(u"max-width")) {
                        if (Alignment == 1)
                            Css += QStringLiteral("margin-left:auto;margin-right:auto;");
                        else if (Alignment == 2) {
                            Css += QStringLiteral("margin-left:auto;");
                            if (Indent != 0)
                                Css += QStringLiteral("margin-right:") + Px2(Indent / 15.0) + QStringLiteral("px;");
                        } else
                            Css += QStringLiteral("margin-left:0;");
                    }
                    PrependStyle(Table, Css);
                }
                // The style is read afresh before each step because the one before may have added
                // a margin-left. Direction, indent and alignment are tried in that order, and the
                // first to write that margin shuts out the later ones.
                const QString After = Table->GetAttribute(u"style");
                int Offset = 0;
                if (!After.contains(u"margin-left") && TableLeftIndent(Row, After.contains(u"max-width"), Offset))
                    PrependStyle(Table, QStringLiteral("margin-left:") + Px2(Offset / 15.0) + QStringLiteral("px;"));
                const QString Final = Table->GetAttribute(u"style");
                if (!Final.contains(u"margin-left") && !Final.contains(u"max-width")) {
                    const int Align = TableAlignment(Row);
                    if (Align == 1)
                        PrependStyle(Table, QStringLiteral("margin-left:auto;margin-right:auto;"));
                    else if (Align == 2)
                        PrependStyle(Table, QStringLiteral("margin-left:auto;"));
                }
            }
            ApplyShading(Cells, Row);
        }
        SetCurrent(Current->Parent()->AsHtmlNode());
    }
    // The deletion waits until the climb is over and Current is on the table. A row holding a
    // rowspan marker is kept, since FinishTable counts vertical merges through the rows below
    // their start.
    if (DeletedRow && DeletedRow->Parent() == Current) {
        bool Spans = false;
        for (THtmlNode* Cell : ChildrenTagged(DeletedRow, u"td"))
            Spans = Spans || Cell->HasAttribute(u"rowspan");
        if (!Spans)
            DeleteStoryNode(DeletedRow);
    }
}

// The order of the steps matters: spans need the cell widths, vertical merges need numeric
// colspans, and widths and markers can go only after both. Only rows and cells directly in this
// table are handled.
void TWordDocument::FinishTable(THtmlNode* Table)
{
    if (!Table)
        return;
    const std::vector<THtmlNode*> Rows = ChildrenTagged(Table, u"tr");
    // 1: the shared grid.
    std::vector<double> Edges{0};
    // Edges within 2 px count as one. If one row has an edge at 100 and another at 101, both share
    // the first one found and no 1 px column appears.
    const auto Near = [&](double X) {
        return std::any_of(Edges.begin(), Edges.end(), [X](double E) { return std::fabs(E - X) <= 2; });
    };
    for (THtmlNode* Row : Rows) {
        double Sum = 0;
        for (THtmlNode* Cell : ChildrenTagged(Row, u"td")) {
            Sum += Cell->GetAttrF(u"width");
            // Inserting at the upper bound keeps the edges sorted, which the span search and the
            // column widths rely on.
            if (!Near(Sum))
                Edges.insert(std::upper_bound(Edges.begin(), Edges.end(), Sum), Sum);
        }
    }
    // 2: spans from the grid.
    for (THtmlNode* Row : Rows) {
        double Left = 0;
        for (THtmlNode* Cell : ChildrenTagged(Row, u"td")) {
            const double Right = Left + Cell->GetAttrF(u"width");
            // If no edge matches the cell's left side, the last edge is taken; nothing follows it,
            // so the span stays 1.
            int First = int(Edges.size()) - 1;
            for (int e = 0; e < int(Edges.size()); ++e)
                if (std::fabs(Edges[std::size_t(e)] - Left) <= 2) {
                    First = e;
                    break;
                }
            int Span = 1;
            // With edges 0, 100 and 200, a cell from 0 to 200 matches the third edge and gets a
            // colspan of 2.
            for (int e = First + 1; e < int(Edges.size()); ++e)
                if (std::fabs(Edges[std::size_t(e)] - Right) < 2) {
                    Span = e - First;
                    break;
                }
            // Cells with a merge marker keep it here, because the next step needs the letters.
            if (Span > 1 && !Cell->HasAttribute(u"colspan"))
                Cell->SetAttr(QStringLiteral("colspan"), QString::number(Span));
            Left = Right;
        }
    }
    // 3: horizontal merges.
    for (THtmlNode* Row : Rows) {
        const std::vector<THtmlNode*> Cells = ChildrenTagged(Row, u"td");
        for (std::size_t i = 0; i < Cells.size(); ++i) {
            if (Cells[i]->GetAttribute(u"colspan") != u"s")
                continue;
            int Count = 0;
            // Only an unbroken run directly to the right is counted: "s", "f", "f" becomes a
            // colspan of 3, and a lone "s" becomes 1. The "f" cells are then deleted from the row.
            for (std::size_t k = i + 1; k < Cells.size() && Cells[k]->GetAttribute(u"colspan") == u"f"; ++k)
                ++Count;
            Cells[i]->SetAttr(QStringLiteral("colspan"), QString::number(1 + Count));
        }
        for (THtmlNode* Cell : Cells)
            if (Cell->GetAttribute(u"colspan") == u"f")
                DeleteStoryNode(Cell);
    }
    // 4: vertical merges.
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        // The column is counted in grid columns, not cells, because rows can divide the same grid
        // differently. That is why the colspans must be numbers by now.
        int Column = 0;
        for (THtmlNode* Cell : ChildrenTagged(Rows[r], u"td")) {
            if (Cell->GetAttribute(u"rowspan") == u"f") {
                int Count = 0;
                for (std::size_t k = r + 1; k < Rows.size(); ++k) {
                    // The merge goes on only while the row below has a cell starting at the same
                    // column and marked "s". A merge with no such cell gets a rowspan of 1.
                    THtmlNode* Below = CellAtColumn(Rows[k], Column);
                    if (!Below || Below->GetAttribute(u"rowspan") != u"s")
                        break;
                    ++Count;
                }
                Cell->SetAttr(QStringLiteral("rowspan"), QString::number(Count + 1));
                if (Count > 0)
                    Table->SetAttr(QStringLiteral("data-dud-rowspan"), QStringLiteral("last"));
            }
            bool Ok = false;
            const int Span = Cell->GetAttribute(u"colspan").toInt(&Ok);
            Column += Ok && Span > 1 ? Span : 1;
        }
    }
    // 5: clean-up.
    for (THtmlNode* Row : Rows)
        for (THtmlNode* Cell : ChildrenTagged(Row, u"td")) {
            // Continued cells had to stay until now, as the search above counts columns through
            // them. After the deletion the loop moves on, so the freed cell is not used again.
            if (Cell->GetAttribute(u"rowspan") == u"s" || Cell->GetAttribute(u"colspan") == u"s") {
                DeleteStoryNode(Cell);
                continue;
            }
            if (Cell->Attributes())
                Cell->Attributes()->ClearAttr(u"width");
        }
    // 6-7: columns and the grid width.
    for (std::size_t e = 1; e < Edges.size(); ++e) {
        THtmlNode* Col = new THtmlNode(QStringLiteral("col"));
        // One col per gap between edges: 0, 100 and 250 give widths of 100 and 150.
        Col->SetAttr(QStringLiteral("width"), Px2(Edges[e] - Edges[e - 1]));
        Table->AddNode(Col);
    }
    // Without any cell width the list holds just the starting 0, and there is no grid to apply.
    if (Edges.size() >= 2) {
        const double W = Edges.back() - Edges.front();
        QString Flowing;
        if (FloatingTableInFlow(Table, W, Flowing)) {
            // The flowing style replaces the absolute one entirely. The cells also lose their ban
            // on page breaks, so they no longer hold the table together at a page end.
            Table->SetAttr(QStringLiteral("style"), Flowing);
            for (THtmlNode* Row : ChildrenTagged(Table, u"tr"))
                for (THtmlNode* Cell : ChildrenTagged(Row, u"td"))
                    Cell->SetAttr(QStringLiteral("style"),
                                  Cell->GetAttribute(u"style").remove(QStringLiteral("page-break-inside:avoid;")));
        }
        // A table inside a cell gets no minimum width, so its grid cannot force the outer cell
        // wider.
        if (W >= 1 && !Table->UpTo(u"td"))
            PrependStyle(Table, QStringLiteral("min-width:") + Px2(W) + QStringLiteral("px;"));
        FitHeaderTable(Table, W);
    }
}

// For an absolutely positioned table in a page header that covers nearly the whole text width,
// sets the box to the real grid width and adds the vertical padding to the cell heights. Other
// tables are left as they are.
void TWordDocument::FitHeaderTable(THtmlNode* Table, double W)
{
    const THtNode* Parent = Table->Parent();
    if (!HeaderFooterMode || FooterMode || W < 1 || HeaderReach <= 0 || !Parent
        || Parent->GetAttribute(u"class") != u"pageheader")
        return;
    TCssPairs Style = StyleDeclarations(Table->GetAttribute(u"style"));
    // Reads the first px value with that name. If there is none the variable keeps its value, so a
    // missing margin-left counts as 0.
    const auto Value = [&Style](const char* Name, double& V) {
        for (const auto& [N, Text] : Style)
            if (N == QLatin1String(Name) && Text.endsWith(QStringLiteral("px"))) {
                bool Ok = false;
                V = Text.chopped(2).toDouble(&Ok);
                return Ok;
            }
        return false;
    };
    double Left = 0, Top = 0, MarginLeft = 0, Width = 0;
    const bool Absolute = std::any_of(Style.begin(), Style.end(),
                                      [](const auto& D) { return D.first == u"position" && D.second == u"absolute"; });
    if (!Absolute || !Value("left", Left) || !Value("top", Top))
        return;
    Value("margin-left", MarginLeft);
    // With a top margin of 96 and a header distance of 48, a table up to 56 px down passes; a
    // lower one is left alone.
    if (HeaderTopMarginPx + 8 < HeaderDistancePx + Top)
        return;
    const bool Centred = std::any_of(Style.begin(), Style.end(),
                                     [](const auto& D) { return D.first == u"text-align" && D.second == u"center"; });
    // A centred grid narrower than its box starts half the spare width further in: 400 in a box of
    // 600 gives 100. The box is about to shrink to the grid, so its left edge has to move by that
    // amount to keep the grid in place.
    const double Shift = Centred && Value("width", Width) ? (Width - W) / 2 : 0;
    const double X = Left + MarginLeft + Shift;
    // Both the gap to the right edge and the inset from the left margin must be under 72 px. A
    // table that reaches past either side passes too.
    if (!(HeaderRightEdge - (X + W) < 72 && X - HeaderLeftMarginPx < 72))
        return;
    Table->SetAttr(QStringLiteral("data-dud-hf-reach"), QString::number(HeaderReach));
    TCssPairs Fitted;
    // The old width limits are dropped and left takes up the shift; the new width goes in once at
    // the end. The other declarations keep their order.
    for (const auto& [N, Text] : Style) {
        if (N == u"max-width" || N == u"width")
            continue;
        Fitted.push_back({N, N == u"left" ? Px2(Left + Shift) + QStringLiteral("px") : Text});
    }
    Fitted.push_back({QStringLiteral("width"), Px2(W) + QStringLiteral("px")});
    Table->SetAttr(QStringLiteral("style"), StyleText(Fitted));
    for (THtmlNode* Row : ChildrenTagged(Table, u"tr"))
        for (THtmlNode* Cell : ChildrenTagged(Row, u"td")) {
            TCssPairs Decls = StyleDeclarations(Cell->GetAttribute(u"style"));
            double Height = 0, PadTop = 0, PadBottom = 0;
            bool HasHeight = false;
            for (const auto& [N, Text] : Decls) {
                const double V = Text.endsWith(QStringLiteral("px")) ? Text.chopped(2).toDouble() : 0;
                if (N == u"height") {
                    Height = V;
                    HasHeight = true;
                } else if (N == u"padding-top") {
                    PadTop = V;
                } else if (N == u"padding-bottom") {
                    PadBottom = V;
                }
            }
            if (!HasHeight)
                continue;
            // The height grows by the padding: 20 with paddings of 3 and 2 becomes 25px. Cells
            // without a height were skipped above, so none gains one.
            for (auto& [N, Text] : Decls)
                if (N == u"height")
                    Text = Px2(Height + PadTop + PadBottom) + QStringLiteral("px");
            Cell->SetAttr(QStringLiteral("style"), StyleText(Decls));
        }
}

namespace {

// The width of a row's cell definition in px: its last minus its first
// cell edge; 0 without one.
double CellDefinitionWidth(const TWordPropertyList* Row)
{
    const TWordProperty* Def = Row ? FindSprm(*Row, 0xD608) : nullptr;
    if (!Def || Def->Operand.isEmpty())
        return 0;
    const int Count = quint8(Def->Operand[0]);
    // The check covers the last edge read below: a count of 2 needs 7 bytes, with the last edge at
    // offset 5. Edges -108 and 9252 give 9360 / 15 = 624 px.
    if (1 + 2 * (Count + 1) > Def->Operand.size())
        return 0;
    return (wordbytes::I16(Def->Operand, 1 + 2 * Count) - wordbytes::I16(Def->Operand, 1)) / 15.0;
}

}  // namespace

// Runs while the row is still open, before EndTableRow has written its properties, so it looks
// ahead for them. It then leaves the table's style as it is, adds the frame's CSS to it, or splits
// the row off into a new table.
void TWordDocument::FrameTableRow(TWordStoryCall& Call, int Para, int Depth, const TWordPropertyList& Props)
{
    THtNode* Found = IsWordTag(Current, u"table") ? Current : Current->UpTo(u"table");
    if (!Found)
        return;
    THtmlNode* Table = Found->AsHtmlNode();
    THtNode* Row = IsWordTag(Current, u"tr") ? Current : Current->UpTo(u"tr");
    // The row's properties are those of its row-end paragraph.
    const TWordPropertyList* RowEnd = nullptr;
    // The search stops at the first row end of either kind or at the first paragraph outside any
    // table. If none is found, RowEnd stays null and the grid width is 0.
    for (std::size_t k = std::size_t(std::max(Para, 0)); k < ParaRuns.size(); ++k) {
        if (!ParaRuns[k].Style)
            continue;
        const TWordPropertyList& P = ParaRuns[k].Style->Effective;
        if (TableDepth(P) == 0)
            break;
        if (IsTableRowEnd(P) || IsInnerTableRowEnd(P)) {
            RowEnd = &P;
            break;
        }
    }
    const double GridWidth = CellDefinitionWidth(RowEnd);
    // The flow check with the row's left indent in front while it runs.
    const auto Flows = [&] {
        // EndTableRow adds the row's indent only later, so it is put in the style for the duration
        // of the check. That matters because FloatingTableInFlow accepts a left margin from -20 to
        // 0 only. The saved style goes back whatever the result.
        const QString Saved = Table->GetAttribute(u"style");
        int Offset = 0;
        const THtNode* FirstRow = ChildrenTagged(Table, u"tr").empty() ? nullptr : ChildrenTagged(Table, u"tr").front();
        if (RowEnd && Row && FirstRow == Row && TableLeftIndent(*RowEnd, Saved.contains(u"max-width"), Offset))
            Table->SetAttr(QStringLiteral("style"),
                           QStringLiteral("margin-left:") + Px2(Offset / 15.0) + QStringLiteral("px;") + Saved);
        QString Style;
        const bool Result = FloatingTableInFlow(Table, GridWidth, Style);
        Table->SetAttr(QStringLiteral("style"), Saved);
        return Result;
    };
    const bool InCell = Table->UpTo({u"td", u"th"}) != nullptr;
    const QString Own = Table->GetAttribute(u"style");
    bool AlreadyFlows = false;
    // An outermost table is tested directly, and a depth 1 table found inside a cell is not
    // treated as flowing. At other depths the style must already have a max-width and either not
    // be absolute or pass the flow check.
    if (Depth == 1 && !InCell)
        AlreadyFlows = Flows();
    else if (!(Depth == 1 && InCell))
        AlreadyFlows = Own.contains(u"max-width") && (!Own.contains(u"position:absolute") || (Depth > 1 && Flows()));
    // A changed frame position makes an outermost table take the new frame even if it could flow.
    if (Depth == 1 && Call.FramePositionChanged)
        AlreadyFlows = false;
    if (AlreadyFlows)
        return;

    QString Css;
    FrameSprmsToCss(Props, *this, Call.FrameOnly, Css, RowEnd);
    // The CSS last used for each table is remembered, so a row whose frame gives different CSS can
    // be told from one that continues the same frame.
    const auto Known = Call.TableFrames.find(Table);
    if (Own.contains(u"max-width") && Known != Call.TableFrames.end() && Known->second != Css && Row
        && Table->Parent()) {
        // A row framed differently starts a table of its own after this one.
        THtNode* Parent = Table->Parent();
        auto* Next = new THtmlNode(QStringLiteral("table"));
        Parent->GetNodes()->Insert(Parent->GetNodes()->IndexOf(Table) + 1, Next);
        Next->SetParent(Parent);
        // The row moves out before the old table is finished, so its cells do not add edges to
        // that table's grid. The new table stays open for further rows and is finished when its
        // own depth closes.
        MoveWordNode(Row->AsHtmlNode(), Next);
        FinishTable(Table);
        Next->SetAttr(QStringLiteral("style"), Css);
        if (!WrapPin.isEmpty())
            Next->SetAttr(QStringLiteral("data-dud-wrap-pin"), WrapPin);
        Call.TableFrames[Next] = Css;
        return;
    }
    AppendStyleDecl(Table, Css);
    if (Depth == 1 && !WrapPin.isEmpty())
        Table->SetAttr(QStringLiteral("data-dud-wrap-pin"), WrapPin);
    if (!WrapDrop.isEmpty())
        Table->SetAttr(QStringLiteral("data-dud-wrap-drop"), WrapDrop);
    // Stored for the comparison made when the next row of this table arrives.
    Call.TableFrames[Table] = Css;
}
