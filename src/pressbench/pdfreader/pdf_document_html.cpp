/*
 * Turns a loaded PDF object list into pages, a title and a table of contents, and then into HTML,
 * plain text or image bytes. ReadCatalog has to come first: it fills Pages, numbers them and
 * creates the StyleIndexer that the stylesheet is written from. A page's number is kept in the
 * Generation field of its dictionary, which is how outline targets are matched to pages. Rendering
 * collects markup in the shared HTML buffer and ends by setting StylesText; the getters hand the
 * buffer over and empty it. The free functions at the end filter annotation rich text and style
 * text through lists of accepted elements, properties and characters.
 */
#include "pressbench/pdfreader/pdf_document_html.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/fonts/pdf_encodings.h"
#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_images.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_page.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <set>
#include <typeinfo>

namespace {

// Expects the bytes after the FE FF mark, which callers slice off. An odd last byte is half a code
// unit and is dropped, so 00 41 00 gives "A".
QString DecodeUTF16BE(QByteArrayView Bytes)
{
    if (Bytes.size() % 2)
        Bytes.chop(1);
    QStringDecoder Decoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
    return Decoder.decode(Bytes);
}

QString DecodePDFDoc(const QByteArray& Bytes)
{
    try {
        return TPDFEncoding::PDFDocEncoding().DecodeANSIBytes(Bytes);
    } catch (const std::exception& Error) {
        // Fatal errors must pass through every catch in this unit; the others only cost the value
        // being read. Here the fallback is Latin-1, which maps each byte to one character.
        if (IsFatalPDFException(Error))
            throw;
        return QString::fromLatin1(Bytes);  // the font unit is not started
    }
}

bool IsPageDictionary(TPDFDictionary* Dict)
{
    return Dict && Dict->GetString(QStringLiteral("Type")) == u"Page";
}

}  // namespace

// ---- catalog

void TPDFDocument::ReadCatalog()
{
    // Two passes find the pages: a sweep over all loaded objects, then a walk of the page tree
    // that puts them in order. The outline comes last because its targets are read from the
    // numbers the walk hands out.
    StyleIndexer = std::make_unique<TStyleIndexer>();
    // By index: reading a page loads the objects it refers to, which appends
    // to Objects.
    for (std::size_t i = 0; i < Objects.size(); ++i)
        if (auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Objects[i].get())) {
            auto* Dict = dynamic_cast<TPDFDictionary*>(Indirect->Value.get());
            // The typeid test admits plain dictionaries only; a dynamic_cast alone would also let
            // through classes derived from TPDFDictionary.
            if (Dict && typeid(*Dict) == typeid(TPDFDictionary) && IsPageDictionary(Dict))
                Pages.push_back(std::make_unique<TPDFPage>(this, Dict));
        }
    if (InfoTrailer) {
        TPDFDictionary* Info = nullptr;
        try {
            // The title is optional: a failure here or in the next block is reported and leaves it
            // empty, and the pages are still read.
            Info = dynamic_cast<TPDFDictionary*>(InfoTrailer->FindValue(QStringLiteral("Info")));
        } catch (const std::exception& Error) {
            if (IsFatalPDFException(Error))
                throw;
            ReportPDFDocumentDiagnostic([&Error] {
                return QStringLiteral("the document information dictionary cannot be read (%1): the document has no "
                                      "title")
                    .arg(PDFExceptionText(Error));
            });
        }
        if (Info) {
            try {
                Title = DecodeTextString(Info->FindValue(QStringLiteral("Title")));
            } catch (const std::exception& Error) {
                if (IsFatalPDFException(Error))
                    throw;
                Title.clear();
                ReportPDFDocumentDiagnostic([&Error] {
                    return QStringLiteral("the title of the document cannot be read (%1): the document has no title")
                        .arg(PDFExceptionText(Error));
                });
            }
        }
    }
    if (!Catalog)
        return;
    if (auto* Root = dynamic_cast<TPDFDictionary*>(Catalog->FindValue(QStringLiteral("Pages")))) {
        // An unreadable node comes back as a new object on every reference,
        // so the walk also counts what it visits.
        const TPDFReaderLimits& Limits = PDFReaderLimits();
        qint64 Visits = 0;
        int NextIndex = 0;
        // Starting with Root in the set keeps a Kids entry that points back to the root from being
        // entered again.
        std::set<TPDFDictionary*> Walked{Root};
        std::vector<std::pair<TPDFArray*, int>> Stack;
        if (auto* Kids = dynamic_cast<TPDFArray*>(Root->FindValue(QStringLiteral("Kids"))))
            Stack.emplace_back(Kids, 0);
        while (!Stack.empty()) {
            // At is a reference into the stack entry, so it is advanced before any push:
            // emplace_back may move the vector's storage, and neither name is used after it.
            auto& [Kids, At] = Stack.back();
            if (At >= Kids->Count()) {
                Stack.pop_back();
                continue;
            }
            // Every kid looked at counts, including those skipped below. Reaching the limit ends
            // only the walk; the pages numbered so far are still sorted and used.
            if (++Visits > Limits.MaxTreeNodes) {
                ReportConversionCut(QStringLiteral("truncated at %1 pages: page tree limit of %2 nodes")
                                        .arg(CutCount(qint64(Pages.size())), CutCount(Limits.MaxTreeNodes)));
                break;
            }
            auto* Kid = dynamic_cast<TPDFDictionary*>(Kids->GetItem(At++));
            if (!Kid || typeid(*Kid) != typeid(TPDFDictionary))
                continue;
            if (IsPageDictionary(Kid)) {
                // Generation is tested before the next statement overwrites it. A page dictionary
                // listed twice in the tree gets a second TPDFPage, since its first visit left a
                // number of zero or more.
                if (Kid->Generation >= 0)
                    Pages.push_back(std::make_unique<TPDFPage>(this, Kid));
                // From here on the field holds the zero-based page number instead of an object
                // generation. The third page met in the tree gets 2, and an outline entry leading
                // to it gets the anchor "pdfpage2".
                Kid->Generation = NextIndex++;
            } else if (int(Stack.size()) < Limits.MaxTreeDepth && Walked.insert(Kid).second) {
                if (auto* Inner = dynamic_cast<TPDFArray*>(Kid->FindValue(QStringLiteral("Kids"))))
                    Stack.emplace_back(Inner, 0);
            }
        }
        // The sort is stable, so pages with equal numbers stay in the order in which they were
        // added.
        std::stable_sort(Pages.begin(), Pages.end(), [](const auto& A, const auto& B) {
            return A->PageDictionary->Generation < B->PageDictionary->Generation;
        });
        for (auto& Page : Pages)
            Page->PageIndex = Page->PageDictionary->Generation;
    }
    // Any page whose index is still negative takes its position in the list, which also covers a
    // catalog without a usable Pages dictionary.
    for (std::size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]->PageIndex < 0)
            Pages[i]->PageIndex = int(i);
    if (auto* Outline = dynamic_cast<TPDFDictionary*>(Catalog->FindValue(QStringLiteral("Outlines")))) {
        // Named destinations can sit in a Dests dictionary of the catalog itself or in the Dests
        // tree under Names; the first is preferred. NamedDests must be set before ReadOutline,
        // which looks names up in it.
        NamedDests = Catalog->FindValue(QStringLiteral("Dests"));
        if (!NamedDests)
            if (auto* Names = dynamic_cast<TPDFDictionary*>(Catalog->FindValue(QStringLiteral("Names"))))
                NamedDests = Names->FindValue(QStringLiteral("Dests"));
        ReadOutline(Outline);
    }
}

// Accepts a destination array or a dictionary holding one under D. The first array element is the
// page dictionary, and its Generation is the page number set by ReadCatalog. Anything else gives
// -1.
int TPDFDocument::DestinationPage(TPDFObject* Dest)
{
    Dest = ResolvePDFObject(Dest);
    if (auto* Dict = dynamic_cast<TPDFDictionary*>(Dest))
        Dest = Dict->FindValue(QStringLiteral("D"));
    if (auto* Array = dynamic_cast<TPDFArray*>(Dest))
        if (auto* Page = dynamic_cast<TPDFDictionary*>(Array->GetItem(0)))
            return Page->Generation;
    return -1;
}

TPDFObject* TPDFDocument::FindNamedDestination(TPDFObject* Name)
{
    Name = ResolvePDFObject(Name);
    // Null and anything that is not exactly a TPDFStringObject go back unchanged, so callers can
    // pass an explicit destination array through here too.
    if (!Name || typeid(*Name) != typeid(TPDFStringObject))
        return Name;
    auto* Dests = dynamic_cast<TPDFDictionary*>(ResolvePDFObject(NamedDests));
    if (!Dests)
        return nullptr;
    // The decoded text is tried as a plain dictionary key first; only then is NamedDests read as a
    // name tree, where keys are compared as raw bytes.
    if (TPDFObject* Found = Dests->FindValue(DecodeTextString(Name)))
        return Found;
    const QByteArray Key = Name->AsBytes();
    auto Search = [&Key](TPDFArray* Names) -> TPDFObject* {
        // Keys and values alternate: in [k0 v0 k1 v1] a match at i = 2 returns item 3. The i + 1
        // bound skips a last key without a value, and a null array finds nothing.
        for (int i = 0; Names && i + 1 < Names->Count(); i += 2) {
            TPDFObject* K = Names->GetItem(i);
            if (K && K->AsBytes() == Key)
                return Names->GetItem(i + 1);
        }
        return nullptr;
    };
    // A Names array at the root settles the lookup, found or not; Kids are tried only when there
    // is none.
    if (auto* Names = dynamic_cast<TPDFArray*>(Dests->FindValue(QStringLiteral("Names"))))
        return Search(Names);
    if (auto* Kids = dynamic_cast<TPDFArray*>(Dests->FindValue(QStringLiteral("Kids"))))
        for (int i = 0; i < Kids->Count(); ++i)
            if (auto* Kid = dynamic_cast<TPDFDictionary*>(Kids->GetItem(i)))
                if (TPDFObject* Found = Search(dynamic_cast<TPDFArray*>(Kid->FindValue(QStringLiteral("Names")))))
                    return Found;
    return nullptr;
}

void TPDFDocument::ReadOutline(TPDFDictionary* Outline)
{
    // Items are linked by First and Next, so a damaged file can form a loop. Visited drops
    // repeats, and the visit limit ends the walk with the entries collected so far.
    std::set<TPDFDictionary*> Visited;
    std::vector<std::pair<TPDFDictionary*, int>> Work{{Outline, 0}};
    const TPDFReaderLimits& Limits = PDFReaderLimits();
    qint64 Visits = 0;
    while (!Work.empty() && ++Visits <= Limits.MaxTreeNodes) {
        auto [Item, Depth] = Work.back();
        Work.pop_back();
        if (!Visited.insert(Item).second)
            continue;
        // Depth 0 is the outline root, which only leads to the first item: it gets no entry, and
        // its Next is not followed.
        if (Depth > 0) {
            THtTOCRec Entry;
            Entry.Level = Depth;
            EscapeHTMLEntities(DecodeTextString(Item->FindValue(QStringLiteral("Title"))), -1, Entry.Text);
            TPDFObject* Dest = Item->FindValue(QStringLiteral("Dest"));
            TPDFObject* Target = nullptr;
            // Dest wins over the action in A, which is looked at only when Dest is absent. An
            // array is used directly, other values go through the name lookup. Without a target
            // the anchor stays unset.
            if (dynamic_cast<TPDFArray*>(Dest))
                Target = Dest;
            else if (Dest)
                Target = FindNamedDestination(Dest);
            else if (auto* A = dynamic_cast<TPDFDictionary*>(Item->FindValue(QStringLiteral("A"))))
                if (TPDFObject* D = A->FindValue(QStringLiteral("D")))
                    Target = FindNamedDestination(D);
            if (Target)
                Entry.Anchor = QStringLiteral("pdfpage") + QString::number(DestinationPage(Target));
            TOC.push_back(Entry);
        }
        // Children first, then the next sibling, in document order.
        if (auto* Next = dynamic_cast<TPDFDictionary*>(Item->FindValue(QStringLiteral("Next"))); Next && Depth > 0)
            Work.emplace_back(Next, Depth);
        if (auto* First = dynamic_cast<TPDFDictionary*>(Item->FindValue(QStringLiteral("First")));
            First && Depth < Limits.MaxTreeDepth)
            Work.emplace_back(First, Depth + 1);
    }
}

QString TPDFDocument::DecodeTextString(TPDFObject* Object)
{
    Object = ResolvePDFObject(Object);
    if (!Object)
        return QString();
    if (auto* Hex = dynamic_cast<TPDFHexString*>(Object)) {
        // Decryption works on this copy, so the bytes stored in the object stay as they were and a
        // second call gives the same text.
        QByteArray Bytes = Hex->Bytes;
        QString Text;
        // A string that already shows the FE FF mark is taken as readable and not decrypted.
        // Otherwise the mark is looked for again after decryption, since it may only appear then.
        if (Bytes.startsWith("\xFE\xFF"))
            Text = DecodeUTF16BE(QByteArrayView(Bytes).sliced(2));
        else {
            // Strings inside object streams (number 0) are not encrypted of their own.
            if (IsEncrypted() && Hex->Number != 0)
                DecryptString(Bytes, Hex->Number, Hex->Generation);
            Text = Bytes.startsWith("\xFE\xFF") ? DecodeUTF16BE(QByteArrayView(Bytes).sliced(2)) : DecodePDFDoc(Bytes);
        }
        // Zero characters become spaces, so the text has no embedded terminators.
        return Text.replace(QChar(0), u' ');
    }
    if (auto* Literal = dynamic_cast<TPDFStringObject*>(Object)) {
        const QByteArray Bytes = Literal->AsBytes();
        return Bytes.startsWith("\xFE\xFF") ? DecodeUTF16BE(QByteArrayView(Bytes).sliced(2)) : DecodePDFDoc(Bytes);
    }
    return Object->AsString();
}

// ---- HTML

TPDFPage* TPDFDocument::GetPage(int Index)
{
    if (Index < 0 || Index >= int(Pages.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Pages[std::size_t(Index)].get();
}

TOfficeObject* TPDFDocument::GetPart(int Index)
{
    return GetPage(Index);
}

// A SizeLimit of 0 means no limit, and a length equal to the limit still passes.
void TPDFDocument::CheckHTMLSize(qint64 Length)
{
    if (SizeLimit > 0 && Length > SizeLimit) {
        // The limit is copied for the message before it is reset. Emptying HTML matters because
        // GetHTML and GetFullHTML take a non-empty buffer as finished output and would return the
        // partial pages.
        const qint64 Limit = SizeLimit;
        SizeLimit = 0;
        HTML.Clear();
        throw EHtOfficeTooLarge(
            QStringLiteral("The document is too large to be converted to HTML: more than %1 characters").arg(Limit));
    }
}

void TPDFDocument::RenderPages(bool Full)
{
    LastBatchPage = int(Pages.size()) - 1;
    // A negative setting becomes 0 and so switches the check off.
    SizeLimit = std::max<qint64>(PDFReaderLimits().MaxHtmlLength, 0);
    // Puts SizeLimit back to 0 when a page throws, so the limit does not outlive this rendering.
    struct TReset
    {
        qint64& Limit;
        ~TReset() { Limit = 0; }
    } Reset{SizeLimit};
    for (int i = 0; i < int(Pages.size()); ++i) {
        if (Full) {
            Pages[std::size_t(i)]->WriteHTML(HTML);
        } else {
            QString Part;
            GetPart(i)->GetHTML(Part);
            HTML.Add(Part);
        }
        // Checked after each page, so rendering stops at the first page that takes the total over
        // the limit.
        CheckHTMLSize(HTML.TotalLength());
    }
    // The limit applies to page markup only and is lifted before the stylesheet. The styles come
    // after the pages so that StyleIndexer is written out with what rendering put into it.
    SizeLimit = 0;
    BuildStyles();
}

void TPDFDocument::GetHTML(QString& Html)
{
    // Content already in the buffer is returned without rendering. The buffer is emptied on the
    // way out, so the next call renders again.
    if (HTML.TotalLength() == 0)
        RenderPages(false);
    Html = HTML.AsString();
    HTML.Clear();
}

void TPDFDocument::GetFullHTML(QString& Html)
{
    if (HTML.TotalLength() == 0)
        RenderPages(true);
    // StylesText is read only after RenderPages, which sets it through BuildStyles.
    Html = QStringLiteral("<style>") + StylesText + QStringLiteral("</style>") + HTML.AsString();
    HTML.Clear();
}

void TPDFDocument::GetText(QString& Text, const THtTextCallback& OnText)
{
    // Only text-only mode uses the page loop below; otherwise the base class produces the text,
    // and the styles are rebuilt if images are embedded.
    if (!TextOnly) {
        THtOfficeDocument::GetText(Text, OnText);
        if (EmbedImages)
            BuildStyles();
        return;
    }
    LastBatchPage = int(Pages.size()) - 1;
    TFastString Builder(256000);
    for (auto& Page : Pages) {
        QString PageText;
        Page->GetText(PageText, OnText);
        // Pages are lines apart: the last word of one page and the first of
        // the next stay two words.
        if (Builder.TotalLength() > 0 && !PageText.isEmpty())
            Builder.Add(u"\r");
        Builder.Add(PageText);
        // The callback sees all text so far, and returning false stops after this page. What has
        // been collected is still returned.
        if (OnText && !OnText(this, Builder))
            break;
    }
    Text = Builder.AsString();
}

void TPDFDocument::BuildStyles()
{
    TFastString Builder(512000);
    if (!Pages.empty()) {
        const TPDFPage& First = *Pages.front();
        // The first page sets the print size for the whole document. A quarter turn swaps the
        // sides: 612 by 792 with rotation 90 is passed on as 792 by 612. Without pages there is no
        // @page rule.
        const bool Turned = First.Rotation != 0 && First.Rotation != 180;
        Builder.Add(u"@page {size:")
            .Add(Turned ? PageSizeCSS(First.Height, First.Width) : PageSizeCSS(First.Width, First.Height))
            .Add(u"; margin:0}\r\n");
    }
    Builder.Add(u"@media screen {.pdfpage{margin:10px;}}");
    // The relative position makes each page the reference box for the absolutely placed
    // paragraphs, images and drawings inside it; without it they would be placed against an outer
    // element.
    Builder.Add(u".pdfpage{position:relative;background:white;overflow:hidden;transform-origin:50% 50%;} .pdfpage p "
                u"{position:absolute;white-space:pre;transform-origin:0 0;margin:0 0;}\r\n");
    Builder.Add(u".pdfpage .ce {shape-rendering: crispEdges;} .pdfpage .ann p {margin:0} .pdfpage a {color:inherit; "
                u"text-decoration:inherit;} .pdfpage .pdfformfield {white-space: pre-wrap}");
    Builder.Add(u".pdfpage image {position:absolute;left:0px;top:0px;width:1px;height:1px;transform-origin:0 0} "
                u".pdfpage svg {position:absolute;stroke:none;fill:none;white-space:pre}");
    // The override makes the browser draw characters in the order written instead of reordering
    // right-to-left runs.
    Builder.Add(u".pdfpage text {unicode-bidi:bidi-override}");
    if (StyleIndexer)
        StyleIndexer->WriteCSS(Builder);
    if (EmbedFonts && !TextOnly)
        WriteWebFonts(Builder);
    StylesText = Builder.AsString();
}

// Serves two kinds of name: "page3.svg" gives the image text of page 3, and "12.ff0000" gives the
// image of object 12 prepared in red. Bytes is cleared first, so a number without an image yields
// empty bytes.
void TPDFDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    if (Name.startsWith(u"page")) {
        const qsizetype Dot = Name.indexOf(u'.');
        bool Ok = false;
        // For "page3.svg" the dot is at 5, so one character from position 4 is read. Without a dot
        // the length -1 takes the rest of the name.
        const int Index = Name.mid(4, Dot < 0 ? -1 : Dot - 4).toInt(&Ok);
        if (!Ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Name.mid(4, Dot - 4)));
        Bytes = GetPage(Index)->PageImageText.toUtf8();
        return;
    }
    const qsizetype Dot = Name.indexOf(u'.');
    const qint32 Number = Name.left(Dot < 0 ? Name.size() : Dot).toInt();
    // Opaque black is used when there is no suffix or it is not hexadecimal, as in "12.jpg". The
    // mask below discards any bits above the six colour digits.
    quint32 Color = 0xFF000000;
    if (Dot >= 0) {
        const QString Hex = Name.mid(Dot + 1);
        bool Ok = false;
        const quint32 RGB = Hex.toUInt(&Ok, 16);
        if (Ok)
            Color = 0xFF000000u | (RGB & 0xFFFFFF);
    }
    auto* Indirect = dynamic_cast<TPDFIndirectObject*>(GetObject(Number));
    auto* Stream = Indirect ? dynamic_cast<TPDFStreamObject*>(Indirect->Value.get()) : nullptr;
    if (!Stream || typeid(*Stream) != typeid(TPDFStreamObject))
        return;
    Stream->EnsureDecoded();
    const auto Found = Images.find(Stream);
    if (Found == Images.end() || !Found->second)
        return;
    // Prepare is given the colour before ImageBytes is read, so the bytes are those for this
    // request.
    Found->second->Prepare(Color);
    Bytes = Found->second->ImageBytes;
}

// ---- sanitizers

namespace {

// Works by listing what is allowed. Parentheses, double quotes, colons, slashes and backslashes
// are refused, so url(...), CSS escapes and comments cannot get through. Empty values and those
// over 200 characters are refused too.
bool AcceptedStyleValue(const QString& Value)
{
    if (Value.isEmpty() || Value.size() > 200)
        return false;
    int Apostrophes = 0;
    for (const QChar C : Value) {
        const char16_t U = C.unicode();
        if (U == u'\'') {
            ++Apostrophes;
            continue;
        }
        if (U < 128) {
            if (!(U == u' ' || U == u'#' || U == u'%' || U == u'+' || U == u',' || U == u'-' || U == u'.' || U == u'_'
                  || (U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z')))
                return false;
            continue;
        }
        const QChar::Category Cat = C.category();
        // The letter categories are consecutive in Qt's enumeration, so a range test covers them.
        // The test sees single UTF-16 units, so characters stored as surrogate pairs are refused.
        const bool Letter = Cat >= QChar::Letter_Uppercase && Cat <= QChar::Letter_Other;
        if (!(U == 0xA0 || Letter || Cat == QChar::Mark_SpacingCombining || Cat == QChar::Mark_NonSpacing
              || Cat == QChar::Number_DecimalDigit))
            return false;
    }
    // Quotes must pair up, or an open string could swallow the declarations that follow.
    return Apostrophes % 2 == 0;
}

// Changes A to Z only. Full Unicode lowering would turn the Kelvin sign into "k" and let a foreign
// character match a listed name.
QString AsciiLower(QString Text)
{
    for (QChar& C : Text)
        if (C >= u'A' && C <= u'Z')
            C = QChar(C.unicode() | 0x20);
    return Text;
}

QString ValidDir(const QString& Dir)
{
    const QString D = AsciiLower(Dir.trimmed());
    return D == u"ltr" || D == u"rtl" ? QStringLiteral(" dir=\"") + D + u'"' : QString();
}

QString EscapedAttribute(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

// These elements lose their content as well as their tags. An element neither here nor in
// KeptElement loses only its tags, and its text stays. Both lists expect the lower-case names
// LocalName returns.
bool DroppedElement(const QString& Name)
{
    static const char* const Names[] = {"script",   "style",  "head",   "title",    "template", "noscript",  "noembed",
                                        "noframes", "iframe", "frame",  "frameset", "object",   "embed",     "applet",
                                        "svg",      "math",   "select", "option",   "optgroup", "datalist",  "button",
                                        "canvas",   "audio",  "video",  "textarea", "xmp",      "plaintext", "listing"};
    for (const char* N : Names)
        if (Name == QLatin1String(N))
            return true;
    return false;
}

bool KeptElement(const QString& Name)
{
    return Name == u"p" || Name == u"span" || Name == u"br" || Name == u"b" || Name == u"i" || Name == u"u";
}

// Removes a namespace prefix, so "xhtml:P" is compared as "p".
QString LocalName(const QString& Tag)
{
    const qsizetype Colon = Tag.lastIndexOf(u':');
    return AsciiLower(Colon >= 0 ? Tag.mid(Colon + 1) : Tag);
}

QString Attribute(const THtmlParser& P, const char16_t* Name)
{
    return P.Attributes ? P.Attributes->GetAttribute(QStringView(Name)) : QString();
}

}  // namespace

QString SanitizePDFStyle(const QString& Style)
{
    static const char* const Allowed[] = {
        "color",       "font",   "font-family", "font-size",  "font-stretch",    "font-style",  "font-weight",
        "line-height", "margin", "margin-left", "text-align", "text-decoration", "text-indent", "vertical-align"};
    QStringList Kept;
    // The split ignores quotes. In "font-family:'a;b'" the first piece has a single apostrophe and
    // is refused, and the second has no colon, so nothing is kept.
    for (const QString& Part : Style.split(u';')) {
        const qsizetype Colon = Part.indexOf(u':');
        if (Colon < 0)
            continue;
        const QString Name = AsciiLower(Part.left(Colon).trimmed());
        const QString Value = Part.mid(Colon + 1).trimmed();
        if (std::none_of(std::begin(Allowed), std::end(Allowed),
                         [&Name](const char* A) { return Name == QLatin1String(A); })
            || !AcceptedStyleValue(Value))
            continue;
        Kept.append(Name + u':' + Value);
        // At most 32 declarations are kept; repeated properties each count and keep their order.
        if (Kept.size() == 32)
            break;
    }
    return Kept.join(u';');
}

QString RichTextToHTML(const QString& RichText, double Left, double Top)
{
    THtmlParser P(RichText, false);
    bool InBody = false;
    QString Out;
    struct TOpen
    {
        QString Name;
        bool Kept;
        bool Dropped;
    };
    // Holds every open element, written or not, so that close tags can be matched. Dropping counts
    // the dropped ones among them, and nothing is written while it is above zero.
    std::vector<TOpen> Open;
    int Dropping = 0;  // open dropped elements
    static constexpr std::size_t MaxDepth = 64;
    while (P.NextItem()) {
        // Everything before the first body tag is ignored. That tag becomes the positioned div,
        // and input without one gives empty text.
        if (!InBody) {
            if (P.TagType == htIdent && !P.IsCloseTag && LocalName(P.Tag) == u"body") {
                InBody = true;
                Out = QStringLiteral("<div class=\" ann xfreetext\"") + ValidDir(Attribute(P, u"dir"));
                Out += QStringLiteral(" style=\"position:absolute;left:%1px;top:%2px;")
                           .arg(qRound64(Left))
                           .arg(qRound64(Top));
                // The allowed properties do not include position, left or top, so the body's own
                // style cannot replace the placement written just before it.
                Out += EscapedAttribute(SanitizePDFStyle(Attribute(P, u"style"))) + u'"';
                if (Attribute(P, u"xmlns").trimmed() == u"http://www.w3.org/1999/xhtml")
                    Out += QStringLiteral(" xmlns=\"http://www.w3.org/1999/xhtml\"");
                Out += u'>';
            }
            continue;
        }
        if (P.TagType == htIdent) {
            const QString Name = LocalName(P.Tag);
            if (P.IsCloseTag) {
                if (Name == u"body" && Open.empty())
                    break;
                const auto It =
                    std::find_if(Open.rbegin(), Open.rend(), [&Name](const TOpen& O) { return O.Name == Name; });
                if (It == Open.rend())
                    continue;
                // Closing an element also closes those left open inside it. With p, b, i open, a
                // close of b gives Keep = 1, so i and then b are popped and closed. A close tag
                // without a match is ignored.
                const std::size_t Keep = std::size_t(Open.rend() - It) - 1;
                while (Open.size() > Keep) {
                    const TOpen& Top = Open.back();
                    if (Top.Dropped)
                        --Dropping;
                    else if (Top.Kept && Dropping == 0 && Open.size() <= MaxDepth)
                        Out += QStringLiteral("</") + Top.Name + u'>';
                    Open.pop_back();
                }
                continue;
            }
            const bool Dropped = DroppedElement(Name);
            const bool Kept = KeptElement(Name);
            const bool Writes = Dropping == 0 && Open.size() < MaxDepth && Kept;
            if (Writes) {
                Out += u'<' + Name + ValidDir(Attribute(P, u"dir"));
                const QString Style = SanitizePDFStyle(Attribute(P, u"style"));
                if (!Style.isEmpty())
                    Out += QStringLiteral(" style=\"") + EscapedAttribute(Style) + u'"';
                Out += Name == u"br" ? QStringLiteral("/>") : QStringLiteral(">");
            }
            // These have no content to wait for and are not put on the stack, so a self-closed
            // script does not start dropping. A self-closed b is written as an open and close
            // pair, because HTML would read "<b/>" as an open tag.
            if (Name == u"br" || P.TagClosed) {
                if (Writes && Name != u"br")
                    Out += QStringLiteral("</") + Name + u'>';
                continue;
            }
            if (Dropped)
                ++Dropping;
            Open.push_back({Name, Kept, Dropped});
            continue;
        }
        // Text more than 64 elements deep is left out together with the tags around it.
        if ((P.TagType == htString || P.TagType == htCData) && Dropping == 0 && Open.size() <= MaxDepth) {
            QString Text;
            EscapeHTMLEntities(P.Value, -1, Text);
            Out += Text;
        }
    }
    if (!InBody)
        return QString();
    // Closes what the input left open, innermost first, by the same rules as a close tag, so the
    // final div end matches the opening one.
    while (!Open.empty()) {
        if (Open.back().Kept && !Open.back().Dropped && Dropping == 0 && Open.size() <= MaxDepth)
            Out += QStringLiteral("</") + Open.back().Name + u'>';
        if (Open.back().Dropped)
            --Dropping;
        Open.pop_back();
    }
    return Out + QStringLiteral("</div>");
}

QString EscapeFormValue(const QString& Text)
{
    return EscapedAttribute(Text);
}

// A name is refused whole, not stripped: "a b" gives empty text, not "ab". Empty input gives the
// same result as a refused name.
QString SafeCSSName(const QString& Text)
{
    for (const QChar C : Text)
        if (!(C == u'-' || C == u'_' || (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'z')
              || (C >= u'A' && C <= u'Z')))
            return QString();
    return Text;
}
