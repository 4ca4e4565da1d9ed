/*
 * Converts a FictionBook XML stream either to HTML with a style sheet or, in text-only mode, to
 * plain text in the same HTML buffer. The full path decodes the stream, builds a node tree,
 * gathers the styles and then walks cover and bodies through ConvertNode, which looks element
 * names up in a fixed table. Picture references met on the way are resolved through an id index
 * that is filled on first use and points into the tree, so it has to be emptied before the tree is
 * replaced. The text path reads parser events only and builds no tree.
 */
#include "pressbench/office/books/fb2_document.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/sax_xml_parser.h"

#include <QBuffer>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr QStringView BaseStyles = u".docbody {font-family:Garamond;font-size:12pt;max-width:210mm;padding:16px}"
                                   u".docbody img {display:block; margin:10px}div.title {font-size:18pt;}"
                                   u".coverpage img {display:block; margin:10px auto; max-width:210mm; height:auto}";

// An encoding declaration is looked for only this far into the file.
constexpr qsizetype DeclarationScan = 100;

struct TFB2Tag
{
    QStringView Name;
    QStringView Html;
    QStringView Extra;
};

// The book elements written as HTML, with their HTML name and extra
// attributes. Element names reach the page only through this table: any
// other element (script, style sheets of HTML, frames) is dropped as a tag
// and its content written in its place.
constexpr TFB2Tag TagMap[] = {
    {u"body", u"div", u"class=\"docbody part\""},
    {u"empty-line", u"br", u""},
    {u"emphasis", u"em", u""},
    {u"cite", u"blockquote", u"type=\"cite\""},
    {u"epigraph", u"blockquote", u""},
    {u"text-author", u"p", u"style=\"font-style:italic\""},
    {u"title", u"div", u"class=\"title\""},
    {u"coverpage", u"div", u"class=\"coverpage\""},
    {u"image", u"img", u""},
    {u"stanza", u"p", u""},
    {u"style", u"span", u""},
    {u"section", u"section", u""},
    {u"p", u"p", u""},
    {u"v", u"v", u""},
    {u"poem", u"poem", u""},
    {u"subtitle", u"subtitle", u""},
    {u"date", u"date", u""},
    {u"annotation", u"annotation", u""},
    {u"table", u"table", u""},
    {u"tr", u"tr", u""},
    {u"td", u"td", u""},
    {u"th", u"th", u""},
    {u"strong", u"strong", u""},
    {u"strikethrough", u"s", u""},
    {u"sub", u"sub", u""},
    {u"sup", u"sup", u""},
    {u"code", u"code", u""},
    {u"a", u"a", u""},
};

const TFB2Tag* FindTag(const QString& Name)
{
    for (const TFB2Tag& Row : TagMap)
        if (Row.Name == Name)
            return &Row;
    return nullptr;
}

using TEscaper = void (*)(const QString&, qsizetype, QString&);

// Text content goes through EscapeHTMLEntities, attribute values through
// EscapeHTMLText, which also escapes the quote.
QString Escaped(TEscaper Escape, const QString& Text)
{
    QString Result;
    Escape(Text, -1, Result);
    return Result;
}

// The declared content type of a binary element when it is a plain image
// type, else JPEG.
QString ImageMediaType(const THtXMLNode* Binary)
{
    const QString Type = Binary->GetAttribute(u"content-type").trimmed().toLower();
    if (!Type.startsWith(u"image/") || Type.size() == 6)
        return QStringLiteral("image/jpeg");
    // The type is written into the src attribute without escaping, so a quote or blank must not
    // get through: image/svg+xml is kept, while image/png;x=1 becomes JPEG because of the
    // semicolon.
    for (const QChar C : QStringView(Type).mid(6))
        if (!(C >= u'a' && C <= u'z') && !(C >= u'0' && C <= u'9') && C != u'.' && C != u'+' && C != u'-')
            return QStringLiteral("image/jpeg");
    return Type;
}

// The code page of the encoding declaration, UTF-8 without one.
int DeclaredCodePage(const QByteArray& Bytes)
{
    // Latin-1 turns each byte into one character, so the ASCII declaration can be searched before
    // the real encoding is known.
    const QString Head = QString::fromLatin1(Bytes.left(DeclarationScan));
    static const QString Key = QStringLiteral("encoding=\"");
    const qsizetype Start = Head.indexOf(Key);
    if (Start < 0)
        return 65001;
    const qsizetype ValueStart = Start + Key.size();
    const qsizetype End = Head.indexOf(u'"', ValueStart);
    const QString Charset = Head.mid(ValueStart, End < 0 ? -1 : End - ValueStart).toLower();
    const int CodePage = HtCharsetToCodepage(Charset);
    // A declared but unknown name falls back to the ANSI code page, unlike a missing declaration,
    // which means UTF-8.
    return CodePage != 0 ? CodePage : HtAnsiCodePage;
}

bool OneOf(const QString& Tag, std::initializer_list<QStringView> Names)
{
    return std::find(Names.begin(), Names.end(), Tag) != Names.end();
}

// Elements of mixed content: the blank between two inline children is a
// word space of the text, not indentation.
bool HoldsText(const QString& Tag)
{
    return OneOf(Tag, {u"p", u"v", u"subtitle", u"text-author", u"td", u"th", u"a", u"style", u"emphasis",
                       u"strikethrough", u"sub", u"sup", u"strong", u"code", u"date"});
}

class TFB2Node : public THtXMLNode
{
    HT_NODE_CLASS(TFB2Node)

public:
    // Answers with the same class for any tag, so the blank rule below holds at every depth of the
    // tree and not just at its root.
    THtNodeClass GetElementClass(const QString& /*Tag*/, THtNode* /*ARoot*/) override { return StaticClass(); }
    bool KeepsBlankText() const override { return THtXMLNode::KeepsBlankText() || HoldsText(Tag()); }
};

// Text styling inside a word: no blank in the plain text.
bool IsInlineMark(const QString& Tag)
{
    return OneOf(Tag, {u"emphasis", u"strikethrough", u"strong", u"sub", u"sup", u"code", u"style"});
}

}  // namespace

TFB2Document::TFB2Document() = default;

TFB2Document::~TFB2Document() = default;

void TFB2Document::Parse()
{
    if (TextOnly)
        ParseText();
    else
        ParseBook();
}

void TFB2Document::ParseBook()
{
    Styles = BaseStyles.toString();
    // The index holds plain pointers into the old tree, which is destroyed when Book is assigned
    // below. Clearing the flag makes the next lookup index the new tree.
    FIds.clear();
    FIdsIndexed = false;
    const auto* Buffer = qobject_cast<const QBuffer*>(InputStream);
    // A QBuffer hands over its whole content whatever its read position; any other device is read
    // from where it stands.
    const QByteArray Bytes = Buffer ? Buffer->data().left(qsizetype(Buffer->size())) : InputStream->readAll();
    QString Text = THtCodePage(DeclaredCodePage(Bytes)).Decode(Bytes);
    // A byte order mark survives decoding as U+FEFF and would stand in front of the XML
    // declaration.
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    Book = THtXMLNode::Create<TFB2Node>(Text);
    for (int i = 0; i < Book->Count(); ++i) {
        const THtXMLNode* Child = Book->Nodes(i);
        if (Child->Tag() == u"stylesheet")
            AddBookStyles(Child->Content());
    }
    // The cover sits inside the description, which is not converted as a whole, so it is fetched
    // by path and written ahead of the bodies.
    if (auto* Cover = Book->NodebyName(u"description/title-info/coverpage"))
        ConvertNode(Cover);
    for (int i = 0; i < Book->Count(); ++i) {
        THtXMLNode* Child = Book->Nodes(i);
        if (Child->Tag() == u"body")
            ConvertNode(Child);
    }
}

void TFB2Document::AddBookStyles(const QString& CSS)
{
    // The styles end up inside a style element: a "<" written as a CSS
    // escape cannot close it.
    QString Safe = CSS;
    // The blank after the escape ends it in CSS. Without it a following hex digit would be read as
    // part of the code, as in 3cb instead of 3c and then b.
    Styles += Safe.replace(u'<', QStringLiteral("\\3c "));
}

void TFB2Document::ParseText()
{
    THtSAXXMLParser Parser(InputStream, heUTF8);
    while (Parser.Next()) {
        const QString& Tag = Parser.Tag();
        switch (Parser.EventType()) {
        // Text goes in unescaped, because GetText returns this buffer as it is.
        case seText: HTML.Add(Parser.Text()); break;
        case seTagStart:
            if (Tag == u"binary")
                return;  // only pictures follow
            if (Tag == u"stylesheet")
                Parser.SkipLevel();
            else if (!IsInlineMark(Tag))
                HTML.AddChar(u' ');
            break;
        case seTagEnd:
            // Block ends break the line, other tags leave a blank so that neighbouring words do
            // not join, and inline marks leave nothing: a word whose first letter is in emphasis
            // stays one word.
            if (Tag == u"p" || Tag == u"section")
                HTML.Add(QStringView(u"\r\n"));
            else if (!IsInlineMark(Tag))
                HTML.AddChar(u' ');
            break;
        }
    }
}

void TFB2Document::GetText(QString& Text, const THtTextCallback& OnText)
{
    if (TextOnly)
        Text = HTML.AsString();
    else
        TOODocument::GetText(Text, OnText);
}

THtXMLNode* TFB2Document::FindById(const QString& Id)
{
    if (!Book || Id.isEmpty())
        return nullptr;
    if (!FIdsIndexed) {
        // Set before the walk, so a book without ids is not walked again on each lookup.
        FIdsIndexed = true;
        HtWalkSubtree<bool>(
            Book.get(),
            [this](THtNode* Node, bool*, bool&) {
                // Nodes without a tag are text or comments; they carry no id and are not descended
                // into.
                if (Node->Tag().isEmpty())
                    return false;
                const QString NodeId = Node->GetAttribute(u"id");
                // The test keeps the first of duplicate ids, where insert alone would keep the
                // last.
                if (!NodeId.isEmpty() && !FIds.contains(NodeId))
                    FIds.insert(NodeId, static_cast<THtXMLNode*>(Node));
                return true;
            },
            [](THtNode*, bool&) {});
    }
    return FIds.value(Id);
}

void TFB2Document::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    const THtXMLNode* Binary = FindById(Name);
    Bytes = Binary ? Base64DecodeToBytes(Binary->Content()) : QByteArray();
}

QString TFB2Document::ImageSource(const THtXMLNode* Image)
{
    if (!GetImagesEnabled())
        return {};
    // The first character is the number sign of a local reference: "#pic1" becomes "pic1".
    // Attribute names are compared with their prefix, so two spellings are tried.
    QString Ref = Image->GetAttribute(u"xlink:href").mid(1);
    if (Ref.isEmpty())
        Ref = Image->GetAttribute(u"l:href").mid(1);
    if (!EmbedImages)
        return QStringLiteral("src=\"") + Escaped(EscapeHTMLText, ImagePath + Ref) + u'"';
    const THtXMLNode* Binary = FindById(Ref);
    // An unknown id yields no attribute; ConvertNode still writes the img tag.
    if (!Binary)
        return {};
    return QStringLiteral("src=\"data:") + ImageMediaType(Binary) + QStringLiteral(";base64,")
           + Escaped(EscapeHTMLText, Binary->Content()) + u'"';
}

void TFB2Document::ConvertNode(THtXMLNode* Node)
{
    // The end tag to write when the element is left; empty for none. An
    // explicit stack keeps deeply nested books off the call stack.
    HtWalkSubtree<QString>(
        Node,
        [this](THtNode* N, QString*, QString& EndTag) {
            auto* X = static_cast<THtXMLNode*>(N);
            const QString& Tag = X->Tag();
            if (Tag.isEmpty()) {
                if (X->TagType != htComment && X->TagType != htDirective)
                    HTML.Add(Escaped(EscapeHTMLEntities, X->Content()));
                return false;
            }
            if (Tag == u"stylesheet") {
                AddBookStyles(X->Content());
                return false;
            }
            const TFB2Tag* Row = FindTag(Tag);
            // EndTag stays empty here, so leaving the element writes nothing, while its children
            // are still visited.
            if (!Row) {
                HTML.Add(Escaped(EscapeHTMLEntities, X->Content()));
                return true;
            }
            const QString Name = Row->Html.toString();
            const QString Extra = Row->Name == u"image" ? ImageSource(X) : Row->Extra.toString();
            HTML.AddChar(u'<').Add(Name);
            if (!Extra.isEmpty())
                HTML.AddChar(u' ').Add(Extra);
            // An element with neither children nor text closes itself, and EndTag stays empty so
            // that no second close is written: empty-line becomes a self-closed br.
            if (X->Count() == 0 && X->Content().isEmpty()) {
                HTML.Add(QStringView(u"/>"));
                return false;
            }
            HTML.AddChar(u'>').Add(Escaped(EscapeHTMLEntities, X->Content()));
            EndTag = Name;
            return true;
        },
        [this](THtNode*, QString& EndTag) {
            if (!EndTag.isEmpty())
                HTML.Add(QStringView(u"</")).Add(EndTag).AddChar(u'>');
        });
}
