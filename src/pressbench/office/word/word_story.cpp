/*
 * Walks a range of paragraphs and builds their HTML below the current node: sections, table cells,
 * frames, list items, headings and runs. Positions have to be indexed first, because paragraphs
 * and runs are matched by parallel lists of character spans. The open tables, rows, cells and
 * frame of one pass sit in a call record, while Current is the insertion point shared with the
 * rest of the document. Paragraph state such as base toggles and script class is set before its
 * runs are written and put back at the end of the pass.
 */
#include "pressbench/office/word/word_story.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_runs.h"

#include <QBuffer>

#include <QRegularExpression>

#include <algorithm>

namespace {

// Control characters, spaces and no-break spaces are blank, so a lone paragraph mark is blank both
// before and after CleanRunText.
bool IsBlankParagraphText(const QString& Text)
{
    for (const QChar C : Text)
        if (C.unicode() > 0x20 && C != QChar(0x00A0))
            return false;
    return true;
}

// 0x13, 0x14 and 0x15 are the begin, separator and end of a field.
bool HasFieldChars(const QString& Text)
{
    return Text.contains(QChar(0x13)) || Text.contains(QChar(0x14)) || Text.contains(QChar(0x15));
}

// Gives 2 for a column break at the end of the paragraph, 1 for one at the start and 0 otherwise,
// also for a break in the middle. A paragraph holding just the break and its mark gives 2.
int ColumnBreakKind(const QString& Text)
{
    if (!Text.contains(QChar(0x0E)))
        return 0;
    QString T = Text;
    // Paragraph, cell and page marks after the break do not hide it.
    while (!T.isEmpty() && (T.back() == u'\r' || T.back() == QChar(0x07) || T.back() == QChar(0x0C)))
        T.chop(1);
    if (T.endsWith(QChar(0x0E)))
        return 2;
    return Text.startsWith(QChar(0x0E)) ? 1 : 0;
}

// Each replacement keeps the length, because WriteRunText works out character positions from text
// offsets. Three spaces become a space, a no-break space and a space, so HTML does not fold them.
void CleanRunText(QString& Text)
{
    Text.replace(u'\r', QChar(0x00A0));
    Text.replace(QStringLiteral("  "), QStringLiteral(" \u00A0"));
    Text.replace(QChar(0), u' ');
}

}  // namespace

// Any digit from 1 to 9 will do: "0.5pt" counts, "0pt" and an empty value do not.
bool HasNonZeroSpacing(const TCSSStyleSet& Set)
{
    const QString V = Set.GetValue(u"letter-spacing");
    return std::any_of(V.begin(), V.end(), [](QChar C) { return C >= u'1' && C <= u'9'; });
}

// Moves letter spacing and small caps from the paragraph's set into State, so that each run can
// take them or refuse them. Upper case is merely noted and stays on the paragraph.
void TakeParagraphCharState(TCSSStyleSet& ParaSet, TWordParaCharState& State)
{
    State = {};
    if (int i = 0; ParaSet.Find(u"letter-spacing", i)) {
        if (HasNonZeroSpacing(ParaSet))
            State.Spacing = ParaSet.GetValue(u"letter-spacing");
        ParaSet.Delete(i);
    }
    if (int i = 0; ParaSet.Find(u"font-variant", i) && ParaSet.HasValue(u"font-variant", u"small-caps")) {
        State.SmallCaps = true;
        ParaSet.Delete(i);
    } else if (ParaSet.HasValue(u"text-transform", u"uppercase")) {
        State.Upper = true;
    }
}

// Gives a run the spacing and caps that its paragraph handed over, unless the run settles them
// itself. Run may be null for text that no run covers.
void ApplyParagraphCharState(const TWordParaCharState& State, const TWordPropertyList* Run, TCSSStyleSet& Set)
{
    // Upper case on the paragraph overrides small caps on the run.
    if (State.Upper) {
        if (int i = 0; Set.Find(u"font-variant", i))
            Set.Delete(i);
    } else if (State.SmallCaps && Set.GetValue(u"font-variant").isEmpty()
               && !Set.HasValue(u"text-transform", u"uppercase")) {
        // A run that switches small caps off explicitly gets text-transform none; a run that is
        // silent inherits them.
        const TWordProperty* Caps = Run ? FindSprm(*Run, 0x083A) : nullptr;
        if (Caps && wordbytes::Byte(Caps->Operand, 0) == 0)
            Set.SetValue(QStringLiteral("text-transform"), QStringLiteral("none"));
        else
            Set.SetValue(QStringLiteral("font-variant"), QStringLiteral("small-caps"));
    }
    if (!State.Spacing.isEmpty() && Set.GetValue(u"letter-spacing").isEmpty()) {
        // A spacing of 0 on the run is a deliberate reset and keeps the paragraph's spacing away.
        const TWordProperty* Sp = Run ? FindSprm(*Run, 0x8840) : nullptr;
        if (!Sp || SprmOperandU16(*Sp) != 0)
            Set.SetValue(QStringLiteral("letter-spacing"), State.Spacing);
    }
}

// Hangs a node under another parent without deleting it. A move into itself or into one of its own
// descendants is refused, as that would close a loop in the tree.
void MoveWordNode(THtmlNode* Node, THtmlNode* NewParent)
{
    if (!Node || !NewParent || Node == NewParent || NewParent->HasAsParent(Node))
        return;
    if (THtNode* Old = Node->Parent())
        Old->GetNodes()->RemoveItem(Node);
    Node->SetParent(NewParent);
    NewParent->GetNodes()->Add(Node);
}

// Deletes a node through its parent. Open fields that point at it or at something inside it have
// to let go first, or they would keep a dangling pointer.
void TWordDocument::DeleteStoryNode(THtmlNode* Node)
{
    if (!Node || !Node->Parent())
        return;
    // An open field whose result went with the node keeps its place on the
    // stack but writes nowhere. Only the fields below the depth limit hold
    // a node.
    const std::size_t WithNodes = std::min(Fields.size(), std::size_t(MaxFieldDepth));
    for (std::size_t i = 0; i < WithNodes; ++i) {
        TWordField& Field = Fields[i];
        if (Field.Node && (Field.Node == Node || Field.Node->HasAsParent(Node))) {
            Field.Node = nullptr;
            Field.Overflow = true;
        }
    }
    Node->Parent()->DeleteChild(Node);
}

// Answers false for null, so callers can pass a node they have not checked.
bool IsWordTag(const THtmlNode* Node, const char16_t* Tag)
{
    return Node && Node->Tag() == QStringView(Tag);
}

// Builds the character spans that the rest of the file looks things up by. ParaCps follows the
// order of ParaRuns, while CharRuns is reordered together with RunCps so that one index serves
// both; run indices taken before this call no longer hold.
void TWordDocument::IndexStoryPositions()
{
    const auto Span = [this](const TWordPara& R) {
        qint64 First = 0, Last = 0;
        // PositionRange counts from 1 with the last position included; spans count from 0 with the
        // end excluded, so 1 to 5 becomes 0 to 5. A range that cannot be placed becomes an empty
        // span, which the paragraph loop skips.
        if (!Text.PositionRange(R.FcStart, R.FcEnd, First, Last) || Last < First)
            return TCpSpan{0, 0};
        return TCpSpan{First - 1, Last};
    };
    ParaCps.clear();
    RunCps.clear();
    for (const TWordPara& R : ParaRuns)
        ParaCps.push_back(Span(R));
    // Runs in text order, which differs from file order when the pieces do.
    std::vector<std::pair<TCpSpan, TWordPara>> Runs;
    for (const TWordPara& R : CharRuns)
        Runs.push_back({Span(R), R});
    std::stable_sort(Runs.begin(), Runs.end(),
                     [](const auto& A, const auto& B) { return A.first.Start < B.first.Start; });
    CharRuns.clear();
    for (const auto& [Cps, Run] : Runs) {
        RunCps.push_back(Cps);
        CharRuns.push_back(Run);
    }
}

int TWordDocument::MainStoryLength() const
{
    // With 0 here no paragraph passes as main text, and the section handling in ParagraphsToHTML
    // is skipped.
    return int(Fib.FibRgLw.size() > 3 ? Fib.FibRgLw[3] : 0);
}

QString TWordDocument::CpText(qint64 StartCp, qint64 EndCp) const
{
    if (EndCp <= StartCp)
        return {};
    // Turns a span back into positions that count from 1: 0 to 5 asks for 1 to 5.
    return Text.TextOfPositions(StartCp + 1, EndCp);
}

QString TWordDocument::ParagraphText(int Index) const
{
    if (Index < 0 || Index >= int(ParaCps.size()))
        return {};
    return CpText(ParaCps[std::size_t(Index)].Start, ParaCps[std::size_t(Index)].End);
}

// Scans the text once and keeps the answer; a negative cache means not scanned yet. If there is
// none, paragraphs get script class 0 and WriteScriptChunk does no splitting.
bool TWordDocument::HasComplexScript()
{
    if (HasComplexScriptCache < 0) {
        HasComplexScriptCache = 0;
        for (const TWordTextBlock* B : Text.Blocks())
            for (const QChar C : B->Text)
                if (C.unicode() >= 0x0590 && CharScriptClass(C.unicode()) == 2) {
                    HasComplexScriptCache = 1;
                    break;
                }
    }
    return HasComplexScriptCache == 1;
}

// Converts the paragraphs that a character range touches, always as whole paragraphs.
void TWordDocument::CPRangeToHTML(qint64 StartCp, qint64 EndCp)
{
    if (ParaCps.empty())
        return;
    int Last = -1;
    for (int i = 0; i < int(ParaCps.size()); ++i)
        if (ParaCps[std::size_t(i)].Start <= EndCp)
            Last = i;
    if (Last < 0)
        return;
    // A paragraph that starts right at the end belongs to what follows. With starts 0, 10 and 20,
    // the range 0 to 20 ends with the second. It is kept if the one before starts ahead of the
    // range.
    if (Last > 0 && ParaCps[std::size_t(Last)].Start == EndCp && ParaCps[std::size_t(Last - 1)].Start >= StartCp)
        --Last;
    int First = 0;
    for (int i = 0; i <= Last; ++i)
        if (ParaCps[std::size_t(i)].Start <= StartCp)
            First = i;
    // In this mode an empty paragraph after a table is written, where it would otherwise be
    // dropped. The old value comes back for a caller that is itself inside a range.
    const bool SavedEnd = StoryEndMode;
    StoryEndMode = true;
    ParagraphsToHTML(First, Last);
    StoryEndMode = SavedEnd;
}

// Steps out of the frame that is Current, which must have a parent, and sets the height of a frame
// to 0 if it holds nothing that needs room. Stepping out comes first because most of the checks
// below return early.
void TWordDocument::CloseFrame(const TWordStoryCall& Call)
{
    THtmlNode* Frame = Current;
    SetCurrent(Frame->Parent()->AsHtmlNode());
    if (HeaderFooterMode)
        return;
    const QString Style = Frame->GetAttribute(u"style");
    // Matched as literal text, so it has to agree with the way the frame's style was written.
    const QString Relative = QStringLiteral("position:relative;top:0px;");
    if (!Style.contains(Relative) || Style.contains(u"max-width") || Style.contains(u"float:"))
        return;
    // Only blank text and plain boxes, breaks and pictures: nothing that
    // needs the frame's height.
    bool Text = false, Complex = false;
    int Images = 0;
    double ImageWidth = 0;
    // Goes through the tree in document order and stops at the first node outside the frame.
    for (THtNode* N = Frame->NextNode(); N && N->HasAsParent(Frame); N = N->NextNode()) {
        if (N->IsText()) {
            Text = Text || !IsBlankParagraphText(N->Content());
            continue;
        }
        const QString& Tag = N->Tag();
        if (Tag != u"div" && Tag != u"span" && Tag != u"br" && Tag != u"img") {
            Complex = true;
            continue;
        }
        const QString Own = N->GetAttribute(u"style");
        for (const char16_t* Word : {u"border", u"background", u"position", u"float"})
            Complex = Complex || Own.contains(QStringView(Word));
        const QString Class = N->GetAttribute(u"class");
        // Classes made of f and digits pass; any other class might bring borders or a background,
        // so the frame is left alone.
        if (!Class.isEmpty() && !QRegularExpression(QStringLiteral("^f\\d+$")).match(Class).hasMatch())
            Complex = true;
        if (const THtAttributes* A = N->Attributes())
            for (const THtAttribute& At : A->List()) {
                // An attribute outside this list, such as an id, could be referred to from
                // elsewhere or carry meaning, and also rules the collapse out.
                const bool Allowed = At.Name == u"style" || At.Name == u"class"
                                     || (Tag == u"img"
                                         && (At.Name == u"width" || At.Name == u"height" || At.Name == u"src"
                                             || At.Name == u"alt" || At.Name == u"loading"));
                Complex = Complex || !Allowed;
            }
        if (Tag == u"img") {
            ++Images;
            ImageWidth += N->GetAttrF(u"width");
        }
    }
    if (Text || Complex)
        return;
    const double Width = CssDeclValue(Style, QStringLiteral("width")).remove(QStringLiteral("px")).toDouble();
    const double Left = CssDeclValue(Style, QStringLiteral("left")).remove(QStringLiteral("px")).toDouble();
    // With pictures, the frame collapses only if they end at least 8 pixels left of its origin:
    // width 100 at left -120 gives -12. Without pictures the wrap kind decides.
    const bool Collapse =
        Images > 0 ? ImageWidth > 0 && std::max(Width, ImageWidth) + Left + 8 <= 0 : Call.FrameWrap != 1;
    if (Collapse)
        Frame->SetAttr(QStringLiteral("style"),
                       QString(Style).replace(Relative, Relative + QStringLiteral("height:0px;")));
}

// Finds the first run that ends after Cp by binary search, which relies on the order made by
// IndexStoryPositions. With runs 0 to 5 and 5 to 9, position 5 finds the second.
std::vector<TWordDocument::TCpSpan>::const_iterator TWordDocument::FirstRunOver(qint64 Cp) const
{
    return std::lower_bound(RunCps.begin(), RunCps.end(), Cp, [](const TCpSpan& R, qint64 V) { return R.End <= V; });
}

// Writes the paragraphs First to Last, one per turn of the loop. The steps build on each other:
// the section and table state must be right before a frame opens, the element must exist before
// its runs, and the counters in Call must follow Current when it moves.
void TWordDocument::ParagraphsToHTML(int First, int Last)
{
    // Saved here and put back at the end, so that a pass started while another is under way leaves
    // the outer one's state as it was.
    const TWordPropertyList* SavedDefaults = ParagraphCharDefaults;
    const int SavedScript = ScriptClass;
    const bool SavedBold = BaseBold, SavedItalic = BaseItalic, SavedShadow = BaseShadow, SavedCaps = BaseCaps,
               SavedHidden = BaseHidden;
    const int SavedShift = ColumnShift;
    const int SavedSection = CurrentSection;

    TWordStoryCall Call;
    Call.DeletedMode = HasDeletedText;
    First = std::max(First, 0);
    Last = std::min(Last, int(ParaRuns.size()) - 1);
    // Stays true from the start of the main story until unframed text appears, and is passed on as
    // the request for absolutely placed frames.
    Call.FrameOnly = First == 0 && InMainStory && !FooterMode;
    const qint64 MainLength = MainStoryLength();

    for (int j = First; j <= Last; ++j) {
        const TWordPara& Para = ParaRuns[std::size_t(j)];
        if (!Para.Style || std::size_t(j) >= ParaCps.size())
            continue;
        const TWordPropertyList& Props = Para.Style->Effective;
        const TCpSpan Cps = ParaCps[std::size_t(j)];
        if (Cps.End <= Cps.Start)
            continue;
        // Position of the paragraph's last character, normally its mark.
        const qint64 EndCp = Cps.End - 1;

        // 1-2: sections.
        if (InMainStory && EndCp < MainLength && !Sections.empty()) {
            // Moves forward from the current section and stops at the last one at the latest. On
            // the first paragraph, with -1 before, no column bounds are written.
            int Index = std::max(CurrentSection, 0);
            while (Index < int(Sections.size()) - 1 && Sections[std::size_t(Index)].CpEnd < EndCp)
                ++Index;
            if (Index != CurrentSection && CurrentSection >= 0)
                WriteColumnBounds(CurrentSection, Index);
            CurrentSection = Index;
            int Left = 0, Right = 0;
            ColumnShift = ContinuousMarginDelta(Index, Left, Right) ? Left : 0;
        } else {
            CurrentSection = -1;
        }
        if (InMainStory && EndCp < MainLength && Call.MarkerSection + 1 < int(Sections.size())
            && EndCp >= Sections[std::size_t(Call.MarkerSection)].CpEnd) {
            ++Call.MarkerSection;
            const int K = Call.MarkerSection;
            const TWordSection& S = Sections[std::size_t(K)];
            THtmlNode* Marker = AddElement(QStringLiteral("doc-section"));
            Marker->SetAttr(QStringLiteral("size"), QStringLiteral("%1px %2px").arg(S.PageWidthPx).arg(S.PageHeightPx));
            SectionPageNumberAttrs(Marker, K);
            // A section that continues on a running page takes its side margins from the section
            // that opened that page; top and bottom are its own.
            int SideFrom = K;
            if (S.Bkc < 2)
                while (SideFrom > 0 && Sections[std::size_t(SideFrom)].Bkc < 2)
                    --SideFrom;
            const TWordSection& Side = Sections[std::size_t(SideFrom)];
            Marker->SetAttr(
                QStringLiteral("margins"),
                QStringLiteral("%1px %2px %3px %4px ").arg(S.TopPx).arg(Side.RightPx).arg(S.BottomPx).arg(Side.LeftPx));
            SectionEvenMarginsAttr(Marker, K);
            AddSectionPlaceholders(Marker, K);
        }

        // 3-4: the text.
        const QString PText = CpText(Cps.Start, Cps.End);
        // Column breaks matter only where the section really becomes a multi-column div.
        const int BreakKind = CurrentSection >= 0 && HasRealColumns(CurrentSection) ? ColumnBreakKind(PText) : 0;
        if (PText.contains(u'\t'))
            UsesTabs = true;
        ParagraphCharDefaults = &Props;
        // True for a paragraph of 0x08 characters with nothing but cell and paragraph marks beside
        // them.
        OnlyDrawnObjects = PText.contains(QChar(0x08)) && std::all_of(PText.begin(), PText.end(), [](QChar C) {
                               return C == QChar(0x08) || C == QChar(0x07) || C == u'\r';
                           });
        // The class the paragraph's first strong character has, from which WriteScriptChunk
        // starts.
        ScriptClass = HasComplexScript() ? TextScriptClass(PText) : 0;

        // 5: cell ends.
        const int Depth = std::min(TableDepth(Props), 64);
        bool CellEnd = PText.endsWith(QChar(0x07)) || SprmFlagSet(Props, 0x244B);
        // A cell mark outside any table depth ends the outer row if it stands alone and the open
        // row has no open cell. Otherwise the paragraph is treated as ordinary text.
        if (CellEnd && Depth == 0) {
            if (PText == QString(QChar(0x07)) && Call.Rows > 0 && Call.Cells < Call.Rows) {
                EndTableRow(Call, 1, Props);
                continue;
            }
            CellEnd = false;
        }
        const bool RowEnd = IsTableRowEnd(Props);
        const bool InnerRowEnd = IsInnerTableRowEnd(Props);
        const bool Framed = FindSprm(Props, 0x8419) || FindSprm(Props, 0x841A);
        if (Call.FrameOnly && !Framed && !IsBlankParagraphText(PText))
            Call.FrameOnly = false;

        // 6: a header frame ends at a table.
        if (HeaderFooterMode && Call.Tables == 0 && Depth > 0 && !Framed && Call.FrameWidth >= 0
            && IsWordTag(Current, u"div") && Current->GetAttribute(u"style").contains(u"max-width")) {
            // Leaves the frame before the table is opened, so the table does not land inside it.
            // Resetting both values lets the next framed paragraph open a new frame.
            SetCurrent(Current->Parent()->AsHtmlNode());
            Call.FrameWidth = Call.FramePosition = -1;
        }

        // 7: tables.
        const int TablesBefore = Call.Tables;
        SyncTableDepth(Call, Depth, CellEnd, RowEnd || InnerRowEnd);
        // The empty paragraph right after a closed table adds no line of its own, except at the
        // end of a story.
        if (Call.Tables < TablesBefore && PText == u"\r" && !StoryEndMode)
            continue;

        // 8: row ends.
        if (InnerRowEnd) {
            EndTableRow(Call, Depth, Props);
            // One paragraph can end the inner row and the row around it; the inner one has to go
            // first.
            if (RowEnd && Depth > 1)
                EndTableRow(Call, Depth - 1, Props);
            continue;
        }
        if (RowEnd) {
            EndTableRow(Call, Depth, Props);
            continue;
        }

        // 9: cells and deleted paragraphs.
        if (Depth > 0 && Call.Cells < Depth && !CellEnd) {
            // Fewer open cells than the depth means that this paragraph is the first of a new
            // cell.
            AddPlainText(QStringLiteral("\r\n"));
            SetCurrent(AddElement(QStringLiteral("td")));
            ++Call.Cells;
        }
        bool MergeIntoNext = false;
        if (Call.DeletedMode) {
            bool AllDeleted = true, LastDeleted = false, AnyRun = false;
            // Looks at each run that overlaps the paragraph. LastDeleted ends up describing the
            // run that holds the paragraph mark.
            for (auto R = FirstRunOver(Cps.Start); R != RunCps.end() && R->Start < Cps.End; ++R) {
                const std::size_t r = std::size_t(R - RunCps.begin());
                if (R->End <= Cps.Start || !CharRuns[r].Style)
                    continue;
                AnyRun = true;
                const bool Deleted = IsDeletedRun(CharRuns[r].Style->Props);
                AllDeleted = AllDeleted && Deleted;
                LastDeleted = Deleted;
            }
            // A paragraph without runs does not count as deleted.
            AllDeleted = AllDeleted && AnyRun;
            if (Depth > 0) {
                // Text in a nested table belongs to the outer rows too, so each level learns
                // whether it had deleted and surviving paragraphs.
                for (int d = 1; d <= Depth; ++d) {
                    Call.RowDeleted[std::size_t(d)] = Call.RowDeleted[std::size_t(d)] || AllDeleted;
                    if (!AllDeleted)
                        Call.RowSurvived[std::size_t(d)] = true;
                }
            }
            // A deleted mark joins the paragraph to the next one, which needs a next one in this
            // range. A wholly deleted paragraph is skipped, but not if it has field characters,
            // since those must still open and close entries on the field stack.
            if (LastDeleted && !CellEnd && Call.Tables == 0 && Fields.empty()) {
                if (!AllDeleted && j < Last)
                    MergeIntoNext = true;
                else if (AllDeleted && !HasFieldChars(PText))
                    continue;
            }
        }

        // 10: frames.
        {
            // Consecutive paragraphs with the same width and position share one frame; -1 means
            // that the property is absent.
            const TWordProperty* W = FindSprm(Props, 0x841A);
            const TWordProperty* V = FindSprm(Props, 0x8419);
            const int Width = W ? SprmOperandU16(*W) : -1;
            int Position = V ? SprmOperandU16(*V) : -1;
            // The range 0xFFEC to 0xFFFF is -20 to -1 when read as signed, and is taken as 0.
            if (Position >= 0xFFEC)
                Position = 0;
            if ((Width >= 0 && Width != Call.FrameWidth) || (Position >= 0 && Position != Call.FramePosition)) {
                // The old frame closes before Call takes the new values, because CloseFrame reads
                // the wrap kind of the frame it closes.
                if (Call.FrameWidth >= 0 || Call.FramePosition >= 0)
                    if (IsWordTag(Current, u"div") && Current->Parent())
                        CloseFrame(Call);
                Call.FramePositionChanged = Position >= 0 && Call.FramePosition >= 0 && Position != Call.FramePosition;
                Call.FrameWidth = Width;
                const TWordProperty* Wrap = FindSprm(Props, 0x2423);
                Call.FrameWrap = Wrap ? wordbytes::Byte(Wrap->Operand, 0) : -1;
                Call.FramePosition = Position;
                // Counts the paragraphs ahead that belong to the new frame. Lone paragraph marks
                // neither count nor end the search, and the stored operands are compared, not the
                // adjusted position.
                FrameRunLength = 1;
                for (int k = j + 1; k <= Last; ++k) {
                    const TWordPara& Next = ParaRuns[std::size_t(k)];
                    if (!Next.Style)
                        break;
                    if (ParagraphText(k) == u"\r")
                        continue;
                    const TWordProperty* NW = FindSprm(Next.Style->Effective, 0x841A);
                    const TWordProperty* NV = FindSprm(Next.Style->Effective, 0x8419);
                    if ((NW ? SprmOperandU16(*NW) : -1) != Width
                        || (NV ? SprmOperandU16(*NV) : -1) != (V ? SprmOperandU16(*V) : -1))
                        break;
                    ++FrameRunLength;
                }
                // Inside a table the frame is handled as part of the row instead of as a div.
                if (IsWordTag(Current, u"td") || Call.Cells > 0) {
                    FrameTableRow(Call, j, Depth, Props);
                } else {
                    QString FrameCss;
                    FrameSprmsToCss(Props, *this, Call.FrameOnly, FrameCss, nullptr);
                    THtmlNode* Frame = AddElement(QStringLiteral("div"));
                    AppendStyleDecl(Frame, FrameCss);
                    SetCurrent(Frame);
                }
            } else if ((Width < 0 && Call.FrameWidth >= 0) || (Position < 0 && Call.FramePosition >= 0)) {
                // The first paragraph without frame properties ends the frame. The checks below
                // keep the body root, or a div directly under body, from being taken for one.
                Call.FrameWidth = Call.FramePosition = -1;
                if (IsWordTag(Current, u"div") && Current->Parent() && Current != BodyRoot
                    && !IsWordTag(Current->Parent()->AsHtmlNode(), u"body"))
                    CloseFrame(Call);
            }
        }

        // 11: paragraph-level character properties.
        TCSSStyleSet ParaSet;
        SmallCapsAsVariant = true;
        CharSprmsToCss(Props, *this, ParaSet);
        SmallCapsAsVariant = false;
        // Read while ParaSet is still complete, as the next step takes declarations out. BaseBold
        // and BaseItalic later stand in for runs that do not set weight or slant.
        ToggleStateFromCss(ParaSet, BaseBold, BaseItalic, BaseShadow, BaseCaps, BaseHidden);
        TWordParaCharState ParaState;
        TakeParagraphCharState(ParaSet, ParaState);

        // 12: contextual spacing.
        TWordPropertyList Spaced;
        const TWordPropertyList* CssProps = &Props;
        if (const TWordProperty* Ctx = FindSprm(Props, 0x246D); Ctx && SprmToggleOn(*Ctx)) {
            // A neighbour counts if it is in this range and has the same style index and table
            // depth.
            const auto Same = [&](int k) {
                if (k < First || k > Last || !ParaRuns[std::size_t(k)].Style)
                    return false;
                const TWordPropertyList& O = ParaRuns[std::size_t(k)].Style->Effective;
                return O.istd == Props.istd && TableDepth(O) == TableDepth(Props);
            };
            // The zero spacings go into a copy, because the style's own list is used by other code
            // as well. Space above goes when the paragraph before matches and did not end a cell,
            // space below when the next one matches and this one ends no cell.
            Spaced = Props;
            if (Same(j - 1) && !ParagraphText(j - 1).endsWith(QChar(0x07)))
                Spaced.Items.push_back({0xA413, QByteArray(2, '\0')});
            if (Same(j + 1) && !CellEnd)
                Spaced.Items.push_back({0xA414, QByteArray(2, '\0')});
            CssProps = &Spaced;
        }

        // 13: paragraph CSS.
        QString ParaCss;
        // Current is still the container here, so this is the moment to ask whether the paragraph
        // sits directly in a cell.
        ParaSprmsToCss(*CssProps, IsWordTag(Current, u"td"), *this, ParaCss, PText.contains(u'\t'), false);

        // 14-15: the element.
        if (BreakKind == 1 && Current == BodyRoot && !CellEnd)
            AddElement(QStringLiteral("div"))->SetAttr(QStringLiteral("style"), QStringLiteral("break-after:column"));
        // The paragraph that ends a cell writes straight into the cell; the others get a div of
        // their own.
        if (!CellEnd)
            SetCurrent(AddElement(QStringLiteral("div")));
        THtmlNode* Element = Current;
        // The list state that WriteTextChunk consults belongs to one paragraph. -1 matches no run
        // id.
        ItemLevel = nullptr;
        ListLabelSpan = nullptr;
        MergedListItem = nullptr;
        MergedListItemClass.clear();
        LastRunId = -1;

        // 16: list items.
        bool Numbered = false;
        // A paragraph about to be merged opens no list item, since its text moves into the next
        // element.
        if (!MergeIntoNext) {
            OpenListItem(Props, Numbered);
            Element = Current;
            // Text that ended up directly under a list, not in an item, is moved out of it.
            if (IsWordTag(Element, u"div") && Element->Parent()
                && (IsWordTag(Element->Parent()->AsHtmlNode(), u"ol")
                    || IsWordTag(Element->Parent()->AsHtmlNode(), u"ul"))
                && !IsBlankParagraphText(PText))
                MoveOutOfList();
        }

        // 17: headings.
        if (const TWordProperty* Outline = FindSprm(Props, 0x2640)) {
            const int Level = quint8(wordbytes::Byte(Outline->Operand, 0));
            // Levels 0 to 5 become h1 to h6. Styles with an index from 1 to 9 change the tag;
            // other paragraphs keep theirs and carry the level in an attribute.
            if (Level <= 5 && !MergeIntoNext && !IsBlankParagraphText(PText) && !PText.startsWith(QChar(0x13))) {
                if (IsWordTag(Element, u"div") && Props.istd >= 1 && Props.istd <= 9)
                    Element->SetTag(QStringLiteral("h") + QString::number(Level + 1));
                else
                    Element->SetAttr(QStringLiteral("_toc_level"), QString::number(Level + 1));
            }
        }

        // 18: paragraph style and class.
        if (!ParaCss.isEmpty())
            AppendStyleDecl(Element, ParaCss);
        if (ParaSet.Count() > 0) {
            QString Class;
            StyleIndexer->IndexTextStyle(ParaSet, Class);
            if (!Class.isEmpty()) {
                // Added after any class the element has, as OpenListItem may already have given it
                // one.
                const QString Old = Element->GetAttribute(u"class");
                Element->SetAttr(QStringLiteral("class"), Old.isEmpty() ? Class : Old + u' ' + Class);
            }
            const QString Rest = ParaSet.AsString();
            if (!Rest.isEmpty())
                AppendStyleDecl(Element, Rest);
        }

        // 19: a label too wide for its indent.
        if (Numbered && IsWordTag(Element, u"li") && Current == Element)
            WideListLabel(Call, *CssProps, Para.Style->Props, CellEnd, Depth);

        // 20: a merged paragraph before this one.
        if (Call.Merging && !CellEnd && Call.Tables == 0 && Depth == 0) {
            THtmlNode* Previous = Call.Merging;
            Call.Merging = nullptr;
            if (Previous != Element && !Element->HasAsParent(Previous)) {
                // Done before this paragraph's runs are written, so the earlier text stays in
                // front. DeleteStoryNode is used because an open field may still refer to the old
                // element.
                Previous->MoveChildrento(Element, -1);
                DeleteStoryNode(Previous);
            }
        }

        // 21: the runs.
        bool SpacingSeen = false;
        // Keeps the look of the last piece for the split paragraph mark and for an empty cell.
        TCSSStyleSet LastSet;
        qint64 Cp = Cps.Start;
        // Writes the text between two positions with the look of one run, or with the paragraph's
        // look alone for a RunIndex of -1. Footnotes anchored in that stretch follow it.
        const auto WritePiece = [&](qint64 From, qint64 To, int RunIndex) {
            QString Piece = CpText(From, To);
            if (Piece.isEmpty())
                return;
            TCSSStyleSet Set;
            const bool SavedHiddenRun = HiddenRun;
            RunProps = RunIndex >= 0 ? &CharRuns[std::size_t(RunIndex)].Style->Props : nullptr;
            if (RunProps) {
                SmallCapsAsVariant = true;
                BaseTogglesValid = true;
                CharSprmsToCss(*RunProps, *this, Set);
                SmallCapsAsVariant = false;
                BaseTogglesValid = false;
                if (Call.DeletedMode && IsDeletedRun(*RunProps))
                    HiddenRun = true;
                // A symbol run stands for one character, taken from the upper 16 bits: 0xF0B70003
                // gives 0xF0B7.
                if (const TWordProperty* Sym = FindSprm(*RunProps, 0x6A09))
                    Piece = QString(QChar(char16_t(SprmOperandDword(*Sym) >> 16)));
            }
            ApplyParagraphCharState(ParaState, RunProps, Set);
            const bool Mark = To == Cps.End && Piece.endsWith(u'\r');
            bool SplitMark = false;
            if (Mark) {
                // Letter spacing must not apply to the paragraph mark. The mark is cut off and
                // written below as a zero-width space without spacing, also if an earlier piece of
                // the paragraph was spaced.
                const bool Spaced = HasNonZeroSpacing(Set) && Piece.size() > 1;
                if (Spaced || SpacingSeen) {
                    Piece.chop(1);
                    SplitMark = true;
                } else if (Piece == u"\r") {
                    if (int i = 0; Set.Find(u"letter-spacing", i))
                        Set.Delete(i);
                }
                // Has to be set before WriteRunText, which reads the flag and clears it.
                LastRunOfParagraph = true;
            }
            if (HasNonZeroSpacing(Set))
                SpacingSeen = true;
            // Comes after the test for the mark, because it turns the carriage return into a
            // no-break space.
            CleanRunText(Piece);
            // Copied before the call, which may take declarations out of Set.
            LastSet.Assign(Set);
            WriteRunText(Piece, From, Set, RunIndex);
            if (SplitMark) {
                TCSSStyleSet MarkSet;
                MarkSet.Assign(LastSet);
                if (int i = 0; MarkSet.Find(u"letter-spacing", i))
                    MarkSet.Delete(i);
                WriteRunText(QString(QChar(0x200B)), To - 1, MarkSet, RunIndex);
            }
            HiddenRun = SavedHiddenRun;
            LastRunOfParagraph = false;
            RunProps = nullptr;
            const int Note = FootnoteAt(From, To - 1);
            if (Note >= 0) {
                THtmlNode* NoteSpan = AddElement(QStringLiteral("span"));
                NoteSpan->SetAttr(QStringLiteral("style"), QStringLiteral("float:footnote"));
                // If the note cannot be converted, its plain text goes into the span instead.
                if (!FootnoteToHTML(NoteSpan, Note)) {
                    THtmlNode* Saved = Current;
                    SetCurrent(NoteSpan);
                    AddPlainText(Footnotes[std::size_t(Note)].PlainText);
                    SetCurrent(Saved);
                }
            }
        };
        auto It = FirstRunOver(Cps.Start);
        for (; It != RunCps.end() && It->Start < Cps.End; ++It) {
            const int RunIndex = int(It - RunCps.begin());
            if (It->End <= It->Start || !CharRuns[std::size_t(RunIndex)].Style)
                continue;
            const qint64 From = std::max(It->Start, Cps.Start);
            const qint64 To = std::min(It->End, Cps.End);
            // Runs that start inside text already written are passed over, so nothing comes out
            // twice. A gap before a run is written without run properties, and so is the rest
            // after the last one.
            if (From < Cp)
                continue;
            if (From > Cp)
                WritePiece(Cp, From, -1);
            WritePiece(From, To, RunIndex);
            Cp = To;
        }
        if (Cp < Cps.End)
            WritePiece(Cp, Cps.End, -1);

        // 22: the item's class and an empty list item.
        MergeLabelledItemClass(Element);
        // An empty item gets a no-break space, so it has a line to show.
        if (IsWordTag(Element, u"li") && IsBlankParagraphText(Element->GetInnerText()))
            if (Element->GetInnerText().isEmpty()) {
                THtmlNode* Saved = Current;
                SetCurrent(Element);
                AddPlainText(QString(QChar(0x00A0)));
                SetCurrent(Saved);
            }

        // 23: cell end.
        if (CellEnd) {
            // Climbs out of anything still open inside the cell, so the checks and the closing
            // step below see the cell itself.
            while (Current && !IsWordTag(Current, u"td") && Current->Parent() && Current != Root.get())
                SetCurrent(Current->Parent()->AsHtmlNode());
            if (IsWordTag(Current, u"td") && Current->Count() == 0) {
                // An empty cell with this property is marked for vertical merging; others get a
                // no-break space in the look of the last piece, which gives them that text's
                // height.
                if (FindSprm(Props, 0xD62B)) {
                    Current->SetAttr(QStringLiteral("vmerge"), QStringLiteral("1"));
                } else {
                    if (int i = 0; LastSet.Find(u"letter-spacing", i))
                        LastSet.Delete(i);
                    if (int i = 0; LastSet.Find(u"font-variant", i))
                        LastSet.Delete(i);
                    const QString Css = LastSet.AsString();
                    if (Css.isEmpty()) {
                        AddPlainText(QString(QChar(0x00A0)));
                    } else {
                        THtmlNode* Span = AddElement(QStringLiteral("span"));
                        Span->SetAttr(QStringLiteral("style"), Css);
                        THtmlNode* Saved = Current;
                        SetCurrent(Span);
                        AddPlainText(QString(QChar(0x00A0)));
                        SetCurrent(Saved);
                    }
                }
            }
        }

        if (MergeIntoNext)
            Call.Merging = Element;

        // 24: close.
        if (Current && Current != BodyRoot && Current != Root.get() && Current->Parent()) {
            // The counters have to go down together with the step to the parent, or later
            // paragraphs would misjudge which cells and rows are open.
            if (IsWordTag(Current, u"td"))
                --Call.Cells;
            else if (IsWordTag(Current, u"tr"))
                --Call.Rows;
            else if (IsWordTag(Current, u"table"))
                --Call.Tables;
            SetCurrent(Current->Parent()->AsHtmlNode());
        }
        // 25: column break after.
        if (BreakKind == 2 && Current == BodyRoot)
            AddElement(QStringLiteral("div"))->SetAttr(QStringLiteral("style"), QStringLiteral("break-after:column"));
    }
    // Tables left open at the end of the range are finished.
    while (Call.Tables > 0 && Current) {
        // Ends the search when no table is found above Current, even if the counter says
        // otherwise, so the loop cannot hang.
        THtNode* Table = IsWordTag(Current, u"table") ? Current : Current->UpTo(u"table");
        if (!Table)
            break;
        FinishTable(Table->AsHtmlNode());
        SetCurrent(Table->Parent() ? Table->Parent()->AsHtmlNode() : Root.get());
        --Call.Tables;
    }

    // Puts back what was saved at the start of the pass.
    ParagraphCharDefaults = SavedDefaults;
    ScriptClass = SavedScript;
    BaseBold = SavedBold;
    BaseItalic = SavedItalic;
    BaseShadow = SavedShadow;
    BaseCaps = SavedCaps;
    BaseHidden = SavedHidden;
    ColumnShift = SavedShift;
    CurrentSection = SavedSection;
}
