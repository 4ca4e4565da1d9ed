// Document output: the outer and indented HTML of the root, the savers for
// files and streams, the local copy with its resource folder, and the table
// of supported CSS properties.

#include "pressbench/layout/document_save.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_walk.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int OutputCapacity = 65535;
// Longest resource file name, in UTF-8 bytes.
constexpr int MaxLocalNameBytes = 200;

// Both marks go in front of bytes that are already encoded, so no conversion touches them. Style
// sheets copied by SavetoLocalFile get the UTF-8 mark too.
const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16Mark("\xFF\xFE");

// An explicit Codepage wins and 0 falls back to AnsiCodePage: with Codepage 0 and AnsiCodePage
// 1252 the result is 1252. Inside WithEncoding this reads the temporary Codepage, not the
// document's own.
int AnsiCodePageOf(const THtDocument& Doc)
{
    return Doc.Codepage != 0 ? Doc.Codepage : Doc.AnsiCodePage;
}

QString CharsetOf(const THtDocument& Doc)
{
    // Follows the Encoding in force at the moment of the call, so a saver has to set it before the
    // text is built. heANSI with code page 1251 gives "windows-1251"; an encoding without a case
    // gives an empty charset.
    switch (Doc.Encoding) {
    case heUTF8: return QStringLiteral("utf-8");
    case heUTF16: return QStringLiteral("utf-16");
    case heANSI: return QStringLiteral("windows-%1").arg(AnsiCodePageOf(Doc));
    default: return QString();
    }
}

bool HasHtmlChild(const THtDocument& Doc)
{
    for (int i = 0; i < Doc.Count(); ++i)
        if (Doc.GetNode(i)->Tag() == u"html")
            return true;
    return false;
}

// The writers ask this twice, for the start tag and again for the end tag. Tag and child list must
// not change in between, or the two tags no longer pair up. A root with fewer than two children is
// written without its own tag.
bool WritesRootTag(const THtDocument& Doc)
{
    return !Doc.Tag().isEmpty() && !HasHtmlChild(Doc) && Doc.Count() >= 2;
}

// Steps 2 to 4 of both writers: charset, kept declarations, root start tag.
void StartOutput(THtDocument& Doc, TFastString& FS)
{
    // The charset is set before any node writes itself, because a content-type meta among the
    // children takes its charset from the output.
    FS.Charset = CharsetOf(Doc);
    if (Doc.ProcessingInstructins)
        for (const QString& Entry : *Doc.ProcessingInstructins)
            FS.Add(Entry).Add(u"\r\n");
    if (WritesRootTag(Doc)) {
        FS.AddChar(u'<').Add(Doc.Tag());
        if (Doc.Attributes() && Doc.Attributes()->Count() > 0)
            Doc.Attributes()->FastAsString(FS);
        FS.AddChar(u'>');
    }
}

// The file and stream savers give a text without an html root one.
QString Wrapped(const THtDocument& Doc, const QString& Html)
{
    // A root named "html" counts only when the writer really printed its tag. With a single child
    // that is not "html", WritesRootTag is false and the wrapper has to supply the pair. A "body"
    // root with two children is printed as body and wrapped here.
    if ((Doc.Tag() == u"html" && WritesRootTag(Doc)) || HasHtmlChild(Doc))
        return Html;
    return QStringLiteral("<html>") + Html + QStringLiteral("</html>");
}

// Low byte first on any host, to agree with the FF FE mark: U+0041 becomes 41 00 and U+20AC
// becomes AC 20.
QByteArray Utf16LEBytes(const QString& S)
{
    QByteArray Result;
    Result.reserve(S.size() * 2);
    for (const QChar C : S) {
        Result.append(char(C.unicode() & 0xFF));
        Result.append(char(C.unicode() >> 8));
    }
    return Result;
}

// ASCII 1..127 as bytes, every other UTF-16 unit (each half of a surrogate
// pair) as a decimal reference.
QByteArray NumericReferenceBytes(const QString& S)
{
    QByteArray Result;
    Result.reserve(S.size());
    for (const QChar C : S) {
        const ushort U = C.unicode();
        // Unit 0 is outside the range and becomes a reference as well. Markup characters pass
        // unchanged because S is finished HTML. U+00E9 turns into "&#233;".
        if (U >= 1 && U <= 127)
            Result.append(char(U));
        else
            Result.append("&#").append(QByteArray::number(U)).append(';');
    }
    return Result;
}

QByteArray CodePageBytes(int CodePage, const QString& S)
{
    return THtCodePage(CodePage).Encode(S);
}

// Runs Save with the document's Encoding and Codepage set, restoring both
// afterwards whatever happens.
template <class TSave>
void WithEncoding(THtDocument& Doc, THtmlEncoding AEncoding, int ACodePage, TSave&& Save)
{
    const THtmlEncoding SavedEncoding = Doc.Encoding;
    const int SavedCodepage = Doc.Codepage;
    // The guard stands before the first assignment, so an exception from Save still puts both
    // fields back. Save has to build the text itself: text made before this call would carry the
    // old charset.
    const auto Restore = qScopeGuard([&] {
        Doc.Encoding = SavedEncoding;
        Doc.Codepage = SavedCodepage;
    });
    Doc.Encoding = AEncoding;
    Doc.Codepage = ACodePage;
    Save();
}

void WriteToStream(QIODevice* AStream, const QByteArray& Bytes)
{
    // A missing stream and a short write raise the same error. Whatever part was accepted stays in
    // the stream.
    if (!AStream || AStream->write(Bytes) != Bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

// The file name after the address rules: leading "/" dropped, the text cut
// after the character following the first "?", path and special
// characters as "_".
QString AddressFileName(const QString& Value)
{
    QString Name = Value;
    const qsizetype Lead = std::find_if(Name.begin(), Name.end(), [](QChar C) { return C != u'/'; }) - Name.begin();
    Name.remove(0, Lead);
    // Keeping one character after the "?" means a length of Query + 2. For "/css/a.css?v=3" the
    // slash goes first, the "?" is then at 9, the cut leaves "css/a.css?v", and the replacement
    // below makes it "css_a.css_v". If nothing follows the "?", truncate has no effect.
    if (const qsizetype Query = Name.indexOf(u'?'); Query >= 0)
        Name.truncate(Query + 2);
    static const QString Special = QStringLiteral("*/\\?#%$");
    for (QChar& C : Name)
        if (Special.contains(C))
            C = u'_';
    return Name;
}

// Cut to MaxLocalNameBytes of UTF-8 without splitting a character.
QString LimitedName(const QString& Name)
{
    // No character takes less than one byte.
    QString Result = Name.left(MaxLocalNameBytes);
    // The first cut counts UTF-16 units, the loop counts bytes. 150 letters of two bytes each are
    // 300 bytes, so the loop drops 50 and keeps 100. When the low half of a surrogate pair is
    // chopped, the high half goes with it.
    while (Result.toUtf8().size() > MaxLocalNameBytes) {
        Result.chop(1);
        if (!Result.isEmpty() && Result.back().isHighSurrogate())
            Result.chop(1);
    }
    return Result;
}

// Writes Bytes as Name in Folder, which is created when needed. A name that
// would resolve outside the folder, or a link in its place, is refused.
void WriteResource(const QString& Folder, const QString& Name, const QByteArray& Bytes)
{
    if (!QDir().mkpath(Folder))
        throw EFCreateError(QStringLiteral("Cannot create folder \"%1\"").arg(Folder));
    const QString Path = QDir(Folder).filePath(Name);
    const QFileInfo Info(Path);
    // A separator or an absolute path in Name gives Path another parent than Folder, which the
    // comparison catches. The link test matters because writing to a link would change the file it
    // points to. SavetoLocalFile catches the exception and skips just that resource.
    if (Info.absolutePath() != QFileInfo(Folder).absoluteFilePath() || Info.isSymLink())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(Path));
    SaveRawToFile(Bytes, Path);
}

// The elements of a tag in document order.
std::vector<TElement*> ElementsOfTag(THtDocument& Doc, QStringView Tag)
{
    // The matches are collected before the caller changes attributes, so no edit happens during
    // the walk. The pointers are borrowed from the tree and stay valid only while their elements
    // do.
    std::vector<TElement*> Result;
    WalkElements(&Doc, false, [&](TElement* E) {
        if (E->Tag() == Tag)
            Result.push_back(E);
        return true;
    });
    return Result;
}

QString PropertyTypeName(TCSSPropertyType T)
{
    switch (T) {
    case cptLength: return QStringLiteral("length");
    case cptNumber: return QStringLiteral("number");
    case cptColor: return QStringLiteral("color");
    case cptString: return QStringLiteral("string");
    case cptEnum: return QStringLiteral("enum");
    case cptComplex: return QStringLiteral("complex");
    }
    return QString();
}

QString PropertyKeywords(const TCSSPropRec& Rec)
{
    QString Result;
    if (!Rec.HasKeywords())
        return Result;
    for (int i = 0; i < Rec.EnumType.keyCount(); ++i) {
        QString Key = QString::fromLatin1(Rec.EnumType.key(i));
        // The enumeration keys may carry the record's ShortKey as a prefix, which is no part of
        // the CSS keyword: with ShortKey "xx" the key "xxbold" is listed as "bold". Each keyword
        // is followed by a blank, the last one too.
        if (Key.startsWith(Rec.ShortKey))
            Key.remove(0, Rec.ShortKey.size());
        Result += Key + u' ';
    }
    return Result;
}

}  // namespace

QString THtDocument::GetOuterHTML()
{
    // Every file and stream saver gets its text here, so pending style changes are worked in
    // before anything is written.
    if (Changed)
        RecalcStyles();
    TFastString FS(OutputCapacity);
    StartOutput(*this, FS);
    for (int i = 0; i < Count(); ++i)
        if (THtmlNode* Child = GetNode(i)->AsHtmlNode())
            Child->FastInnerHTML(FS);
    // Same test as in StartOutput, so the end tag appears exactly when the start tag did.
    if (WritesRootTag(*this))
        FS.Add(u"</").Add(Tag()).AddChar(u'>');
    return FS.AsString();
}

QString FormattedHTML(THtDocument& Doc, int Spaces)
{
    TFastString FS(OutputCapacity);
    StartOutput(Doc, FS);
    bool AfterBlock = false;
    for (int i = 0; i < Doc.Count(); ++i)
        if (THtmlNode* Child = Doc.GetNode(i)->AsHtmlNode())
            Child->FastFormattedHTML(FS, 1, Spaces, AfterBlock);
    if (WritesRootTag(Doc))
        FS.Add(u"\r\n</").Add(Doc.Tag()).AddChar(u'>');
    return FS.AsString();
}

void SavetoFile(THtDocument& Doc, const QString& FileName, THtmlEncoding AEncoding)
{
    switch (AEncoding) {
    case heANSI: SaveToFileANSI(Doc, FileName, 0); break;
    case heUTF16: SavetoFileUnicode(Doc, FileName); break;
    default: SaveToFileUTF8(Doc, FileName); break;
    }
}

void SaveToFileUTF8(THtDocument& Doc, const QString& FileName)
{
    // The text is built inside the lambda, while Encoding is heUTF8, so the charset it names
    // matches the bytes. Codepage is passed through unchanged.
    WithEncoding(Doc, heUTF8, Doc.Codepage,
                 [&] { SaveRawToFile(Utf8Mark + Wrapped(Doc, Doc.GetOuterHTML()).toUtf8(), FileName); });
}

void SavetoFileUnicode(THtDocument& Doc, const QString& FileName)
{
    WithEncoding(Doc, heUTF16, Doc.Codepage,
                 [&] { SaveRawToFile(Utf16Mark + Utf16LEBytes(Wrapped(Doc, Doc.GetOuterHTML())), FileName); });
}

void SaveToFileANSI(THtDocument& Doc, const QString& FileName, unsigned ACodePage)
{
    // ACodePage replaces Codepage for the duration of the save, and AnsiCodePageOf in the lambda
    // sees the replacement. With 0 it therefore yields AnsiCodePage even if the document had a
    // Codepage of its own.
    WithEncoding(Doc, heANSI, int(ACodePage), [&] {
        const QString Html = Doc.GetOuterHTML();
        SaveRawToFile(CodePageBytes(AnsiCodePageOf(Doc), Wrapped(Doc, Html)), FileName);
    });
}

void SaveToFileANSIEncoded(THtDocument& Doc, const QString& FileName)
{
    // AnsiCodePageOf runs before the fields are replaced, so it sees the document's own Codepage.
    // The code page only names the charset here, as the bytes themselves are plain ASCII.
    WithEncoding(Doc, heANSI, AnsiCodePageOf(Doc),
                 [&] { SaveRawToFile(NumericReferenceBytes(Wrapped(Doc, Doc.GetOuterHTML())), FileName); });
}

void SaveToStreamANSIEncoded(THtDocument& Doc, QIODevice* AStream)
{
    WithEncoding(Doc, heANSI, AnsiCodePageOf(Doc),
                 [&] { WriteToStream(AStream, NumericReferenceBytes(Doc.GetOuterHTML())); });
}

void SavetoStream(THtDocument& Doc, QIODevice* AStream, THtmlEncoding AEncoding)
{
    WithEncoding(Doc, AEncoding, Doc.Codepage, [&] {
        // Text and bytes are complete before the single write, so a failure while building them
        // leaves the stream untouched.
        const QString Html = Wrapped(Doc, Doc.GetOuterHTML());
        switch (AEncoding) {
        case heUTF16: WriteToStream(AStream, Utf16Mark + Utf16LEBytes(Html)); break;
        case heANSI: WriteToStream(AStream, CodePageBytes(Doc.AnsiCodePage, Html)); break;
        default: WriteToStream(AStream, Utf8Mark + Html.toUtf8()); break;
        }
    });
}

QString LocalResourceName(const QString& Value, int Index)
{
    // Separators are replaced first, so "../a.css" becomes ".._a.css" and is an ordinary name.
    // Only a name that is nothing but dots is left to the test below, which turns ".." into "__".
    // An address of slashes alone ends up empty and gets Index as its name, for example "3".
    QString Name = AddressFileName(Value);
    // Control characters, and names that mean the folder itself or its
    // parent, never reach the file system.
    for (QChar& C : Name)
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
            C = u'_';
    if (Name == u"." || Name == u"..")
        Name.fill(u'_');
    Name = LimitedName(Name);
    return Name.isEmpty() ? QString::number(Index) : Name;
}

void SavetoLocalFile(THtDocument& Doc, const QString& FileName, THtmlEncoding AEncoding)
{
    // For "out/page.html" the folder is "out/page.html.files" while the attributes say
    // "page.html.files/". The reference is relative to the page, so page and folder can be moved
    // together.
    const QString Folder = FileName + QStringLiteral(".files");
    const QString Reference = QFileInfo(FileName).fileName() + QStringLiteral(".files/");
    const std::vector<TElement*> Links = ElementsOfTag(Doc, u"link");
    for (int i = 0; i < int(Links.size()); ++i) {
        TElement* E = Links[std::size_t(i)];
        const QString Href = E->GetAttribute(u"href");
        if (Href.isEmpty() || E->GetAttribute(u"rel").startsWith(u"alternate"))
            continue;
        try {
            QString Text;
            Doc.GetURL(Href, E, Text);
            if (Text.isEmpty())
                continue;
            const QString Name = LocalResourceName(Href, i);
            WriteResource(Folder, Name, Utf8Mark + Text.toUtf8());
            // The attribute changes only after the file is written. A sheet that was empty or
            // failed keeps its original address, and the page still refers to something.
            E->SetAttribute(QStringLiteral("href"), Reference + Name);
        } catch (const Exception&) {
            // One sheet that cannot be copied does not stop the page.
        }
    }
    const std::vector<TElement*> Images = ElementsOfTag(Doc, u"img");
    // Without an OnGetImage handler no image is copied and each "src" stays as it was. The index
    // counts skipped images too, so fallback numbers do not repeat within the loop.
    for (int i = 0; i < int(Images.size()) && Doc.OnGetImage; ++i) {
        TElement* E = Images[std::size_t(i)];
        const QString Src = E->GetAttribute(u"src");
        // Embedded images already carry their bytes in the page, so there is nothing to fetch.
        if (Src.isEmpty() || Src.startsWith(u"data"))
            continue;
        try {
            QByteArray Bytes;
            Doc.OnGetImage(&Doc, Src, Bytes);
            if (Bytes.isEmpty())
                continue;
            const QString Name = LocalResourceName(Src, i);
            WriteResource(Folder, Name, Bytes);
            E->SetAttribute(QStringLiteral("src"), Reference + Name);
        } catch (const Exception&) {
            // One image that cannot be copied does not stop the page.
        }
    }
    // Saving comes last so that the page contains the rewritten addresses. It stands outside the
    // try blocks: a failure to write the page itself reaches the caller.
    SavetoFile(Doc, FileName, AEncoding);
}

QString SupportedCSSProperties(const QString& ReferenceBase)
{
    QString Html = QStringLiteral("<table cellpadding=\"3\" border=\"1\"><thead><tr><th>Name</th><th>Type</th>"
                                  "<th>Inherited</th><th>Values</th></tr></thead><tbody>");
    for (const TCSSPropRec* Rec : CSSPropertyRecords()) {
        // One arg call fills all the places in a single pass, so a percent sign inside
        // ReferenceBase is not taken for a placeholder.
        Html += QStringLiteral("<tr name=\"%1\"><td><a href=\"%2%1\">%1</a></td><td>%3</td>")
                    .arg(Rec->Name, ReferenceBase, PropertyTypeName(Rec->PropType));
        Html += Rec->Inherited ? QStringLiteral("<td>yes</td>") : QStringLiteral("<td>no</td>");
        Html += QStringLiteral("<td>") + PropertyKeywords(*Rec) + QStringLiteral("</td></tr>");
    }
    Html += QStringLiteral("</tbody></table>");
    // The finished text is parsed back into nodes so that the rows can be sorted by their "name"
    // attribute, which is set above for this purpose.
    std::unique_ptr<THtXMLNode> Xml = THtXMLNode::Create(Html);
    if (auto* Body = static_cast<THtXMLNode*>(Xml->FindNode(u"tbody")))
        Body->SortbyAttr(QStringLiteral("name"), true);
    return Xml->FormattedCode();
}
