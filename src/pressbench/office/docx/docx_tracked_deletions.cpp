/*
 * Edits the tree of one document part in place so that moved-away content and deleted paragraphs,
 * rows and tables drop out. ProcessBlock handles a container of paragraphs and ProcessTable a
 * table; they call each other for cells and nested tables. A paragraph first loses its w:moveFrom
 * content, then stays, is marked for removal, or is queued in a TPending whose nodes go to the
 * front of a later paragraph. Paragraphs, rows and tables to remove are collected in a set and
 * freed by CarryOut after the loop, because the loops still hold raw pointers to them.
 */
#include "pressbench/office/docx/docx_tracked_deletions.h"

#include "pressbench/dom/xml_node.h"
#include "pressbench/office/docx/docx_document.h"

#include <QSet>

#include <unordered_set>
#include <vector>

namespace {

using TNodes = std::vector<THtXMLNode*>;

bool IsAnchorMark(const QString& Tag)
{
    return Tag == u"w:bookmarkStart" || Tag == u"w:bookmarkEnd" || Tag == u"w:commentRangeStart"
           || Tag == u"w:commentRangeEnd";
}

// Matches range tags by their suffix, so w:moveFromRangeStart passes without being listed. The
// four anchor marks match too, so a caller that must keep those has to test IsAnchorMark as well.
bool IsMarker(const QString& Tag)
{
    if (Tag == u"w:proofErr")
        return true;
    return Tag.startsWith(QStringLiteral("w:")) && Tag.size() > 7
           && (Tag.endsWith(QStringLiteral("Start")) || Tag.endsWith(QStringLiteral("End")));
}

// Inline wrappers that RemoveMoveFrom descends into; it does not look for w:moveFrom inside other
// elements, such as runs.
bool IsTransparent(const QString& Tag)
{
    static const QStringView Tags[] = {u"w:hyperlink", u"w:smartTag",   u"w:fldSimple", u"w:customXml",
                                       u"w:sdt",       u"w:sdtContent", u"w:ins",       u"w:del",
                                       u"w:moveTo",    u"w:bdo",        u"w:dir"};
    for (QStringView T : Tags)
        if (Tag == T)
            return true;
    return false;
}

// Copies the child pointers, so callers can free or move children while looping without shifting
// the indexes.
TNodes Children(const THtXMLNode* N)
{
    TNodes Result;
    Result.reserve(std::size_t(N->Count()));
    for (int i = 0, n = N->Count(); i < n; ++i)
        Result.push_back(N->Nodes(i));
    return Result;
}

THtXMLNode* FirstElement(const THtXMLNode* P)
{
    // Text nodes have an empty tag, so whitespace before the first element is passed over.
    for (int i = 0, n = P->Count(); i < n; ++i)
        if (!P->Nodes(i)->Tag().isEmpty())
            return P->Nodes(i);
    return nullptr;
}

// The state of the paragraph mark is kept in w:pPr/w:rPr, apart from the runs. A moved-away mark
// is treated like a deleted one.
bool ParaMarkDeleted(const THtXMLNode* P)
{
    const THtXMLNode* First = FirstElement(P);
    if (!First || First->Tag() != u"w:pPr")
        return false;
    const THtXMLNode* RPr = First->NodebyName(u"w:rPr");
    return RPr && (RPr->NodebyName(u"w:del") || RPr->NodebyName(u"w:moveFrom"));
}

// Does not check that the first element is w:pPr; both callers test ParaMarkDeleted first, which
// does.
bool HasSectionBreak(const THtXMLNode* P)
{
    const THtXMLNode* First = FirstElement(P);
    return First && First->NodebyName(u"w:sectPr");
}

// A run with only w:rPr or w:lastRenderedPageBreak is not live. An element not named here is, even
// a w:hyperlink whose whole content is deleted, so such a paragraph is not taken as empty.
bool ParaHasLiveContent(const THtXMLNode* P)
{
    for (int i = 0, n = P->Count(); i < n; ++i) {
        const THtXMLNode* C = P->Nodes(i);
        const QString& Tag = C->Tag();
        if (Tag.isEmpty())
            continue;
        if (Tag == u"w:r") {
            for (int k = 0, m = C->Count(); k < m; ++k) {
                const QString& Inner = C->Nodes(k)->Tag();
                if (!Inner.isEmpty() && Inner != u"w:rPr" && Inner != u"w:lastRenderedPageBreak")
                    return true;
            }
        } else if (Tag != u"w:pPr" && Tag != u"w:del" && Tag != u"w:moveFrom" && !IsMarker(Tag)) {
            return true;
        }
    }
    return false;
}

bool ParaIsDeletedEmpty(const THtXMLNode* P)
{
    return ParaMarkDeleted(P) && !HasSectionBreak(P) && !ParaHasLiveContent(P);
}

// Only markers and text nodes may lie between; a table or content control gives -1, so nothing is
// carried across it. For w:p, w:bookmarkEnd, w:p and index 0 the answer is 2.
int NextParagraphIndex(const TNodes& Kids, int I)
{
    for (int k = I + 1; k < int(Kids.size()); ++k) {
        const QString& Tag = Kids[std::size_t(k)]->Tag();
        if (Tag == u"w:p")
            return k;
        if (!Tag.isEmpty() && !IsMarker(Tag))
            return -1;
    }
    return -1;
}

bool ParaMergesForward(const TNodes& Kids, int I)
{
    const THtXMLNode* P = Kids[std::size_t(I)];
    return ParaMarkDeleted(P) && !HasSectionBreak(P) && ParaHasLiveContent(P) && NextParagraphIndex(Kids, I) >= 0;
}

bool HasAnchor(const THtXMLNode* N)
{
    // NextNode walks on past the subtree of N, so HasAsParent ends the loop at its edge.
    for (THtNode* D = N->NextNode(); D && D->HasAsParent(N); D = D->NextNode())
        if (IsAnchorMark(D->Tag()))
            return true;
    return false;
}

// Looks for a comment end whose start lies outside N, since freeing N would leave that start
// without its end. Ends are matched after the walk, so the order of the marks does not matter.
// More than 256 ends count as unbalanced without matching.
bool CommentRangesUnbalanced(const THtXMLNode* N)
{
    QSet<QString> Starts;
    std::vector<QString> Ends;
    for (THtNode* D = N->NextNode(); D && D->HasAsParent(N); D = D->NextNode()) {
        if (D->Tag() == u"w:commentRangeStart")
            Starts.insert(D->GetAttribute(u"w:id"));
        else if (D->Tag() == u"w:commentRangeEnd")
            Ends.push_back(D->GetAttribute(u"w:id"));
    }
    if (Ends.size() > 256)
        return true;
    for (const QString& Id : Ends)
        if (!Starts.contains(Id))
            return true;
    return false;
}

// Anchors in text box content count only when the box holds a comment end whose start is outside
// it; otherwise they can be freed with the box.
bool HasAnchorOutsideTextBoxes(const THtXMLNode* N)
{
    for (int i = 0, n = N->Count(); i < n; ++i) {
        const THtXMLNode* C = N->Nodes(i);
        if (IsAnchorMark(C->Tag()))
            return true;
        if (C->Count() == 0)
            continue;
        if (C->Tag() == u"w:txbxContent") {
            if (CommentRangesUnbalanced(C) && HasAnchorOutsideTextBoxes(C))
                return true;
        } else if (HasAnchorOutsideTextBoxes(C)) {
            return true;
        }
    }
    return false;
}

// Nested fields raise the level; "separate" marks are ignored. The sequence end, begin fails at
// once at level -1, although its total would be 0.
bool FieldCharsBalanced(const THtXMLNode* N)
{
    int Level = 0;
    for (THtNode* D = N->NextNode(); D && D->HasAsParent(N); D = D->NextNode()) {
        if (D->Tag() != u"w:fldChar")
            continue;
        const QString Type = D->GetAttribute(u"w:fldCharType");
        if (Type == u"begin")
            ++Level;
        else if (Type == u"end" && --Level < 0)
            return false;
    }
    return Level == 0;
}

// Row properties come before the cells, so the search stops at the first w:tc. A row marked
// deleted still answers false when it holds a comment end that starts outside the row.
bool RowDeleted(const THtXMLNode* Row)
{
    for (int i = 0, n = Row->Count(); i < n; ++i) {
        const THtXMLNode* C = Row->Nodes(i);
        if (C->Tag() == u"w:tc")
            break;
        if (C->Tag() == u"w:trPr" && C->NodebyName(u"w:del"))
            return !CommentRangesUnbalanced(Row);
    }
    return false;
}

// Tells RemoveMoveFrom whether a wrapper has nothing left worth keeping. Anchor marks and text
// nodes make it false; no children at all gives true.
bool OnlyPropertiesAndMarkers(const THtXMLNode* N)
{
    for (int i = 0, n = N->Count(); i < n; ++i) {
        const QString& Tag = N->Nodes(i)->Tag();
        if (Tag == u"w:smartTagPr" || Tag == u"w:customXmlPr" || Tag == u"w:fldData")
            continue;
        if (IsMarker(Tag) && !IsAnchorMark(Tag))
            continue;
        return false;
    }
    return true;
}

void Free(THtXMLNode* N)
{
    N->Parent()->DeleteChild(N);
}

// Subtrees without a counting anchor are freed whole; the others keep their elements as the path
// down to the marks. N itself stays.
void KeepOnlyAnchors(THtXMLNode* N)
{
    for (THtXMLNode* C : Children(N)) {
        if (IsAnchorMark(C->Tag()))
            continue;
        if (C->Count() > 0 && HasAnchorOutsideTextBoxes(C))
            KeepOnlyAnchors(C);
        else
            Free(C);
    }
}

// Answers whether anything was removed.
bool RemoveMoveFrom(THtXMLNode* Container, int Depth)
{
    bool Removed = false;
    for (THtXMLNode* C : Children(Container)) {
        if (C->Tag() == u"w:moveFrom") {
            // Removing one end of a field would leave its other end behind, so content with
            // unpaired field marks stays.
            if (!FieldCharsBalanced(C))
                continue;
            if (HasAnchorOutsideTextBoxes(C))
                KeepOnlyAnchors(C);
            else
                Free(C);
            Removed = true;
        } else if (Depth < 8 && C->Count() > 0 && IsTransparent(C->Tag())) {
            if (RemoveMoveFrom(C, Depth + 1)) {
                Removed = true;
                // Only a wrapper that just lost something is freed; one that was empty from the
                // start stays. w:sdtContent is kept as the content holder of its w:sdt.
                if (C->Tag() != u"w:sdtContent" && OnlyPropertiesAndMarkers(C))
                    Free(C);
            }
        }
    }
    return Removed;
}

// Thins out a deleted, empty paragraph before it is queued. Inside w:del and w:moveFrom only one
// level is thinned: a child with an anchor somewhere below it stays whole.
void StripToAnchors(THtXMLNode* P)
{
    for (THtXMLNode* C : Children(P)) {
        const QString& Tag = C->Tag();
        if (Tag == u"w:pPr" || IsAnchorMark(Tag))
            continue;
        if ((Tag == u"w:del" || Tag == u"w:moveFrom") && HasAnchor(C)) {
            for (THtXMLNode* Inner : Children(C))
                if (!IsAnchorMark(Inner->Tag()) && !HasAnchor(Inner))
                    Free(Inner);
            continue;
        }
        Free(C);
    }
}

// Plan of what moves into a later paragraph, in document order. The nodes stay with their parents
// until ApplyPending runs, so Clear drops the plan without touching the tree.
struct TPending
{
    struct TSource
    {
        THtXMLNode* Paragraph;  // null for a moved anchor mark
        TNodes Nodes;
    };
    std::vector<TSource> Sources;

    bool Empty() const { return Sources.empty(); }
    void Clear() { Sources.clear(); }
    void AddParagraph(THtXMLNode* P)
    {
        TSource S{P, {}};
        for (THtXMLNode* C : Children(P))
            if (C->Tag() != u"w:pPr")
                S.Nodes.push_back(C);
        Sources.push_back(std::move(S));
    }
    void AddNode(THtXMLNode* N) { Sources.push_back({nullptr, {N}}); }
};

// Moves the pending nodes into Target after its "w:pPr" children; the
// source paragraphs go into Remove.
void ApplyPending(TPending& Pending, THtXMLNode* Target, std::unordered_set<THtXMLNode*>& Remove)
{
    TNodes Props;
    TNodes Others;
    for (THtXMLNode* C : Children(Target))
        (C->Tag() == u"w:pPr" ? Props : Others).push_back(C);
    // Runs before anything is detached, so a throw here leaves Target as it was.
    for (const TPending::TSource& S : Pending.Sources)
        if (S.Paragraph)
            for (THtXMLNode* N : S.Nodes)
                if (N->Parent() != S.Paragraph)
                    throw EHtXML(QStringLiteral("DocxTrkDelPlanDetach: a listed node is not a child of its paragraph"));
    // Detach Target's own children, then put everything back in order.
    for (THtXMLNode* C : Props)
        Target->Extract(C).release();
    // release() gives up ownership without deleting; the pointers in Props and Others are the only
    // hold on these nodes until AddNode takes them back.
    for (THtXMLNode* C : Others)
        Target->Extract(C).release();
    for (THtXMLNode* C : Props)
        Target->AddNode(C);
    // A Target of pPr, X with A and B pending becomes pPr, A, B, X. Target keeps its own paragraph
    // properties, and those of the sources are dropped.
    for (const TPending::TSource& S : Pending.Sources) {
        for (THtXMLNode* N : S.Nodes)
            Target->AddNode(N);
        if (S.Paragraph)
            Remove.insert(S.Paragraph);
    }
    for (THtXMLNode* C : Others)
        Target->AddNode(C);
    Pending.Clear();
}

bool ProcessTable(THtXMLNode* Table, bool BeforeLastParagraph);

void CarryOut(THtXMLNode* Parent, const std::unordered_set<THtXMLNode*>& Remove)
{
    if (Remove.empty())
        return;
    for (THtXMLNode* C : Children(Parent))
        if (Remove.count(C))
            Free(C);
}

// Example: P0 "Hello " with a deleted mark, P1 deleted and empty, P2 "world". P0 is queued, P1 is
// marked for removal, P2 receives the nodes of P0 and reads "Hello world", then P0 and P1 are
// freed.
void ProcessBlock(THtXMLNode* Parent)
{
    const TNodes Kids = Children(Parent);
    // Deleted paragraphs and tables go only when they stand before this index, so a container that
    // has a paragraph keeps at least its last one.
    int LastP = -1;
    for (int i = 0; i < int(Kids.size()); ++i)
        if (Kids[std::size_t(i)]->Tag() == u"w:p")
            LastP = i;
    TPending Pending;
    std::unordered_set<THtXMLNode*> Remove;
    for (int I = 0; I < int(Kids.size()); ++I) {
        THtXMLNode* E = Kids[std::size_t(I)];
        const QString& Tag = E->Tag();
        if (Tag != u"w:p") {
            // A mark between a queued paragraph and its target moves along, which keeps its place
            // between the two contents.
            if (!Pending.Empty() && IsAnchorMark(Tag)) {
                Pending.AddNode(E);
                continue;
            }
            if (Tag == u"w:tbl") {
                Pending.Clear();
                if (ProcessTable(E, I < LastP))
                    Remove.insert(E);
            } else if (Tag == u"w:sdt") {
                Pending.Clear();
                if (THtXMLNode* Content = E->NodebyName(u"w:sdtContent"))
                    ProcessBlock(Content);
            } else if (Tag == u"w:customXml") {
                Pending.Clear();
                ProcessBlock(E);
            }
            continue;
        }
        // Must run before the tests below: a hyperlink holding only moved text would otherwise
        // count as live content.
        RemoveMoveFrom(E, 0);
        if (ParaIsDeletedEmpty(E) && I < LastP) {
            // The paragraph can go when another one is reachable, or when nothing is queued and it
            // has no anchor to lose. Otherwise it stays, and takes over whatever is queued.
            if (NextParagraphIndex(Kids, I) >= 0 || (Pending.Empty() && !HasAnchor(E))) {
                if (HasAnchor(E)) {
                    StripToAnchors(E);
                    Pending.AddParagraph(E);
                } else {
                    Remove.insert(E);
                }
            } else if (!Pending.Empty()) {
                ApplyPending(Pending, E, Remove);
            }
        } else if (ParaMergesForward(Kids, I)) {
            Pending.AddParagraph(E);
        } else if (!Pending.Empty()) {
            ApplyPending(Pending, E, Remove);
        }
    }
    CarryOut(Parent, Remove);
}

bool ProcessTable(THtXMLNode* Table, bool BeforeLastParagraph)
{
    int N = 0;
    int D = 0;
    bool Other = false;
    for (THtXMLNode* C : Children(Table)) {
        const QString& Tag = C->Tag();
        if (Tag == u"w:tr") {
            ++N;
            if (RowDeleted(C))
                ++D;
        } else if (!Tag.isEmpty() && Tag != u"w:tblPr" && Tag != u"w:tblGrid" && !IsMarker(Tag)) {
            Other = true;
        }
    }
    // A fully deleted table is decided as a whole. With 3 of 3 rows deleted but no paragraph after
    // the table, the answer is false and all rows stay.
    if (D > 0 && D == N && !Other)
        return BeforeLastParagraph && !CommentRangesUnbalanced(Table);
    std::unordered_set<THtXMLNode*> Remove;
    for (THtXMLNode* Row : Children(Table)) {
        if (Row->Tag() != u"w:tr")
            continue;
        if (RowDeleted(Row)) {
            Remove.insert(Row);
            continue;
        }
        for (THtXMLNode* Cell : Children(Row))
            if (Cell->Tag() == u"w:tc")
                ProcessBlock(Cell);
    }
    CarryOut(Table, Remove);
    return false;
}

}  // namespace

// A w:document keeps its blocks one level down in w:body, while a header or footer root is the
// block container itself.
void RemoveTrackedDeletions(THtXMLNode* Root, TDOCXDocument* /*Document*/)
{
    if (!Root)
        return;
    try {
        if (Root->Tag() == u"w:document") {
            if (THtXMLNode* Body = Root->NodebyName(u"w:body"))
                ProcessBlock(Body);
        } else if (Root->Tag() == u"w:hdr" || Root->Tag() == u"w:ftr") {
            ProcessBlock(Root);
        }
    } catch (const std::exception&) {
        // what was cleaned stays cleaned
    }
}
