// The tree builder: THtmlNode::InternalParse turns the items of THtmlParser
// into nodes, once per element, and repairs malformed HTML on the way
// (implied ends, stray end tags, misnested formatting elements, content
// misplaced in tables, nesting depth, repeated html and body tags). Also the
// entry points that parse text into a node.

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/dom/node_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Tag names as views whose length is known when compiling, so that
// comparisons start with the sizes.
constexpr QStringView operator""_tag(const char16_t* Name, std::size_t Size)
{
    return QStringView(Name, qsizetype(Size));
}

// Deeper elements close their parent when a start tag arrives.
constexpr int MaxHtmlNesting = 256;

enum TTagFlag : unsigned
{
    tfVoid = 1,
    tfVoidBrowser = 2,
    tfFormatting = 4,
    tfClosesP = 8,
    tfHeadContent = 16,
    tfTablePart = 32,
    tfSvgOnly = 64,
    tfRawTextParent = 128,
    tfTableBarrier = 256,  // ends a search that does not cross table parts
    tfSectionOrRow = 512,  // tbody, thead, tfoot, tr
};

using TTagFlagTable = std::array<unsigned, tgCount>;

const TTagFlagTable& TagFlagTable()
{
    static const TTagFlagTable Table = [] {
        TTagFlagTable T{};
        const auto Add = [&T](std::initializer_list<THtTagId> Tags, unsigned Flag) {
            for (const THtTagId Tag : Tags)
                T[Tag] |= Flag;
        };
        Add({tgBr, tgImg, tgLink, tgCol, tgHr, tgFrame, tgInput, tgMeta, tgWbr}, tfVoid | tfVoidBrowser);
        Add({tgBase, tgBasefont, tgBgsound, tgEmbed, tgParam, tgSource, tgTrack, tgArea, tgKeygen, tgIsindex},
            tfVoidBrowser);
        Add({tgA, tgB, tgBig, tgCode, tgEm, tgFont, tgI, tgNobr, tgS, tgSmall, tgStrike, tgStrong, tgTt, tgU},
            tfFormatting);
        Add({tgAddress,    tgArticle, tgAside,  tgBlockquote, tgCenter, tgDetails, tgDir, tgDiv, tgDl, tgFieldset,
             tgFigcaption, tgFigure,  tgFooter, tgHeader,     tgHgroup, tgMenu,    tgNav, tgOl,  tgP,  tgPre,
             tgSection,    tgSummary, tgUl,     tgH1,         tgH2,     tgH3,      tgH4,  tgH5,  tgH6},
            tfClosesP);
        Add({tgBase, tgBasefont, tgBgsound, tgLink, tgMeta, tgScript, tgStyle, tgTitle, tgNoscript}, tfHeadContent);
        Add({tgTbody, tgThead, tgTfoot, tgTr, tgTd, tgTh, tgColgroup, tgCol, tgCaption}, tfTablePart);
        Add({tgText,           tgTspan,          tgImage,    tgG,        tgSwitch, tgRect,          tgLine,
             tgPath,           tgPolygon,        tgPolyline, tgEllipse,  tgCircle, tgUse,           tgForeignobject,
             tgRadialgradient, tgLineargradient, tgDefs,     tgClippath, tgSymbol, tgRadialelement, tgStop},
            tfSvgOnly);
        Add({tgTemplate, tgTextarea, tgTitle, tgNoscript, tgXmp, tgIframe, tgNoembed, tgNoframes, tgPlaintext},
            tfRawTextParent);
        Add({tgTd, tgTh, tgTr, tgTable, tgTbody, tgThead, tgColgroup}, tfTableBarrier);
        Add({tgTbody, tgThead, tgTfoot, tgTr}, tfSectionOrRow);
        return T;
    }();
    return Table;
}

unsigned TagFlags(THtTagId Tag)
{
    return TagFlagTable()[Tag];
}

bool Has(const THtNode* Node, unsigned Flag)
{
    return (TagFlags(Node->TagId()) & Flag) != 0;
}

bool TagIs(const THtNode* Node, THtTagId Tag)
{
    return Node->TagId() == Tag;
}

bool TagIn(THtTagId Tag, std::initializer_list<THtTagId> Tags)
{
    return std::find(Tags.begin(), Tags.end(), Tag) != Tags.end();
}

// Nearest proper ancestor with one of the tags; null when none.
THtNode* UpToTag(const THtNode* Node, std::initializer_list<THtTagId> Tags)
{
    for (THtNode* M = Node->Parent(); M; M = M->Parent())
        if (TagIn(M->TagId(), Tags))
            return M;
    return nullptr;
}

THtmlNode* AsHtml(THtNode* Node)
{
    return Node ? Node->AsHtmlNode() : nullptr;
}

// The next node of an upward search that must not go above Stop.
THtNode* Up(const THtNode* Node, const THtNode* Stop)
{
    return Node == Stop ? nullptr : Node->Parent();
}

// The nearest ancestor-or-self of Node for which Match answers True; a
// search that does not cross table parts ends without result at one.
template <class TMatch>
THtNode* Nearest(THtNode* Node, const THtNode* Stop, TMatch Match, bool NotCrossingTableParts)
{
    for (THtNode* M = Node; M; M = Up(M, Stop)) {
        if (Match(M))
            return M;
        if (NotCrossingTableParts && Has(M, tfTableBarrier))
            return nullptr;
    }
    return nullptr;
}

// Without Open every search walks.
bool MayBeOpen(const THtOpenTags* Open, THtTagId Tag)
{
    return !Open || Open->MayBeOpen(Tag);
}

THtNode* NearestTag(THtNode* Node, const THtNode* Stop, THtTagId Tag, bool NotCrossingTableParts,
                    const THtOpenTags* Open)
{
    if (!MayBeOpen(Open, Tag))
        return nullptr;
    return Nearest(
        Node, Stop, [Tag](const THtNode* M) { return TagIs(M, Tag); }, NotCrossingTableParts);
}

// The child of the nearest matching ancestor that lies on the way up from
// Node; null when Node itself matches or nothing does. Found tells whether a
// matching ancestor exists.
template <class TMatch>
THtNode* ChildOnPath(THtNode* Node, const THtNode* Stop, TMatch Match, bool* Found = nullptr)
{
    THtNode* Child = nullptr;
    for (THtNode* M = Node; M; Child = M, M = Up(M, Stop))
        if (Match(M)) {
            if (Found)
                *Found = true;
            return Child;
        }
    if (Found)
        *Found = false;
    return nullptr;
}

THtNode* ChildOnPathOf(THtNode* Node, const THtNode* Stop, THtTagId Tag, const THtOpenTags* Open, bool* Found = nullptr)
{
    if (!MayBeOpen(Open, Tag)) {
        if (Found)
            *Found = false;
        return nullptr;
    }
    return ChildOnPath(
        Node, Stop, [Tag](const THtNode* M) { return TagIs(M, Tag); }, Found);
}

// An element counted open while the tree builder is inside it.
class TOpenElement
{
public:
    TOpenElement(THtOpenTags& Tags, THtTagId Tag) : FTags(Tags), FSlot(Tags.Open(Tag)) {}
    ~TOpenElement() { FTags.Close(FSlot); }
    TOpenElement(const TOpenElement&) = delete;
    TOpenElement& operator=(const TOpenElement&) = delete;

private:
    THtOpenTags& FTags;
    int FSlot;
};

bool IsBlankText(const THtNode* Node)
{
    return Node->IsText() && IsBlankStr(Node->Content());
}

// A formatting element or span holding nothing but blank text, comments,
// processing instructions and further empty inline elements.
bool IsEmptyInline(const THtNode* Node)
{
    if (!Has(Node, tfFormatting) && !TagIs(Node, tgSpan))
        return false;
    for (int i = 0; i < Node->Count(); ++i) {
        const THtNode* Child = Node->GetNode(i);
        if (!IsBlankText(Child) && !TagIs(Child, tgComment) && !TagIs(Child, tgDirective) && !IsEmptyInline(Child))
            return false;
    }
    return true;
}

bool KeptInTable(const THtNode* Node)
{
    return Has(Node, tfTablePart) || TagIn(Node->TagId(), {tgForm, tgComment, tgDirective});
}

bool KeptInTableSection(const THtNode* Node)
{
    return KeptInTable(Node) || TagIn(Node->TagId(), {tgScript, tgStyle, tgTemplate}) || IsEmptyInline(Node);
}

// Counts Child, just given to Parent, when the table repair may move it:
// anything but blank text and parts that tables always keep, under a table,
// a row group or a row.
void NoteTableChild(const THtNode* Parent, const THtNode* Child, THtmlParser& HP)
{
    if ((TagIs(Parent, tgTable) || Has(Parent, tfSectionOrRow)) && !IsBlankText(Child)
        && !(KeptInTable(Child) || TagIn(Child->TagId(), {tgScript, tgStyle, tgTemplate})))
        ++HP.TableChildrenToCheck;
}

// Content that does not belong in a table section goes after the table.
void CollectMisplacedInSection(THtNode* Section, const std::unordered_set<THtNode*>& Pending,
                               std::vector<THtNode*>& Moved)
{
    for (int i = 0; i < Section->Count(); ++i) {
        THtNode* Child = Section->GetNode(i);
        if (Pending.count(Child))
            continue;
        if (!IsBlankText(Child) && !KeptInTableSection(Child))
            Moved.push_back(Child);
        else if (!TagIs(Section, tgTr) && TagIs(Child, tgTr))
            CollectMisplacedInSection(Child, Pending, Moved);
    }
}

// Moves what a finished table may not hold to the end of its parent: first
// the elements closed in it or its rows, then (with Repair) text that is not
// blank and elements other than table parts, also from inside its sections
// and rows (cells keep their content).
void FinishTable(THtNode* Table, THtmlParser& HP, bool Repair)
{
    std::vector<THtNode*> Moved;
    if (const auto It = HP.ClosedOutOfTable.find(Table); It != HP.ClosedOutOfTable.end()) {
        Moved = std::move(It->second);
        HP.ClosedOutOfTable.erase(It);
    }
    THtNode* Parent = Table->Parent();
    if (!Parent)
        return;
    if (Repair) {
        const std::unordered_set<THtNode*> Pending(Moved.begin(), Moved.end());
        for (int i = 0; i < Table->Count(); ++i) {
            THtNode* Child = Table->GetNode(i);
            if (Pending.count(Child))
                continue;
            if (!IsBlankText(Child) && !KeptInTable(Child))
                Moved.push_back(Child);
            else if (Has(Child, tfSectionOrRow))
                CollectMisplacedInSection(Child, Pending, Moved);
        }
    }
    Parent->AppendMovedNodes(Moved);
    for (const THtNode* Node : Moved)
        NoteTableChild(Parent, Node, HP);
}

// Moves elements still waiting for a table that did not end in this parse.
void FlushClosedOutOfTables(THtmlParser& HP)
{
    while (!HP.ClosedOutOfTable.empty())
        FinishTable(HP.ClosedOutOfTable.begin()->first, HP, false);
}

// An element closed by its end tag inside a table or a row, where it may not
// stay, moves out after the table; the move happens when the table ends.
void CloseOutOfTable(THtNode* Node, THtmlParser& HP)
{
    THtNode* Parent = Node->Parent();
    if (!Parent)
        return;
    THtNode* Table = nullptr;
    if (TagIs(Parent, tgTable)) {
        if (!Has(Node, tfTablePart))
            Table = Parent;
    } else if (TagIs(Parent, tgTr) && !TagIs(Node, tgTd) && !TagIs(Node, tgTh)) {
        Table = UpToTag(Node, {tgTable});
    }
    if (Table && Table->Parent())
        HP.ClosedOutOfTable[Table].push_back(Node);
}

bool HasSvgAncestorOrSelf(const THtNode* Node)
{
    return TagIs(Node, tgSvg) || UpToTag(Node, {tgSvg});
}

// A nested body (or html) start tag gives its attributes to the outermost
// element of that tag, where that one belongs to the parse, and keeps none.
void MergeRepeatedTag(THtmlNode& Node, THtmlParser& HP)
{
    THtNode* Parent = Node.Parent();
    if (!Parent || Has(Parent, tfRawTextParent))
        return;
    const bool IsHtml = TagIs(&Node, tgHtml);
    const bool Nested = IsHtml ? UpToTag(&Node, {tgHtml, tgBody}) != nullptr
                               : UpToTag(&Node, {tgBody}) && !TagIs(Parent, tgForeignobject);
    if (!Nested)
        return;
    THtNode* Outer = nullptr;
    for (THtNode* M = Parent; M; M = M->Parent())
        if (M->Tag() == Node.Tag())
            Outer = M;
    if (!Outer || !(Outer == HP.ParseStart || Outer->HasAsParent(HP.ParseStart)))
        return;
    if (HP.Attributes) {
        for (const THtAttribute& Attr : HP.Attributes->List()) {
            if (Outer->HasAttribute(Attr.Name))
                continue;
            if (!Outer->Attributes())
                Outer->CreateAttributes();
            THtAttributes* Target = Outer->Attributes();
            Target->SetAttribute(Attr.Name, Attr.Value);
            Target->GetItem(Target->Indexof(Attr.Name))->Valueless = Attr.Valueless;
        }
    }
    HP.Attributes.reset();
}

// Whether an end tag's upward walk ends at a body or html element.
bool EndTagStopsAt(const THtNode* M, THtTagId T)
{
    const bool Nested = TagIs(M, tgBody) ? UpToTag(M, {tgBody}) != nullptr : UpToTag(M, {tgHtml, tgBody}) != nullptr;
    const bool MayPass = !TagIn(T, {tgBody, tgHtml}) && !(TagFlags(T) & tfFormatting) && Nested
                         && !(M->Parent() && TagIs(M->Parent(), tgForeignobject));
    return !MayPass;
}

// How one item leaves the element loop.
enum TItemOutcome
{
    ioContinue,  // the loop goes on
    ioLeave,     // the element ends: table repair and AfterParse follow
    ioAnswer     // an implied close: answer at once, without them
};

// The element loop of one node.
class TElementBuilder
{
public:
    TElementBuilder(THtmlNode& ANode, THtmlParser& AParser)
        : N(ANode), HP(AParser), Stop(HP.Root ? static_cast<THtNode*>(HP.Root) : HP.ParseStart)
    {}

    TItemOutcome Item(THtmlNode*& Result);

private:
    TItemOutcome EndTag(THtmlNode*& Result);
    THtmlNode* EndTagTarget();
    TItemOutcome Reopen(THtmlNode*& Result);
    TItemOutcome StartOrText(THtmlNode*& Result);
    // The implied close of a start tag; Build answers a cell to build
    // further instead.
    THtNode* ImpliedClose(const QString& Tag, THtmlNode*& Build);
    void OtherItem();
    THtmlNode* NewChild(THtNode& Parent, const QString& Tag);
    // Builds Child (handing the current item back when Repeat) and answers
    // its outcome: null when the loop goes on.
    THtmlNode* BuildChild(THtmlNode* Child, bool Repeat);

    THtmlNode& N;
    THtmlParser& HP;
    THtNode* Stop;  // searches do not go above it
};

TItemOutcome TElementBuilder::Item(THtmlNode*& Result)
{
    if (HP.TagType == htIdent && HP.IsCloseTag)
        return EndTag(Result);
    if (!HP.IncorrectStack.empty()) {
        // Misnested elements are reopened up to the nesting limit only.
        if (HP.FStackLevel <= MaxHtmlNesting)
            return Reopen(Result);
        HP.IncorrectStack.clear();
    }
    if (HP.TagType == htIdent || HP.TagType == htString)
        return StartOrText(Result);
    OtherItem();
    return ioContinue;
}

TItemOutcome TElementBuilder::EndTag(THtmlNode*& Result)
{
    if (HP.Tag == N.Tag()) {
        std::erase_if(HP.IncorrectStack, [this](THtmlNode* E) { return E->HasAsParent(&N); });
        CloseOutOfTable(&N, HP);
        return ioLeave;
    }
    Result = EndTagTarget();
    return Result ? ioLeave : ioContinue;
}

THtmlNode* TElementBuilder::EndTagTarget()
{
    const QString& T = HP.Tag;
    const THtTagId Id = HP.TagId;
    // A known tag's id stands for its name.
    const auto Named = [&T, Id](const THtNode* E) { return Id != tgOther ? E->TagId() == Id : E->Tag() == T; };
    std::erase_if(HP.IncorrectStack, Named);
    // Nothing to close: the walk would find no element of the tag.
    if (!HP.OpenTags.MayBeOpen(Id))
        return nullptr;
    const std::size_t Stacked = HP.IncorrectStack.size();
    const bool RowOrParagraph = TagIn(Id, {tgTr, tgTd, tgTh, tgP});
    const bool TableTag = TagIn(Id, {tgTable, tgTr, tgTd, tgTh});
    THtNode* Found = nullptr;
    for (THtNode* M = &N; M; M = Up(M, HP.ParseStart)) {
        if (RowOrParagraph && TagIs(M, tgTable))
            break;
        if (!TableTag && TagIn(M->TagId(), {tgTable, tgTr, tgTd, tgTh}))
            break;
        if (Id == tgSpan && TagIs(M, tgDiv))
            break;
        if ((TagIs(M, tgBody) || TagIs(M, tgHtml)) && EndTagStopsAt(M, Id))
            break;
        if (Id == tgTable) {
            if (TagIs(M, tgTr) && M->Parent() && M != HP.ParseStart)
                M = M->Parent();
            if (TagIs(M, tgTbody) && M->Parent() && M != HP.ParseStart)
                M = M->Parent();
        }
        if (Named(M)) {
            Found = M;
            break;
        }
        if (Has(M, tfFormatting))
            if (THtmlNode* E = AsHtml(M))
                HP.IncorrectStack.push_back(E);
    }
    if (!Found)
        HP.IncorrectStack.resize(Stacked);  // the end tag is ignored
    return AsHtml(Found);
}

TItemOutcome TElementBuilder::Reopen(THtmlNode*& Result)
{
    THtmlNode* Element = HP.IncorrectStack.back();
    HP.IncorrectStack.pop_back();
    THtmlNode* Child = AsHtml(N.AppendChildOfClass(Element->ClassType()));
    if (!Child)
        return ioContinue;
    Child->SetTag(Element->Tag());
    Child->TagType = htIdent;
    Child->CopyAttributesFrom(Element);
    NoteTableChild(&N, Child, HP);
    Result = BuildChild(Child, true);
    return Result ? ioLeave : ioContinue;
}

THtNode* TElementBuilder::ImpliedClose(const QString& ATag, THtmlNode*& Build)
{
    const THtTagId Own = N.TagId();
    const THtTagId Tag = HP.TagId;
    if (HP.Tokenizer->BrowserMode
        && ((Own == tgOption && (Tag == tgOption || Tag == tgOptgroup)) || (Own == tgOptgroup && Tag == tgOptgroup)))
        return &N;
    if (Tag == tgTd)
        return ChildOnPathOf(&N, Stop, tgTr, &HP.OpenTags);
    if (Tag == tgTr && Own == tgTr)
        return &N;
    if (Own == tgTr && TagIn(Tag, {tgP, tgSpan, tgUl, tgDiv})) {
        // Into the row's last cell; a row without cells takes the element.
        for (int i = N.Count() - 1; i >= 0 && !Build; --i) {
            THtNode* Child = N.GetNode(i);
            if (TagIs(Child, tgTd) || TagIs(Child, tgTh))
                Build = AsHtml(Child);
        }
        return nullptr;
    }
    return N.FindImplicitClose(ATag, Stop, &HP.OpenTags);
}

TItemOutcome TElementBuilder::StartOrText(THtmlNode*& Result)
{
    const bool IsStart = HP.TagType == htIdent;
    const QString& Tag = HP.Tag;
    const THtTagId TagId = HP.TagId;
    const THtTagId Own = N.TagId();
    if (IsStart) {
        if (TagFlags(TagId) & (HP.Tokenizer->BrowserMode ? tfVoidBrowser : tfVoid)) {
            HP.TagClosed = true;
        } else {
            // The implied row and cell need two more levels: at the nesting
            // limit the cell would hand the tag straight back to the table,
            // which would wrap it again without end.
            const bool TableOrSection =
                (Own == tgTable || Own == tgThead || Own == tgTbody) && HP.FStackLevel + 2 <= MaxHtmlNesting;
            if (TableOrSection && (TagId == tgTd || TagId == tgTh)) {
                if (THtmlNode* Row = NewChild(N, QStringLiteral("tr"))) {
                    Result = BuildChild(Row, true);
                    return Result ? ioLeave : ioContinue;
                }
            } else if (TableOrSection && TagId == tgP) {
                THtmlNode* Row = NewChild(N, QStringLiteral("tr"));
                if (THtmlNode* Cell = Row ? NewChild(*Row, QStringLiteral("td")) : nullptr) {
                    // The table builds the cell for the implied row: a close
                    // of that cell ends here, or it would close everything.
                    const TOpenElement RowOpen(HP.OpenTags, Row->TagId());
                    Result = BuildChild(Cell, true);
                    if (Result == Cell)
                        Result = nullptr;
                    return Result ? ioLeave : ioContinue;
                }
            }
            THtmlNode* Cell = nullptr;
            THtNode* Close = ImpliedClose(Tag, Cell);
            if (Cell) {
                Result = BuildChild(Cell, true);
                return Result ? ioLeave : ioContinue;
            }
            if (!Close && HP.FStackLevel > MaxHtmlNesting)
                Close = N.Parent();
            if (Close) {
                HP.RepeatCurrent = true;
                Result = AsHtml(Close);
                return ioAnswer;
            }
        }
    }

    // The class of SVG element names met outside an "svg" element.
    static const QString SvgSentinel = QStringLiteral("dud-unregistered-tag-sentinel-4b6f2b");
    const bool StraySvg = IsStart && (TagFlags(TagId) & tfSvgOnly) && !HasSvgAncestorOrSelf(&N);
    const THtNodeClass NodeClass = N.GetElementClass(StraySvg ? SvgSentinel : Tag, HP.GlobalRoot);
    if (!NodeClass)
        return ioContinue;
    // A void or self-closed element in a tbody goes right before the table.
    THtNode* Table = N.Parent();
    const bool BeforeTable = IsStart && HP.TagClosed && TagId != tgTr && Own == tgTbody && Table && Table->Parent();
    THtNode* Parent = BeforeTable ? Table->Parent() : &N;
    THtNode* Node = Parent->AppendChildOfClass(NodeClass);
    if (!Node)
        return ioContinue;
    if (BeforeTable) {
        // The table is being built: it is among the last children.
        int Index = Parent->Count() - 2;
        while (Index > 0 && Parent->GetNode(Index) != Table)
            --Index;
        Parent->Nodes()->Move(Parent->Count() - 1, Index);
    }
    if (!IsStart) {
        Node->SetContent(HP.Value);
        Node->TagType = htString;
        NoteTableChild(Parent, Node, HP);
        return ioContinue;
    }
    HP.SetTagOf(*Node);
    NoteTableChild(Parent, Node, HP);
    THtmlNode* Element = AsHtml(Node);
    if (!Element) {
        Node->TagType = htIdent;
        return ioContinue;
    }
    Result = BuildChild(Element, false);
    return Result ? ioLeave : ioContinue;
}

void TElementBuilder::OtherItem()
{
    QString Tag;
    switch (HP.TagType) {
    case htScript:
    case htStyle:
        Tag = !HP.Tag.isEmpty() ? HP.Tag : HP.TagType == htScript ? QStringLiteral("script") : QStringLiteral("style");
        break;
    case htComment: Tag = QStringLiteral("!"); break;
    case htDirective: Tag = QStringLiteral("?"); break;
    case htCData: break;
    default: return;  // declarations are dropped
    }
    THtNode* Node = N.AppendChildOfClass(N.GetElementClass(Tag, HP.GlobalRoot));
    if (!Node)
        return;
    Node->SetTag(Tag);
    Node->TagType = HP.TagType;
    Node->SetContent(HP.Value);
    NoteTableChild(&N, Node, HP);
    if (HP.TagType == htScript || HP.TagType == htStyle)
        if (THtmlNode* Element = AsHtml(Node))
            Element->ParseAttributes(&HP);
}

THtmlNode* TElementBuilder::NewChild(THtNode& Parent, const QString& Tag)
{
    THtmlNode* Child = AsHtml(Parent.AppendChildOfClass(N.GetElementClass(Tag, HP.GlobalRoot)));
    if (Child) {
        Child->SetTag(Tag);
        Child->TagType = htIdent;
    }
    return Child;
}

THtmlNode* TElementBuilder::BuildChild(THtmlNode* Child, bool Repeat)
{
    if (Repeat)
        HP.RepeatCurrent = true;
    THtmlNode* Outcome = Child->InternalParse(&HP);
    --HP.FStackLevel;
    if (!Outcome || Outcome->Parent() == &N)
        return nullptr;
    return Outcome;
}

void ParseText(THtmlNode& Node, const QString& HTML, bool IgnoreMetaEncoding, bool BrowserMode,
               bool CaseSensitive = false)
{
    Node.DeleteAllChildren();
    THtmlParser HP(HTML, false);
    if (CaseSensitive)
        HP.SetCaseSensitive(true);
    HP.GlobalRoot = AsHtml(Node.Root());
    HP.IgnoreMetaEncoding = IgnoreMetaEncoding;
    HP.Tokenizer->BrowserMode = BrowserMode;
    Node.InternalParse(&HP);
    FlushClosedOutOfTables(HP);
    if (!Node.Parent() && !Node.NodebyName(u"body"_tag) && !Node.NodebyName(u"html"_tag))
        Node.SetTag(QStringLiteral("body"));
}

}  // namespace

THtmlNode* THtmlNode::InternalParse(THtmlParser* HP)
{
    ++HP->FStackLevel;
    if (!HP->ParseStart) {
        // The open-tag counts start here: implied closes must not search
        // above the parse's first node.
        Q_ASSERT(!HP->Root || HP->Root == this);
        HP->ParseStart = this;
    }
    if (!HP->RepeatCurrent) {
        if (FTag.isEmpty())
            HP->SetTagOf(*this);
        TagType = HP->TagType;
        if (TagId() == tgBody || TagId() == tgHtml)
            MergeRepeatedTag(*this, *HP);
        ParseAttributes(HP);
        if (HP->TagClosed)
            return nullptr;
    }
    const TOpenElement Opened(HP->OpenTags, TagId());
    const int TableChildrenBefore = HP->TableChildrenToCheck;
    TElementBuilder Builder(*this, *HP);
    THtmlNode* Result = nullptr;
    TItemOutcome Outcome = ioContinue;
    while (Outcome == ioContinue && HP->NextItem())
        Outcome = Builder.Item(Result);
    if (TagId() == tgTable)
        FinishTable(this, *HP, Outcome != ioAnswer && HP->TableChildrenToCheck != TableChildrenBefore);
    if (Outcome == ioAnswer)
        return Result;
    AfterParse();
    return Result;
}

THtNode* THtmlNode::FindImplicitClose(const QString& ATag, THtNode* StopNode, const THtOpenTags* Open)
{
    THtNode* const Self = this;
    const THtTagId Id = HtTagIdOf(ATag);
    const unsigned Flags = TagFlags(Id);
    if (TagId() == tgHead && !(Flags & tfHeadContent))
        return NearestTag(Self, StopNode, tgHead, true, Open);
    if ((TagIn(Id, {tgHtml, tgHead, tgBody}) && TagIn(TagId(), {tgTable, tgTbody, tgThead, tgTfoot, tgTr}))
        || (TagId() == tgTr && !TagIn(Id, {tgTr, tgTbody, tgThead, tgTfoot, tgCaption, tgTd, tgTh, tgFont})))
        return NearestTag(Self, StopNode, tgTable, false, Open);
    if (Id == tgThead || Id == tgTbody)
        return ChildOnPathOf(Self, StopNode, tgTable, Open);
    if (Id == tgTr) {
        if (TagIn(TagId(), {tgThead, tgTbody, tgTfoot, tgTable}))
            return nullptr;
        bool Found = false;
        THtNode* Child = nullptr;
        if (MayBeOpen(Open, tgTable) || MayBeOpen(Open, tgTbody) || MayBeOpen(Open, tgThead)
            || MayBeOpen(Open, tgTfoot))
            Child = ChildOnPath(
                Self, StopNode,
                [](const THtNode* M) {
                    return TagIn(M->TagId(), {tgThead, tgTbody, tgTfoot, tgTable});
                },
                &Found);
        return Found ? Child : NearestTag(Self, StopNode, tgTr, false, Open);
    }
    if (Id == tgTd || Id == tgTh)
        return ChildOnPathOf(Self, StopNode, tgTr, Open);
    if (Id == tgTable) {
        if (TagId() == tgTable)
            return Self;
        if (TagIn(TagId(), {tgTbody, tgThead, tgTfoot}))
            return NearestTag(Self, StopNode, tgTable, false, Open);
    }
    if (ATag.startsWith(u't'))
        return nullptr;
    if (Id == tgLi) {
        if (!MayBeOpen(Open, tgUl) && !MayBeOpen(Open, tgOl))
            return nullptr;
        // Items inside table cells of a list belong to the cell, not the list.
        THtNode* Child = nullptr;
        THtNode* Cell = nullptr;
        THtNode* ItemBelowCell = nullptr;
        for (THtNode* M = Self; M; Child = M, M = Up(M, StopNode)) {
            if (TagIs(M, tgUl) || TagIs(M, tgOl)) {
                if (!Cell)
                    return Child;
                M->HasCellItems = true;
                return ItemBelowCell;
            }
            if (!Cell) {
                if (TagIs(M, tgLi) && !ItemBelowCell)
                    ItemBelowCell = M;
                if (TagIn(M->TagId(), {tgTd, tgTh, tgCaption}))
                    Cell = M;
            }
        }
        return nullptr;
    }
    if (Id == tgDt)
        return ChildOnPathOf(Self, StopNode, tgDl, Open);
    if (Id == tgDd) {
        bool Found = false;
        THtNode* Child = ChildOnPathOf(Self, StopNode, tgDl, Open, &Found);
        return Found ? Child : NearestTag(Self, StopNode, tgDd, true, Open);
    }
    if (Id == tgBody)
        return NearestTag(Self, StopNode, tgHead, true, Open);
    if (Id == tgA)
        return NearestTag(Self, StopNode, tgA, true, Open);
    if (Flags & tfClosesP)
        return NearestTag(Self, StopNode, tgP, true, Open);
    return nullptr;
}

void THtmlNode::ParseAttributes(THtmlParser* HP)
{
    if (HP->Attributes)
        ReplaceAttributes(std::move(HP->Attributes));
}

void THtmlNode::ParseAttributes(const QString& s)
{
    THtmlParser HP(QStringLiteral("<x ") + s + QStringLiteral("/>"), false);
    if (HP.NextItem())
        ParseAttributes(&HP);
}

void THtmlNode::Parse(const QString& HTML, bool AIgnoreMetaEncoding)
{
    ParseText(*this, HTML, AIgnoreMetaEncoding, false);
}

void THtmlNode::ParseKeepingCase(const QString& HTML)
{
    ParseText(*this, HTML, false, false, true);
}

void THtmlNode::ParseBrowserText(const QString& HTML)
{
    ParseText(*this, HTML, true, true);
}

void THtmlNode::SetInnerHTML(const QString& s)
{
    DeleteAllChildren();
    THtmlNode* Temp = AsHtml(AppendChildOfClass(GetElementClass(QStringLiteral("div"))));
    if (!Temp)
        return;
    // Rows of a table stay rows: they are parsed into a section.
    const bool IsTable = TagId() == tgTable;
    THtmlParser HP(IsTable ? QStringLiteral("<tbody>") + s + QStringLiteral("</tbody>")
                           : QStringLiteral("<div>") + s + QStringLiteral("</div>"),
                   false);
    HP.Root = Temp;
    HP.GlobalRoot = AsHtml(Root());
    if (HP.NextItem())
        Temp->InternalParse(&HP);
    FlushClosedOutOfTables(HP);
    Temp->MoveChildrentoParent(true);
    DeleteChild(Temp);
}

void THtmlNode::SetOuterHTML(const QString& s)
{
    DeleteAllChildren();
    ReplaceAttributes(nullptr);
    THtmlParser HP(s, false);
    HP.Root = this;
    HP.GlobalRoot = AsHtml(Root());
    bool Ok = HP.NextItem();
    while (Ok && HP.TagType == htCustom) {
        Ok = HP.NextItem();
        while (Ok && HP.TagType == htString && IsBlankStr(HP.Value))
            Ok = HP.NextItem();
    }
    SetTag(QString());
    if (Ok)
        InternalParse(&HP);
    FlushClosedOutOfTables(HP);
}

THtmlNode* THtmlNode::AddHTML(const QString& HTML)
{
    THtmlNode* Temp = AsHtml(AppendChildOfClass(GetElementClass(QStringLiteral("div"))));
    if (!Temp)
        return nullptr;
    Temp->Parse(HTML, false);
    THtmlNode* First = Temp->Count() > 0 ? Temp->GetNode(0) : nullptr;
    Temp->MoveChildrentoParent(true);
    DeleteChild(Temp);
    return First;
}

void THtmlNode::ReencodeTexts(THtmlEncoding NewEncoding, int CodePage)
{
    HtNodeIdChanged();
    const THtRedecoder Redecoder(NewEncoding, CodePage);
    if (!Redecoder.Active())
        return;
    struct TNoFrame
    {};
    HtWalkSubtree<TNoFrame>(
        this,
        [&Redecoder](THtNode* Node, TNoFrame*, TNoFrame&) {
            const QString Content = Redecoder.Apply(Node->Content());
            if (!Content.isSharedWith(Node->Content()))
                Node->SetContent(Content);
            if (THtAttributes* Attributes = Node->Attributes())
                for (int i = 0; i < Attributes->Count(); ++i)
                    Attributes->GetItem(i)->Value = Redecoder.Apply(Attributes->GetItem(i)->Value);
            return true;
        },
        [](THtNode*, TNoFrame&) {});
}

int THtOpenTags::Slot(THtTagId Tag)
{
    return Tag == tgOther ? -1 : int(Tag);
}

int THtOpenTags::Open(THtTagId Tag)
{
    const int S = Slot(Tag);
    if (S >= 0)
        ++FCount[std::size_t(S)];
    return S;
}

void THtOpenTags::Close(int S)
{
    if (S >= 0)
        --FCount[std::size_t(S)];
}

bool THtOpenTags::MayBeOpen(THtTagId Tag) const
{
    const int S = Slot(Tag);
    return S < 0 || FCount[std::size_t(S)] > 0;
}
