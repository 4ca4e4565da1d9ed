/*
 * Writes a node tree as compact HTML, as indented HTML or as plain text in three variants. Each
 * writer walks the subtree with a start callback, which writes a node's opening part and answers
 * whether to descend, and an end callback, which closes what the start left open. Most callbacks
 * send a THtmlNode through its own member hooks and other nodes to the free functions here; the
 * hooks for HTML call those same functions. The indented writer also passes AfterBlock from node
 * to node: it is True where a line break may be put in or blank text left out.
 */
#include "pressbench/dom/html_serialise.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace {

constexpr int HtmlBuilderDelta = 65500;
// Indentation stops growing here (far beyond the parser's nesting limit):
// deeper levels would make the output grow with the square of the depth.
constexpr int MaxIndentLevel = 256;
// An element whose start tag and single text stay below this length is
// written on one line.
constexpr qsizetype ShortElementLength = 64;

// Finds a tag name by looking only at the names of the same length. The comparison is
// case-sensitive. The set stores views, so the names given to it must outlive it, as string
// literals do.
class TTagSet
{
public:
    // Names must be shorter than MaxLength, since the length is used directly as the index; the
    // longest one in use, "foreignobject", has 13 characters.
    TTagSet(std::initializer_list<QStringView> Tags)
    {
        for (const QStringView Tag : Tags)
            FByLength[std::size_t(Tag.size())].push_back(Tag);
    }
    bool Contains(QStringView Tag) const
    {
        // Keeps the index below within the array for long names from a document.
        if (Tag.size() >= MaxLength)
            return false;
        const std::vector<QStringView>& Candidates = FByLength[std::size_t(Tag.size())];
        return std::find(Candidates.begin(), Candidates.end(), Tag) != Candidates.end();
    }

private:
    static constexpr qsizetype MaxLength = 16;
    std::array<std::vector<QStringView>, MaxLength> FByLength;
};

// The line tags of InnerText plus "body". A line element that comes first in one of these starts
// no line of its own, so that nested blocks do not pile up breaks.
const TTagSet& InnerTextLineParents()
{
    static const TTagSet Set{u"p",  u"pre", u"blockquote", u"li", u"tr", u"div",
                             u"h1", u"h2",  u"h3",         u"h4", u"h5", u"body"};
    return Set;
}

// Control characters count as blank, but the no-break space U+00A0 does not and so survives all
// trimming here.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView TrimmedLeft(QStringView S)
{
    qsizetype i = 0;
    while (i < S.size() && IsBlank(S[i]))
        ++i;
    return S.mid(i);
}

// The length without blanks at both ends, 2 for "  ab " and 0 for an all-blank text; nothing is
// copied.
qsizetype TrimmedLength(QStringView S)
{
    S = TrimmedLeft(S);
    qsizetype End = S.size();
    while (End > 0 && IsBlank(S[End - 1]))
        --End;
    return End;
}

bool IsRawTag(QStringView Tag)
{
    return Tag == u"script" || Tag == u"style";
}

bool IsCellTag(QStringView Tag)
{
    return Tag == u"td" || Tag == u"th";
}

// A node can be a comment by its kind or by the tag "!"; both forms have to be tested.
bool IsComment(const THtNode* Node)
{
    return Node->TagType == htComment || Node->Tag() == u"!";
}

bool IsDirective(const THtNode* Node)
{
    return Node->TagType == htDirective || Node->Tag() == u"?";
}

// Script, style, comment, processing-instruction and CDATA nodes: no text of
// their own for the text extractions.
bool IsOpaque(const THtNode* Node)
{
    switch (Node->TagType) {
    case htScript:
    case htStyle:
    case htComment:
    case htDirective:
    case htCData: return true;
    default: return IsRawTag(Node->Tag()) || Node->Tag() == u"!" || Node->Tag() == u"?";
    }
}

bool IsBlankText(const THtNode* Node)
{
    return Node->IsText() && IsBlankStr(Node->Content());
}

// --- small writers

void AddLineBreak(TFastString& FS)
{
    FS.Add2Char(u'\r', u'\n');
}

bool EndsWithLineBreak(const TFastString& FS)
{
    return FS.LastChar() == u'\n';
}

void EnsureLineBreak(TFastString& FS)
{
    // Empty output gets no break, so a document does not begin with an empty line.
    if (FS.TotalLength() > 0 && !EndsWithLineBreak(FS))
        AddLineBreak(FS);
}

void Indent(TFastString& FS, const THtFormatFrame& Frame)
{
    // A negative level gives no indentation. With 2 spaces per level, level 300 is written like
    // level 256, with 512 spaces.
    FS.AddSpaces(qsizetype(std::clamp(Frame.Level, 0, MaxIndentLevel)) * Frame.Spaces);
}

void NewLine(TFastString& FS, const THtFormatFrame& Frame)
{
    AddLineBreak(FS);
    Indent(FS, Frame);
}

void AddEscaped(TFastString& FS, const QString& Text)
{
    if (Text.isEmpty())
        return;
    QString Escaped;
    EscapeHTMLEntities(Text, -1, Escaped);
    FS.Add(Escaped);
}

void AddEndTag(TFastString& FS, const QString& Tag)
{
    FS.Add2Char(u'<', u'/').Add(HtOutputTagName(Tag)).AddChar(u'>');
}

// A tagged node without attributes and children.
void AddEmptyElement(TFastString& FS, const QString& Tag)
{
    FS.AddChar(u'<').Add(HtOutputTagName(Tag));
    if (HtIsOutputVoidTag(Tag)) {
        FS.Add2Char(u'/', u'>');
    } else {
        FS.AddChar(u'>');
        AddEndTag(FS, Tag);
    }
}

// A comment, processing instruction or CDATA section, or the escaped text of
// any other node.
void AddMarkup(TFastString& FS, const THtNode* Node)
{
    if (IsComment(Node))
        FS.Add(u"<!--").Add(Node->Content()).Add(u"-->");
    else if (IsDirective(Node))
        FS.Add2Char(u'<', u'?').Add(Node->Content()).Add2Char(u'?', u'>');
    else if (Node->TagType == htCData)
        FS.Add(u"<![CDATA[").Add(Node->Content()).Add(u"]]>");
    else
        AddEscaped(FS, Node->Content());
}

// The attributes of a start tag; a content-type "meta" is rewritten with the
// builder's charset and loses its other attributes.
void AddStartAttributes(TFastString& FS, const THtNode* Node)
{
    // In the "meta" case below, a Charset of "utf-8" gives content="text/html; charset=utf-8",
    // whatever the node's own content says.
    const THtAttributes* Attributes = Node->Attributes();
    if (!Attributes)
        return;
    if (Node->Tag() == u"meta"
        && Attributes->GetAttribute(u"http-equiv").compare(u"content-type", Qt::CaseInsensitive) == 0) {
        FS.Add(u" http-equiv=\"Content-Type\" content=\"text/html;");
        if (!FS.Charset.isEmpty())
            FS.Add(u" charset=").Add(FS.Charset);
        FS.AddChar(u'"');
        return;
    }
    Attributes->FastAsString(FS);
}

// "<tag attributes>" + the body unescaped + "</tag>".
void AddRawStartTag(TFastString& FS, const THtNode* Node)
{
    // Only the start tag is written here; the callers add the body and the end tag. AsString puts
    // no blank in front and writes bare names with a value, so "defer" on a script comes out as
    // defer="defer".
    FS.AddChar(u'<').Add(HtOutputTagName(Node->Tag()));
    if (Node->Attributes() && Node->Attributes()->Count() > 0)
        FS.AddChar(u' ').Add(Node->Attributes()->AsString());
    FS.AddChar(u'>');
}

// --- compact HTML

bool HtmlStart(const THtNode* Node, TFastString& FS)
{
    // Answers True when the children and then HtmlEnd still have to follow, and False when the
    // node is already written completely.
    const QString& Tag = Node->Tag();
    if (Tag.isEmpty()) {
        AddMarkup(FS, Node);
        // A root without tag writes only its children.
        return !Node->Parent() && Node->Count() > 0;
    }
    if (IsRawTag(Tag)) {
        AddRawStartTag(FS, Node);
        // The body is not escaped: a "<" in a script must stay as it is, because HTML does not
        // decode entities there.
        FS.Add(Node->Content());
        AddEndTag(FS, Tag);
        return false;
    }
    const bool HasChildren = Node->Count() > 0;
    // Comments and processing instructions that are marked by their tag alone are caught here,
    // before "!" or "?" could be written as an element name.
    if (!Node->Attributes() && !HasChildren) {
        if (IsComment(Node) || IsDirective(Node))
            AddMarkup(FS, Node);
        else
            AddEmptyElement(FS, Tag);
        return false;
    }
    FS.AddChar(u'<').Add(HtOutputTagName(Tag));
    AddStartAttributes(FS, Node);
    if (HasChildren) {
        FS.AddChar(u'>');
        return true;
    }
    // Reached without children only; a void tag that does have children was opened above and gets
    // an end tag like any other.
    if (HtIsOutputVoidTag(Tag)) {
        FS.Add2Char(u'/', u'>');
    } else {
        FS.AddChar(u'>');
        AddEndTag(FS, Tag);
    }
    return false;
}

void HtmlEnd(const THtNode* Node, TFastString& FS)
{
    // A root without tag wrote no start tag either.
    if (!Node->Tag().isEmpty())
        AddEndTag(FS, Node->Tag());
}

void WriteHtmlSubtree(THtNode* Top, TFastString& FS)
{
    HtWalkSubtree<bool>(
        Top,
        [&](THtNode* Node, bool*, bool& Open) {
            // The same choice between hook and free function is made in the end callback, so that
            // start and end tag come from the same side.
            THtmlNode* Html = Node->AsHtmlNode();
            Open = Html ? Html->WriteHTMLStart(FS) : HtmlStart(Node, FS);
            return Open;
        },
        [&](THtNode* Node, bool& Open) {
            // The start call has already written this node to its end; a second end tag would
            // follow without this test.
            if (!Open)
                return;
            if (THtmlNode* Html = Node->AsHtmlNode())
                Html->WriteHTMLEnd(FS);
            else
                HtmlEnd(Node, FS);
        });
}

// --- indented HTML

// Comments, processing instructions, CDATA and text.
void FormattedMarkup(const THtNode* Node, TFastString& FS, const THtFormatFrame& Frame, bool& AfterBlock)
{
    if (IsComment(Node)) {
        // After a line break that is already there, the comment starts at once and without
        // indentation. Inside running text it gets no breaks, since these would add a visible
        // blank.
        if (AfterBlock && !EndsWithLineBreak(FS))
            NewLine(FS, Frame);
        AddMarkup(FS, Node);
        if (AfterBlock)
            AddLineBreak(FS);
    } else if (IsDirective(Node)) {
        // Trailing spaces go first: on a line that holds only indentation the break before it then
        // becomes visible to EnsureLineBreak, and no empty line arises.
        FS.TrimTrailingSpaces();
        EnsureLineBreak(FS);
        AddMarkup(FS, Node);
        AddLineBreak(FS);
        AfterBlock = true;
    } else if (Node->TagType == htCData) {
        AddMarkup(FS, Node);
    } else {
        const QString& Text = Node->Content();
        // Blank text after a block is mostly the indentation of the source and would add to the
        // new one. Between inline elements it is kept, as the space in "<b>a</b> <i>b</i>".
        if (AfterBlock && IsBlankStr(Text))
            return;
        // At a block boundary the leading blanks carry no meaning and give way to the indentation;
        // elsewhere the text is written unchanged.
        if (AfterBlock) {
            EnsureLineBreak(FS);
            Indent(FS, Frame);
            AddEscaped(FS, TrimmedLeft(Text).toString());
        } else {
            AddEscaped(FS, Text);
        }
        AfterBlock = false;
    }
}

// Writes a node's opening part and fills in Frame.Block and Frame.Short. On True the children
// follow and FormattedEnd must get the same Frame; on False the node is finished and AfterBlock
// already describes the place behind it.
bool FormattedStart(const THtNode* Node, TFastString& FS, THtFormatFrame& Frame, bool& AfterBlock)
{
    const QString& Tag = Node->Tag();
    const bool HasParent = Node->Parent() != nullptr;
    const bool HasChildren = Node->Count() > 0;
    if (Tag.isEmpty()) {
        FormattedMarkup(Node, FS, Frame, AfterBlock);
        // A root without tag goes on with its children only.
        if (HasParent || !HasChildren)
            return false;
    } else if (IsRawTag(Tag)) {
        EnsureLineBreak(FS);
        Indent(FS, Frame);
        AddRawStartTag(FS, Node);
        AddLineBreak(FS);
        // Only leading blanks are cut, and a break at the end of the body serves as the one before
        // the end tag. An empty body leaves the two tags on adjacent lines.
        FS.Add(TrimmedLeft(Node->Content()));
        EnsureLineBreak(FS);
        Indent(FS, Frame);
        AddEndTag(FS, Tag);
        AfterBlock = true;
        return false;
    } else if (!Node->Attributes() && !HasChildren) {
        if (IsComment(Node) || IsDirective(Node)) {
            FormattedMarkup(Node, FS, Frame, AfterBlock);
        } else {
            // An empty element without attributes leaves AfterBlock as it was, even for a block
            // tag, because Frame.Block is not set on this path.
            if (AfterBlock)
                NewLine(FS, Frame);
            AddEmptyElement(FS, Tag);
        }
        return false;
    }

    Frame.Block = HtIsFormattedBlockTag(Tag);
    // The root's own tag and attributes are not written.
    const bool WritesTag = HasParent && !Tag.isEmpty();
    qsizetype TagStart = FS.TotalLength();
    if (WritesTag) {
        // A block starts on a new line anywhere; an inline element does so only after a block
        // boundary.
        if (AfterBlock || Frame.Block)
            NewLine(FS, Frame);
        // Measured again behind the break, so that the indentation does not count towards the
        // short-element length.
        TagStart = FS.TotalLength();
        FS.AddChar(u'<').Add(HtOutputTagName(Tag));
        AddStartAttributes(FS, Node);
    }
    // The first child of a block may start on a new line, while the content of an inline element
    // stays joined to its tag. For a childless element this is also the state left behind, as
    // FormattedEnd does not act on it.
    AfterBlock = Frame.Block;
    if (!HasChildren) {
        if (WritesTag) {
            if (HtIsOutputVoidTag(Tag)) {
                FS.Add2Char(u'/', u'>');
            } else {
                FS.AddChar(u'>');
                AddEndTag(FS, Tag);
            }
        }
        return false;
    }
    if (WritesTag)
        FS.AddChar(u'>');
    const THtNode* Only = Node->Count() == 1 ? Node->GetNode(0) : nullptr;
    // For "<p>Hello</p>" the sum is 3 + 5 = 8, which is short. After a start tag of 3 characters a
    // text of 60 still fits, and one of 61 reaches the limit and gets its own line. The text is
    // counted before escaping.
    Frame.Short =
        Only && Only->IsText() && (FS.TotalLength() - TagStart) + TrimmedLength(Only->Content()) < ShortElementLength;
    // Makes the text follow the start tag directly: FormattedMarkup would otherwise break the line
    // before it.
    if (Frame.Short)
        AfterBlock = false;
    return true;
}

void FormattedEnd(const THtNode* Node, TFastString& FS, const THtFormatFrame& Frame, bool& AfterBlock)
{
    // The same condition as WritesTag in FormattedStart; the two must stay alike, or tags would
    // come out unpaired.
    if (Node->Parent() && !Node->Tag().isEmpty()) {
        if (Frame.Block) {
            // Removes the breaks that the last child left, so the end tag stands exactly one line
            // below the content. For a short element it follows the text directly: "<p> Hello
            // </p>" becomes "<p> Hello</p>".
            FS.TrimTrailingBlanks();
            if (!Frame.Short)
                NewLine(FS, Frame);
        }
        AddEndTag(FS, Node->Tag());
    }
    AfterBlock = Frame.Block;
}

// --- InnerText

struct TTextLevel
{
    // Where the node's text begins in the result; on leaving the node, everything from here on is
    // its text and can be trimmed.
    qsizetype Start = 0;
    bool First = false;  // only blank text nodes before it in its parent
    bool Tab = false;    // a cell that is not its parent's last tagged child
    // Of the node as a parent, for its children:
    bool SeenOther = false;
    // LastTagged has been looked up. It is done at the first child and kept, so that a row with
    // many cells is not searched once per cell.
    bool LastKnown = false;
    const THtNode* LastTagged = nullptr;
};

bool ComesFirst(const THtNode* Node)
{
    // Needed for the top node of a walk only, whose earlier siblings the walk does not visit;
    // below it SeenOther gives the same answer without a search. A node without parent answers
    // False.
    const THtNode* Parent = Node->Parent();
    for (int i = 0, n = Parent ? Parent->Count() : 0; i < n; ++i) {
        const THtNode* Sibling = Parent->GetNode(i);
        if (Sibling == Node)
            return true;
        if (!IsBlankText(Sibling))
            return false;
    }
    return false;
}

// Adds a node's own text and answers whether its children are read too. Links and images lose only
// their own content, not that of their children; "noscript" is the reverse, giving its own content
// but not its children.
bool InnerTextOwn(const THtNode* Node, QString& Text)
{
    const QString& Tag = Node->Tag();
    const bool Opaque = IsOpaque(Node);
    if (Tag == u"br")
        Text += u"\r\n";
    else if (!Opaque && Tag != u"a" && Tag != u"img")
        Text += Node->Content();
    return !Opaque && Tag != u"noscript";
}

// Text from Start on: leading blanks removed.
void TrimLeadingFrom(QString& Text, qsizetype Start)
{
    qsizetype Begin = Start;
    while (Begin < Text.size() && IsBlank(Text[Begin]))
        ++Begin;
    Text.remove(Start, Begin - Start);
}

// Text from Start on: a line break and the text without surrounding blanks.
void BreakLineFrom(QString& Text, qsizetype Start)
{
    // Turns "  ab " into a line break followed by "ab". Text made up of blanks alone shrinks to
    // the bare line break.
    qsizetype End = Text.size();
    while (End > Start && IsBlank(Text[End - 1]))
        --End;
    // The end is cut before the front is changed, while End is still a valid index.
    Text.truncate(End);
    qsizetype Begin = Start;
    while (Begin < End && IsBlank(Text[Begin]))
        ++Begin;
    // Nested blocks already start with the line break: nothing to move.
    if (Begin - Start == 2 && Text[Start] == u'\r' && Text[Start + 1] == u'\n')
        return;
    Text.replace(Start, Begin - Start, QStringLiteral("\r\n"));
}

void FinishInnerText(const THtNode* Node, QString& Text, const TTextLevel& Level)
{
    // An element without text starts no line. In a top "div" with the paragraphs "a" and "b", the
    // first is only trimmed, the second gets a break, and the "div" puts one in front: break, "a",
    // break, "b".
    if (Text.size() > Level.Start && HtIsInnerTextLineTag(Node->Tag())) {
        const THtNode* Parent = Node->Parent();
        if (Parent && InnerTextLineParents().Contains(Parent->Tag()) && Level.First)
            TrimLeadingFrom(Text, Level.Start);
        else
            BreakLineFrom(Text, Level.Start);
    }
    // An empty cell gets its tab too, so columns keep their place: the cells "a", "" and "c" give
    // "a", two tabs and "c".
    if (Level.Tab)
        Text += u'\t';
}

}  // namespace

// --- tag sets

bool HtIsOutputVoidTag(QStringView Tag)
{
    // These end in "/>" when they have no children; the callers test for children first.
    static const TTagSet Set{u"br", u"img", u"link", u"col", u"hr", u"frame", u"input", u"meta", u"wbr"};
    return Set.Contains(Tag);
}

bool HtIsFormattedBlockTag(QStringView Tag)
{
    // Tags that get lines of their own in indented output. "br" and "img" are not among them,
    // since a break next to them could change the spacing of the running text.
    static const TTagSet Set{u"html",     u"address",  u"blockquote", u"head",     u"body",
                             u"xbody",    u"dd",       u"div",        u"dl",       u"dt",
                             u"fieldset", u"form",     u"meta",       u"link",     u"title",
                             u"frame",    u"frameset", u"h1",         u"h2",       u"h3",
                             u"h4",       u"h5",       u"h6",         u"noframes", u"ol",
                             u"p",        u"ul",       u"center",     u"dir",      u"hr",
                             u"menu",     u"pre",      u"datapacket", u"li",       u"table",
                             u"tr",       u"td",       u"th",         u"thead",    u"tbody",
                             u"tfoot",    u"col",      u"colgroup",   u"caption",  u"foreignobject",
                             u"xhtml"};
    return Set.Contains(Tag);
}

bool HtIsInnerTextLineTag(QStringView Tag)
{
    // Cells are left out because GetInnerText separates them by tabs; FastInnerText knows no tabs
    // and ends them with a line break through the larger set below.
    static const TTagSet Set{u"p", u"pre", u"blockquote", u"li", u"tr", u"div", u"h1", u"h2", u"h3", u"h4", u"h5"};
    return Set.Contains(Tag);
}

bool HtIsFastTextLineTag(QStringView Tag)
{
    static const TTagSet Set{u"p",  u"pre", u"blockquote", u"li", u"tr", u"div", u"h1",
                             u"h2", u"h3",  u"h4",         u"h5", u"td", u"th",  u"text"};
    return Set.Contains(Tag);
}

QStringView HtOutputTagName(const QString& Tag)
{
    // The result may be a view into Tag and must not be kept longer than Tag lives.
    if (Tag == u"xbody")
        return u"body";
    return Tag;
}

// --- attribute lists

QString THtAttributes::AsString() const
{
    QString Result;
    QString Escaped;
    for (const THtAttribute& A : FList) {
        // The blank stands between attributes only, so callers that put the list behind a tag name
        // add the first one themselves.
        if (!Result.isEmpty())
            Result += u' ';
        EscapeHTMLText(A.Value, -1, Escaped);
        Result += A.Name + QStringLiteral("=\"") + Escaped + u'"';
    }
    return Result;
}

void THtAttributes::FastAsString(TFastString& FS) const
{
    QString Escaped;
    for (const THtAttribute& A : FList) {
        FS.AddChar(u' ').Add(A.Name);
        // Case-sensitive lists are written by XML rules, where an attribute must have a value.
        // XMLEscapeExtra answering 0 means nothing to escape, and the value is then added
        // directly.
        if (CaseSensitive) {
            const qsizetype Extra = XMLEscapeExtra(A.Value);
            FS.Add2Char(u'=', u'"');
            if (Extra != 0) {
                EscapeXMLText(A.Value, Extra, Escaped);
                FS.Add(Escaped);
            } else {
                FS.Add(A.Value);
            }
            FS.AddChar(u'"');
        } else if (A.Name != A.Value) {
            EscapeHTMLText(A.Value, -1, Escaped);
            FS.Add2Char(u'=', u'"').Add(Escaped).AddChar(u'"');
        }
    }
}

void THtAttributes::FastAsUTF8String(TFastRawString& FS) const
{
    QString Escaped;
    for (const THtAttribute& A : FList) {
        if (CaseSensitive) {
            const qsizetype Extra = XMLEscapeExtra(A.Value);
            if (Extra != 0)
                EscapeXMLText(A.Value, Extra, Escaped);
            else
                Escaped = A.Value;
        } else {
            // Unlike in FastAsString, a value equal to its name is written out here as well.
            EscapeHTMLText(A.Value, -1, Escaped);
        }
        FS.AddChar(' ').AddUTF8(A.Name).Add2Char('=', '"').AddUTF8(Escaped).AddChar('"');
    }
}

// --- THtmlNode writers

bool THtmlNode::WriteHTMLStart(TFastString& FS)
{
    return HtmlStart(this, FS);
}

void THtmlNode::WriteHTMLEnd(TFastString& FS)
{
    HtmlEnd(this, FS);
}

void THtmlNode::FastInnerHTML(TFastString& FS)
{
    // Despite the name the node's own tags are written too. GetOuterHTML relies on this, and
    // GetInnerHTML therefore calls it on the children.
    WriteHtmlSubtree(this, FS);
}

QString THtmlNode::GetInnerHTML()
{
    TFastString FS(HtmlBuilderDelta);
    for (int i = 0; i < Count(); ++i) {
        THtNode* Child = THtNode::GetNode(i);
        if (THtmlNode* Html = Child->AsHtmlNode())
            Html->FastInnerHTML(FS);
        else
            WriteHtmlSubtree(Child, FS);
    }
    return FS.AsString();
}

QString THtmlNode::GetOuterHTML()
{
    TFastString FS(HtmlBuilderDelta);
    FastInnerHTML(FS);
    return FS.AsString();
}

bool THtmlNode::WriteFormattedStart(TFastString& FS, THtFormatFrame& Frame, bool& AfterBlock)
{
    return FormattedStart(this, FS, Frame, AfterBlock);
}

void THtmlNode::WriteFormattedEnd(TFastString& FS, const THtFormatFrame& Frame, bool& AfterBlock)
{
    FormattedEnd(this, FS, Frame, AfterBlock);
}

void THtmlNode::FastFormattedHTML(TFastString& FS, int Level, int Spaces, bool& AfterBlock)
{
    // The top node stands at Level and its descendants one deeper per generation. With Level -1
    // both the top node and its children start in the first column, as Indent treats negative
    // levels as 0. AfterBlock belongs to the caller and carries on from one call to the next.
    struct TFormatLevel
    {
        THtFormatFrame Frame;
        bool Open = false;
    };
    HtWalkSubtree<TFormatLevel>(
        this,
        [&](THtNode* Node, TFormatLevel* Parent, TFormatLevel& Current) {
            Current.Frame.Level = Parent ? Parent->Frame.Level + 1 : Level;
            Current.Frame.Spaces = Spaces;
            THtmlNode* Html = Node->AsHtmlNode();
            Current.Open = Html ? Html->WriteFormattedStart(FS, Current.Frame, AfterBlock)
                                : FormattedStart(Node, FS, Current.Frame, AfterBlock);
            return Current.Open;
        },
        [&](THtNode* Node, TFormatLevel& Current) {
            // A node that was finished in its start call has set AfterBlock itself; FormattedEnd
            // would overwrite it.
            if (!Current.Open)
                return;
            if (THtmlNode* Html = Node->AsHtmlNode())
                Html->WriteFormattedEnd(FS, Current.Frame, AfterBlock);
            else
                FormattedEnd(Node, FS, Current.Frame, AfterBlock);
        });
}

// --- text extraction

bool THtmlNode::InnerTextOwnPart(QString& Text)
{
    return InnerTextOwn(this, Text);
}

QString THtmlNode::GetInnerText()
{
    QString Text;
    HtWalkSubtree<TTextLevel>(
        this,
        [&](THtNode* Node, TTextLevel* Parent, TTextLevel& Level) {
            // Taken before the node adds its own text, so that this text is trimmed along with
            // that of the children.
            Level.Start = Text.size();
            const bool Cell = IsCellTag(Node->Tag());
            if (Parent) {
                // First has to be read before this node is entered in SeenOther, or no node but
                // blank text could come first. Blank text leaves SeenOther alone.
                Level.First = !Parent->SeenOther;
                if (!IsBlankText(Node))
                    Parent->SeenOther = true;
                if (!Parent->LastKnown) {
                    Parent->LastTagged = Node->Parent()->LastChildTag();
                    Parent->LastKnown = true;
                }
                Level.Tab = Cell && Node != Parent->LastTagged;
            } else if (const THtNode* Up = Node->Parent()) {
                // The top node has no level of its parent to ask, so both answers come from the
                // tree itself. This lets the text of a single cell end in a tab when other cells
                // follow it.
                Level.First = ComesFirst(Node);
                Level.Tab = Cell && Node != Up->LastChildTag();
            }
            THtmlNode* Html = Node->AsHtmlNode();
            // Whatever the answer, FinishInnerText adds the line break or tab on the way out.
            return Html ? Html->InnerTextOwnPart(Text) : InnerTextOwn(Node, Text);
        },
        [&](THtNode* Node, TTextLevel& Level) { FinishInnerText(Node, Text, Level); });
    return Text;
}

void THtmlNode::FastInnerText(TFastString& FS)
{
    HtWalkSubtree<char>(
        this,
        [&](THtNode* Node, char*, char&) {
            const QString& Tag = Node->Tag();
            if (Tag == u"br") {
                AddLineBreak(FS);
            } else if (Tag == u"a") {
                // The link's address and title come before its text, each between blanks so that
                // they do not run into neighbouring words.
                for (const QStringView Name : {QStringView(u"href"), QStringView(u"title")}) {
                    int Index;
                    if (Node->Attributes() && Node->Attributes()->Find(Name, Index))
                        FS.AddChar(u' ').Add(Node->Attributes()->GetValue(Index)).AddChar(u' ');
                }
            } else if (Tag == u"text") {
                FS.AddChar(u' ');
            } else if (!IsOpaque(Node) && Tag != u"img") {
                FS.Add(Node->Content());
            }
            // Only the children of "head" are left out. Script, comment and similar nodes add no
            // content above, but the walk still goes below them.
            return Tag != u"head";
        },
        [&](THtNode* Node, char&) {
            if (HtIsFastTextLineTag(Node->Tag()))
                AddLineBreak(FS);
        });
}

bool THtmlNode::RawInnerTextOwnPart(TFastString& /*FS*/)
{
    // Adds no text and lets the walk go on to the children.
    return true;
}

QString THtmlNode::GetRawInnerText()
{
    TFastString FS;
    HtWalkSubtree<char>(
        this,
        [&](THtNode* Node, char*, char&) {
            // Leaves out the whole subtree, not just the node's own text.
            if (IsOpaque(Node) || Node->Tag() == u"noscript")
                return false;
            THtmlNode* Html = Node->AsHtmlNode();
            return Html ? Html->RawInnerTextOwnPart(FS) : true;
        },
        [](THtNode*, char&) {});
    return FS.AsString();
}

QString THtmlNode::HTMLtoText(const QString& HTML)
{
    // The tree is needed for this call only; the returned string does not depend on it.
    THtmlNode Node;
    Node.Parse(HTML, false);
    return Node.GetInnerText();
}
