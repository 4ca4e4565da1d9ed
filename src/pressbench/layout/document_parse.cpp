/*
 * Turns source text into a document tree with a settled root and body, and prepares its styles.
 * The loaders decode their input and pass it to Parse, which picks the quirks modes, reads the
 * leading declarations, builds the tree and then has NormaliseRoot fold a lone html element into
 * the document and find or make the body. Locale detection, imports, fonts and style calculation
 * follow in that order, since each uses what came before. Replacing the inner or outer HTML later
 * runs NormaliseRoot again.
 */
#include "pressbench/layout/document.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/css/css_extensions.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/local_files.h"
#include "pressbench/layout/quirks_mode.h"
#include "pressbench/layout/text_element.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <vector>

namespace {

// Top-level children that stay beside a body made by the document.
bool StaysBesideBody(const THtNode* N)
{
    return StrMatchesAny(N->Tag(), {u"head", u"style", u"script", u"meta", u"link"});
}

// Direct children that do not count as content beside a parsed body.
bool IgnoredBesideBody(const THtNode* N)
{
    return StrMatchesAny(N->Tag(), {u"", u"!", u"head", u"style", u"meta", u"report-objects", u"script"});
}

// A "class" value of characters from U+0020 up, TAB, LF, FF and CR only.
bool PlainClassValue(const QString& Value)
{
    for (const QChar C : Value)
        if (C.unicode() < 0x20 && C != u'\t' && C != u'\n' && C != u'\f' && C != u'\r')
            return false;
    // An empty value is refused as well.
    return !Value.isEmpty();
}

}  // namespace

void THtDocument::Parse(const QString& HTML, bool /*AIgnoreMetaEncoding*/)
{
    Parse(HTML, heDefault, 0);
}

void THtDocument::Parse(const QString& HTML, THtmlEncoding AEncoding, int ACodePage)
{
    // The test is for children, so a document whose earlier parse left none can be parsed again.
    if (Count() > 0)
        throw EHtmlParserException(QStringLiteral("THtDOcument.Parse should be called only once"));
    ResetStyle(false);
    // The root's font size is what unstyled text inherits.
    if (DefaultFontSize != 0 && Style())
        Style()->SetIntFontSize(DefaultFontSize);
    Selection.Clear();
    FNextIndex = 1;
    Index = 0;
    NeedRecalc = true;

    // A forced selector settles all three flags: qmQuirks sets them and qmDocType clears them.
    // With qmAuto the first two start set and are cleared when a doctype is found, while
    // LineBoxQuirks follows IsQuirksDocument alone and may differ from them.
    FQuirksMode = FQuirksModeSelector != qmDocType;
    NoDoctypeSeen = FQuirksModeSelector != qmDocType;
    LineBoxQuirks = FQuirksModeSelector == qmAuto ? IsQuirksDocument(HTML) : FQuirksModeSelector == qmQuirks;
    if (QString Doctype; FQuirksModeSelector == qmAuto && FindDoctype(HTML, Doctype)) {
        FQuirksMode = false;
        NoDoctypeSeen = false;
    }

    Painting = true;
    try {
        // This parser reads only the declarations at the start; the real parse below goes through
        // the same text from the beginning.
        THtmlParser Prologue(HTML, false);
        Prologue.Encoding = AEncoding;
        Prologue.Codepage = unsigned(ACodePage);
        // An XHTML doctype keeps the case of names.
        if (ReadDeclarations(Prologue))
            ParseKeepingCase(HTML);
        else
            TElement::Parse(HTML, false);
    } catch (...) {
        // Painting must not stay set after a failed parse, so both ways out clear it.
        Painting = false;
        throw;
    }
    Painting = false;
    Encoding = AEncoding;
    Codepage = ACodePage;

    // Has to come before DetectFontLocale, which reads the language from BodyElement.
    NormaliseRoot();
    DetectFontLocale();
    if (IsQuirksMode())
        if (const TCSSStyleSheet* Quirks = QuirksModeStyleSheet())
            Styles->Assign(*Quirks);
    // Imports are read before the font check, the extensions and CalcStyle, because all of these
    // work on Styles.
    ReadImports();
    if (Styles->CustomFonts && Styles->CustomFonts->Count() > 0)
        LoadWebFonts();
    TCSSExtension::AddExtensions(DocumentClasses, *Styles);

    if (StyleOnLoad)
        CalcStyle(Styles.get());
    if (SelfFlow)
        SelfFlow->Reset();
    else
        EnsureSelfFlow();
    if (ScriptAdapter)
        ScriptAdapter->Compile();
}

// While this is null, DetectFontLocale leaves FontLocale as it is.
THtFontLocaleDetector HtFontLocaleDetector = nullptr;

// Gathers the content of nodes in walk order, without scripts, styles, comments and the like, up
// to Limit UTF-16 units. The const_cast is there because the walk takes a mutable node; nothing is
// changed.
QString THtDocument::DocumentText(int Limit) const
{
    QString Text;
    HtWalkSubtree<char>(
        const_cast<THtDocument*>(this),
        [&](THtNode* N, char*, char&) {
            if (Text.size() >= Limit)
                return false;
            if (const THtmlNode* H = N->AsHtmlNode();
                H
                && (H->TagType == htScript || H->TagType == htStyle || H->TagType == htComment
                    || H->TagType == htDirective || H->TagType == htCData))
                return false;
            Text += N->Content();
            return true;
        },
        [](THtNode*, char&) {});
    // The last node can overshoot: with a Limit of 10, 8 units gathered and 5 more added, 13 are
    // cut back to 10.
    Text.truncate(Limit);
    return Text;
}

void THtDocument::DetectFontLocale()
{
    // A locale that is already set wins over detection.
    if (!FontLocale.isEmpty() || !HtFontLocaleDetector || !FCanvasClass)
        return;
    const THtFontClass Fonts = FCanvasClass->FontClass();
    if (!Fonts || !Fonts->LocaleSensitive())
        return;
    // The root's language goes before the body's.
    QString Lang = GetAttribute(QStringLiteral("lang"));
    if (Lang.isEmpty() && BodyElement)
        Lang = BodyElement->GetAttribute(QStringLiteral("lang"));
    FontLocale = HtFontLocaleDetector(DocumentText(), Lang, Codepage);
}

// Returns true when a doctype name begins with X in either case: "DOCTYPE xhtml" keeps the case of
// names, "DOCTYPE html" does not. Declarations are stored with their brackets put back.
bool THtDocument::ReadDeclarations(THtmlParser& HP)
{
    bool KeepCase = false;
    bool Ok = HP.NextItem();
    while (Ok && HP.TagType == htComment)
        Ok = HP.NextItem();
    while (Ok && HP.TagType == htCustom) {
        if (!ProcessingInstructins)
            ProcessingInstructins = std::make_unique<QStringList>();
        ProcessingInstructins->append(QStringLiteral("<!") + HP.Value + u'>');
        // A forced selector keeps its decision.
        if (HP.Value.startsWith(u"DOCTYPE")) {
            KeepCase = HP.Value.toUpper().startsWith(u"DOCTYPE X");
            if (FQuirksModeSelector == qmAuto) {
                FQuirksMode = false;
                NoDoctypeSeen = false;
            }
        }
        Ok = HP.NextItem();
        // Steps over one blank item, so that declarations on separate lines are all read.
        if (Ok && (HP.TagType == htSpace || (HP.TagType == htString && IsBlankStr(HP.Value))))
            Ok = HP.NextItem();
    }
    return KeepCase;
}

void THtDocument::NormaliseRoot()
{
    Title.clear();
    // The first title in tree order wins.
    for (THtNode* N = NextNode(); N; N = N->NextNode())
        if (N->Tag() == u"title") {
            Title = N->AsHtmlNode()->GetInnerText();
            break;
        }

    THtNode* Html = nullptr;
    // Html ends up as the last tagged child, so it is used only when the count is exactly one. A
    // "!" node beside a single html element still gives a count of 1.
    int Tagged = 0;
    for (int i = 0; i < Count(); ++i)
        if (THtNode* N = GetNode(i); !N->Tag().isEmpty() && N->Tag() != u"!") {
            ++Tagged;
            Html = N;
        }
    if (Tagged == 1 && Html->Tag() == u"html") {
        CopyAttributesFrom(Html);
        // Their hints (dir, bgcolor, ...) were read into the element that
        // goes away; the document reads them again as its own.
        if (Html->Attributes())
            for (const THtAttribute& A : std::vector<THtAttribute>(Html->Attributes()->List()))
                ParseAttributeAsHint(A.Name, A.Valueless ? QString() : A.Value);
        if (const QString Class = StyleClass(); PlainClassValue(Class))
            SetStyleClass(Class);
        SetTag(QStringLiteral("html"));
        // The children move up first, because their old parent is deleted next.
        Html->AsHtmlNode()->MoveChildrentoParent(true);
        DeleteChild(Html);
    }
    // A body with content beside it is discarded: the document then wraps
    // its top-level content into a body of its own.
    if (!FindBody() && Tag().isEmpty())
        SetTag(QStringLiteral("html"));
    // An untagged document without a body becomes the body itself. One with a body and other
    // content was given the html tag just above, so it gets a new body element instead.
    if (BodyElement == this && Tag() != u"body")
        WrapTopLevelInBody();
    if (Tag().isEmpty())
        SetTag(QStringLiteral("html"));
}

// Returns false only when a body was found with other content beside it. Finding none also gives
// true; in that case and in the false one BodyElement is the document itself.
bool THtDocument::FindBody()
{
    BodyElement = nullptr;
    if (Tag() == u"body") {
        BodyElement = this;
        return true;
    }
    for (int i = 0; i < Count() && !BodyElement; ++i)
        if (TElement* E = ChildElement(i); E && E->Tag() == u"body")
            BodyElement = E;
    if (!BodyElement)
        BodyElement = AsElement(NodebyName(u"html/body"));
    if (!BodyElement) {
        BodyElement = this;
        return true;
    }
    // A top-level body counts as one. Body and head give 1 and the body is kept; body and div give
    // 2 and it is passed over.
    int Content = 0;
    for (int i = 0; i < Count(); ++i)
        if (!IgnoredBesideBody(GetNode(i)) && ++Content > 1) {
            BodyElement = this;
            return false;
        }
    return true;
}

void THtDocument::WrapTopLevelInBody()
{
    // The document takes the body's role without a new node.
    if (Tag().isEmpty()) {
        SetTag(QStringLiteral("body"));
        return;
    }
    // The new body is appended last, so it also ends up last among the nodes that stay. Children
    // head, p, style, div become head, style, body, with p and div inside the body in their old
    // order.
    TElement* Body = AppendChild(CreateElement(QStringLiteral("body")).release());
    std::vector<THtNode*> Staying;
    std::vector<THtNode*> Moving;
    for (THtNode* Child : GetNodes()->ExtractAll())
        (Child == Body || StaysBesideBody(Child) ? Staying : Moving).push_back(Child);
    GetNodes()->InsertList(0, Staying);
    for (THtNode* Child : Moving)
        Child->SetParent(Body);
    Body->GetNodes()->InsertList(0, Moving);
    BodyElement = Body;
    // The nodes have changed places, so their indexes are computed anew.
    RecalcIndexes();
}

void THtDocument::SetInnerHTML(const QString& Value)
{
    // The old body element may go with the replaced content, so BodyElement points at the document
    // until NormaliseRoot looks again.
    BodyElement = this;
    TElement::SetInnerHTML(Value);
    NormaliseRoot();
}

void THtDocument::SetOuterHTML(const QString& Value)
{
    BodyElement = this;
    // Animations point at their elements, so they are deleted before the elements are replaced.
    DeleteAllAnimations();
    TElement::SetOuterHTML(Value);
    NormaliseRoot();
}

std::unique_ptr<TElement> THtDocument::CreateElement(const QString& ATag)
{
    std::unique_ptr<THtNode> N = GetElementClass(ATag)->Create();
    // Where the registered class does not make an element, a plain TElement stands in and the
    // created node is freed with N.
    std::unique_ptr<TElement> E(AsElement(N.get()) ? AsElement(N.release()) : new TElement());
    E->SetTag(ATag);
    return E;
}

std::unique_ptr<TElement> THtDocument::CreateTextNode(const QString& AContent)
{
    auto E = std::make_unique<TTextElement>();
    E->SetContent(AContent);
    return E;
}

QString THtDocument::HTMLtoText(const QString& AHTML)
{
    // Text needs no measuring: a document without a surface will do.
    THtDocument Doc;
    Doc.Parse(AHTML, heDefault, 0);
    return Doc.GetInnerText();
}

// ---------------------------------------------------------------------------
// Loading

void THtDocument::LoadfromFile(const QString& FileName)
{
    const QString Text = ReadDocumentSource(FileName, SourceLimitBytes);
    QByteArray Head;
    // The text is already read; the file is opened again just for the byte order mark. FF FE or FE
    // FF gives heUTF16, EF BB BF gives heUTF8.
    if (QFile F(FileName); F.open(QIODevice::ReadOnly))
        Head = F.read(3);
    // Bytes past the end of a short file read as 0, which matches no mark.
    const auto Byte = [&Head](int i) { return i < Head.size() ? uchar(Head[i]) : 0; };
    THtmlEncoding Detected = heDefault;
    if ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == 0xFE && Byte(1) == 0xFF))
        Detected = heUTF16;
    else if (Byte(0) == 0xEF && Byte(1) == 0xBB && Byte(2) == 0xBF)
        Detected = heUTF8;
    // Set before parsing, as relative image names are resolved against this file's folder.
    CurrentFile = FileName;
    Parse(Text, Detected, 0);
}

void THtDocument::LoadfromText(const QString& AText, const QString& ABaseFile)
{
    CheckDocumentText(ABaseFile, AText.size(), SourceLimitBytes);
    CurrentFile = ABaseFile;
    Parse(AText, heUTF8, 0);
}

void THtDocument::LoadfromStream(QIODevice* AStream, THtmlEncoding AEncoding, int ACodePage)
{
    const QByteArray Bytes = AStream ? AStream->readAll() : QByteArray();
    QString Text;
    // A byte order mark overrides the caller's encoding. Without one, UTF-16 is read as
    // little-endian and anything but heANSI as UTF-8. A null stream gives an empty text.
    if (const auto Bom = QStringConverter::encodingForData(Bytes)) {
        Text = QStringDecoder(*Bom).decode(Bytes);
    } else if (AEncoding == heUTF16) {
        Text = QStringDecoder(QStringConverter::Utf16LE).decode(Bytes);
    } else if (AEncoding == heANSI) {
        Text = THtCodePage(AnsiCodePage).Decode(Bytes);
    } else {
        Text = QString::fromUtf8(Bytes);
    }
    Parse(Text, heDefault, ACodePage);
}
