/*
 * Turns an EPUB archive into one HTML text, or into plain text in text-only mode. Parse indexes
 * the entries, finds the package document through the container file, picks out its spine and
 * manifest, refuses books with encrypted chapters and then lets WriteBook fill HTML. In text-only
 * mode that last step is skipped and GetText fills HTML on demand. Both ways count in
 * SpineDocuments and DocumentsRead, from which CheckReadable decides whether the book gave
 * anything. ReadTextEntry leaves the archive's own name in FoundName, against which links are then
 * resolved.
 */
#include "pressbench/office/books/epub_document.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/office/base/archive_references.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/base/text_edits.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/books/epub_paths.h"

#include <QBuffer>
#include <QSet>

#include <algorithm>

namespace {

constexpr unsigned Utf8CodePage = 65001;

// QM_NO_EPUBOPFDEPTH=1 takes the package folder from the first "/" of the
// OPF path, as older versions did.
bool OpfDepthSwitchedOff()
{
    static const bool Off = qgetenv("QM_NO_EPUBOPFDEPTH") == "1";
    return Off;
}

// Null when the child carries no tag, so callers can walk every index and skip nodes that are not
// elements.
THtXMLNode* ElementChild(const THtXMLNode* Node, int Index)
{
    auto* Child = static_cast<THtXMLNode*>(Node->GetNode(Index));
    return Child && !Child->Tag().isEmpty() ? Child : nullptr;
}

// Package documents come with and without the "opf:" prefix.
THtXMLNode* ChildByLocalName(const THtXMLNode* Node, QStringView Name)
{
    for (int i = 0; Node && i < Node->Count(); ++i)
        if (THtXMLNode* Child = ElementChild(Node, i); Child && Child->LocalName() == Name)
            return Child;
    return nullptr;
}

// Counts equal path segments from the end backwards: a/text/c1.html against b/text/c1.html gives
// 2. The comparison is exact, so both lists must come in the same case.
int CommonTailSegments(const QStringList& A, const QStringList& B)
{
    int N = 0;
    while (N < A.size() && N < B.size() && A[A.size() - 1 - N] == B[B.size() - 1 - N])
        ++N;
    return N;
}

// The address of the first url() of a declaration and where its tokens
// lie; false when there is none.
bool FirstUrl(const TCSSTokens& Tokens, QString& Address)
{
    for (qsizetype i = 0; i < Tokens.size(); ++i) {
        if (Tokens[i].CType == ctURI) {
            Address = Tokens[i].Name;
            return true;
        }
        // An address may also stand as a string inside a url function; the search ends at the
        // closing parenthesis so that a string of a later function such as format is not taken.
        if (Tokens[i].CType == ctFunction && Tokens[i].Name == u"url")
            for (qsizetype j = i + 1; j < Tokens.size() && Tokens[j].CType != ctClosePar; ++j)
                if (Tokens[j].CType == ctString) {
                    Address = Tokens[j].Name;
                    return true;
                }
    }
    return false;
}

}  // namespace

TEPUBDocument::TEPUBDocument() = default;
TEPUBDocument::~TEPUBDocument() = default;

void TEPUBDocument::Parse()
{
    TOODocument::Parse();
    TolerantHits = SpineDocuments = DocumentsRead = 0;
    FBaseNames.clear();
    FBaseNamesBuilt = false;
    FEntries.clear();
    for (int i = 0; i < Package->FileCount(); ++i)
        FEntries.insert(Package->FileInfo(i).FileName.toLower(), i);

    QString OpfPath = QStringLiteral("oebps/content.opf");
    if (const int Container = EntryIndex(QStringLiteral("meta-inf/container.xml")); Container >= 0) {
        const std::unique_ptr<THtXMLNode> Root = LoadXMLPart(Package->FileInfo(Container).FileName);
        if (const THtXMLNode* RootFile = Root->NodebyName(u"rootfiles/rootfile"))
            OpfPath = RootFile->GetAttribute(u"full-path");
    }
    // For a/b/book.opf this gives a/b/, while the switch gives a/. Hrefs are appended to it
    // directly, hence the trailing slash.
    PackageFolder = OpfDepthSwitchedOff() ? OpfPath.left(OpfPath.indexOf(u'/') + 1) : EPUBFolderOf(OpfPath);

    const int Opf = EntryIndex(OpfPath);
    if (Opf < 0)
        throw EHtOfficeFileNoContent(
            QStringLiteral("The book is damaged: its package file (OPF) is not found in the archive."));
    // Spine and Manifest point into the tree that MainPart owns, so they are valid only as long as
    // it is and have to be looked up again after it is replaced.
    MainPart = LoadXMLPart(Package->FileInfo(Opf).FileName);
    Spine = ChildByLocalName(MainPart.get(), u"spine");
    Manifest = ChildByLocalName(MainPart.get(), u"manifest");
    if (!Spine || !Manifest)
        throw EHtOfficeFileNoContent(
            QStringLiteral("The book is damaged: its package file has no spine or no manifest."));
    // Positions are stored, not nodes, and SpineItem turns them back through ElementChild. With a
    // repeated id the last item wins.
    FManifest.clear();
    for (int i = 0; i < Manifest->Count(); ++i)
        if (const THtXMLNode* Item = ElementChild(Manifest, i))
            FManifest.insert(Item->GetAttribute(u"id"), i);
    CheckDRM();
    ReadMetadata();
    if (!TextOnly)
        WriteBook();
}

int TEPUBDocument::EntryIndex(const QString& Name) const
{
    return FEntries.value(Name.toLower(), -1);
}

// Follows the idref to the manifest item. Null when the idref is unknown or the item is of another
// type, such as a picture, so such spine children are neither counted nor read.
THtXMLNode* TEPUBDocument::SpineItem(const THtXMLNode& ItemRef) const
{
    const auto Position = FManifest.constFind(ItemRef.GetAttribute(u"idref"));
    if (Position == FManifest.constEnd())
        return nullptr;
    THtXMLNode* Item = ElementChild(Manifest, *Position);
    return Item && Item->GetAttribute(u"media-type").contains(u"html") ? Item : nullptr;
}

// Collects the addresses that the encryption file lists and refuses the book when one of them is a
// spine document. A book that encrypts other entries only, such as fonts, passes.
void TEPUBDocument::CheckDRM()
{
    const int Index = EntryIndex(QStringLiteral("meta-inf/encryption.xml"));
    if (Index < 0)
        return;
    const QString Name = Package->FileInfo(Index).FileName;
    const std::unique_ptr<THtXMLNode> Root = LoadXMLPart(Name);
    QSet<QString> Encrypted;
    for (THtNode* N = Root.get(); N; N = N->NextNode()) {
        // The prefix is cut off before comparing, so enc:CipherReference and CipherReference both
        // match; without a colon indexOf gives -1 and mid starts at 0.
        if (N->Tag().isEmpty()
            || N->Tag().mid(N->Tag().indexOf(u':') + 1).compare(u"CipherReference", Qt::CaseInsensitive) != 0)
            continue;
        const QString Uri = N->HasAttribute(u"URI") ? N->GetAttribute(u"URI") : N->GetAttribute(u"uri");
        Encrypted.insert(EPUBNormalizePath(EPUBPercentDecode(Uri)).toLower());
    }
    if (Encrypted.isEmpty())
        return;
    bool Protected = false;
    for (int i = 0; i < Spine->Count() && !Protected; ++i)
        if (const THtXMLNode* ItemRef = ElementChild(Spine, i))
            if (const THtXMLNode* Item = SpineItem(*ItemRef)) {
                // The manifest href is brought to the form stored in Encrypted, so OEBPS/ with
                // Text/a%20b.xhtml is looked up as oebps/text/a b.xhtml.
                const QString Href = Item->GetAttribute(u"href");
                Protected = Encrypted.contains(EPUBNormalizePath(PackageFolder + EPUBPercentDecode(Href)).toLower())
                            || Encrypted.contains(PackageFolder + Href);
            }
    if (!Protected)
        return;
    QByteArray Text;
    try {
        ZipReadEntry(*Package, Index, Text);
    } catch (const EZipError&) {
    }
    const QString Details =
        Text.toLower().contains("http://ns.adobe.com/adept") ? QStringLiteral(" (Adobe ADEPT)") : QString();
    throw EHtOfficeFileProtected(QStringLiteral("The book is protected by DRM") + Details
                                 + QStringLiteral(" and cannot be converted."));
}

void TEPUBDocument::ReadMetadata()
{
    const THtXMLNode* Metadata = ChildByLocalName(MainPart.get(), u"metadata");
    for (int i = 0; Metadata && i < Metadata->Count(); ++i)
        if (const THtXMLNode* Child = ElementChild(Metadata, i)) {
            // Several creators are joined, each followed by a space, whereas with several titles
            // the last one stays.
            if (Child->Tag() == u"dc:creator")
                Author += Child->Value() + u' ';
            else if (Child->Tag() == u"dc:title")
                Title = Child->Value();
        }
}

void TEPUBDocument::WriteBook()
{
    HTML.Add(u"<style> .docbody {margin: 10px 20px}").Add(u" img, svg {max-width: 100%}");
    for (int i = 0; i < Manifest->Count(); ++i)
        if (const THtXMLNode* Item = ElementChild(Manifest, i);
            Item && Item->GetAttribute(u"media-type") == u"text/css") {
            // The order matters: ReadTextEntry sets FoundName, from which the folder for the
            // sheet's own addresses is taken. EmbedFontsInto reads through ReadEntryBytes, which
            // leaves FoundName as it is.
            const QString CSS = ReadTextEntry(PackageFolder + Item->GetAttribute(u"href"));
            const QString Sheet =
                BookReferences().ConfineStyleSheet(EmbedFonts ? EmbedFontsInto(CSS) : CSS, EPUBFolderOf(FoundName));
            CheckHtmlSizeLimit(HTML.TotalLength(), Sheet.size());
            HTML.Add(Sheet);
        }
    HTML.Add(u"</style><div class=\"part docbody\">");
    for (int i = 0; i < Spine->Count(); ++i)
        if (const THtXMLNode* ItemRef = ElementChild(Spine, i))
            if (const THtXMLNode* Item = SpineItem(*ItemRef)) {
                ++SpineDocuments;
                AddSpineDocument(Item->GetAttribute(u"href"));
            }
    CheckReadable();
    HTML.Add(u"</div>");
}

// Adds one chapter to HTML and counts it in DocumentsRead only when something was added. A chapter
// that cannot be read is reported and left out, so the rest of the book still comes through; an
// empty entry, or a parsed one without a body, is passed over silently.
void TEPUBDocument::AddSpineDocument(const QString& Href)
{
    const QString Text = ReadTextEntry(PackageFolder + Href);
    if (!EntryFailure.isEmpty())
        ReportCut(QStringLiteral("chapter %1 left out: %2").arg(Href, EntryFailure));
    if (Text.isEmpty())
        return;
    CheckHtmlSizeLimit(HTML.TotalLength(), Text.size());
    if (!ImagesEnabled) {
        HTML.Add(Text);
        ++DocumentsRead;
        return;
    }
    THtmlNode Root;
    Root.Parse(Text);
    THtNode* Body = Root.FindNode(u"body");
    if (!Body)
        return;
    BookReferences().ConfineTree(*Body, EPUBFolderOf(FoundName));
    if (!EmbedImages)
        for (THtNode* N = Body->NextNode(); N && N->HasAsParent(Body); N = N->NextNode())
            if (N->Tag().compare(u"img", Qt::CaseInsensitive) == 0 && N->HasAttribute(u"src"))
                N->SetAttr(QStringLiteral("loading"), QStringLiteral("lazy"));
    const QString Inner = static_cast<THtmlNode*>(Body)->GetInnerHTML();
    // The 13 are the characters of the spacer paragraph added below: 3 + 6 + 4.
    CheckHtmlSizeLimit(HTML.TotalLength(), Inner.size() + 13);
    HTML.Add(Inner).Add(u"<p>&nbsp;</p>");
    ++DocumentsRead;
}

TArchiveReferences TEPUBDocument::BookReferences()
{
    TArchiveReferences References;
    References.ReadEntry = [this](const QString& Name) {
        QByteArray Bytes;
        ReadEntryBytes(Name, Bytes);
        return Bytes;
    };
    if (!EmbedImages)
        References.LinkEntry = [this](const QString& Name) {
            // With the package in a/b/ the entry a/img/x.png becomes ../img/x.png after ImagePath;
            // GetImageBytes puts a/b/ before that and normalises it back to a/img/x.png.
            return ImagePath + EPUBRelativeFolder(PackageFolder, Name) + Name.mid(Name.lastIndexOf(u'/') + 1);
        };
    return References;
}

// One document read is enough. Otherwise the message depends on SpineDocuments, which counts only
// the spine children that SpineItem accepted, so this must run after the loop that counts them.
void TEPUBDocument::CheckReadable()
{
    if (DocumentsRead > 0)
        return;
    if (SpineDocuments == 0)
        throw EHtOfficeFileNoContent(
            QStringLiteral("The book has no readable content: its reading order (spine) lists no document."));
    if (SpineDocuments == 1)
        throw EHtOfficeFileNoContent(
            QStringLiteral("The book has no readable content: its only document could not be read from the file."));
    throw EHtOfficeFileNoContent(
        QStringLiteral("The book has no readable content: none of its %1 documents could be read from the file.")
            .arg(SpineDocuments));
}

void TEPUBDocument::GetText(QString& Text, const THtTextCallback& OnText)
{
    if (!TextOnly) {
        TOODocument::GetText(Text, OnText);
        return;
    }
    // HTML doubles as the store of the extracted text, so a later call that finds it filled does
    // not read the archive again. CheckReadable throws when no document could be read.
    if (HTML.TotalLength() == 0 && Spine && Manifest) {
        if (!ExtractBookText(OnText)) {
            Text.clear();
            return;
        }
        CheckReadable();
    }
    Text = HTML.AsString();
}

bool TEPUBDocument::ExtractBookText(const THtTextCallback& OnText)
{
    SpineDocuments = DocumentsRead = 0;
    for (int i = 0; i < Spine->Count(); ++i)
        if (const THtXMLNode* ItemRef = ElementChild(Spine, i))
            if (const THtXMLNode* Item = SpineItem(*ItemRef)) {
                ++SpineDocuments;
                if (ExtractEntryText(PackageFolder + Item->GetAttribute(u"href")))
                    ++DocumentsRead;
                CheckHtmlLength(HTML.TotalLength());
                if (OnText && !OnText(this, HTML))
                    return false;
            }
    return true;
}

void TEPUBDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    if (!IsExternalReference(Name))
        ReadEntryBytes(EPUBNormalizePath(PackageFolder + Name), Bytes);
}

// Tries whole paths first, as written and then percent-decoded, and only then compares by file
// name. For oebps/text/c1.html the entries book/text/c1.html and old/c1.html score 2 and 1, so the
// first is taken.
int TEPUBDocument::FindEntryTolerant(const QString& Name)
{
    const QString First = EPUBNormalizePath(Name).toLower();
    const QString Second = EPUBNormalizePath(EPUBPercentDecode(Name)).toLower();
    for (const QString& Candidate : {First, Second})
        if (const int Index = FEntries.value(Candidate, -1); Index >= 0) {
            ++TolerantHits;
            return Index;
        }
    // The name index is built at the first miss, so books whose names all match never pay for it.
    // Names ending in a slash are folders and are left out.
    if (!FBaseNamesBuilt) {
        FBaseNamesBuilt = true;
        for (int i = 0; i < Package->FileCount(); ++i) {
            const QString Entry = Package->FileInfo(i).FileName.toLower();
            if (!Entry.endsWith(u'/'))
                FBaseNames[Entry.mid(Entry.lastIndexOf(u'/') + 1)].push_back(i);
        }
    }
    const QStringList Candidates = Second == First ? QStringList{First} : QStringList{First, Second};
    for (const QString& Candidate : Candidates) {
        const auto Entries = FBaseNames.constFind(Candidate.mid(Candidate.lastIndexOf(u'/') + 1));
        if (Entries == FBaseNames.constEnd())
            continue;
        const QStringList Wanted = Candidate.split(u'/');
        int Best = -1, BestScore = -1;
        bool Tie = false;
        for (const int Index : *Entries) {
            const int Score = CommonTailSegments(Package->FileInfo(Index).FileName.toLower().split(u'/'), Wanted);
            // A better score clears an earlier tie: scores 1, 1, 2 give the third entry, while 1,
            // 2, 2 give none for this candidate.
            if (Score > BestScore) {
                Best = Index;
                BestScore = Score;
                Tie = false;
            } else if (Score == BestScore) {
                Tie = true;
            }
        }
        if (Best >= 0 && !Tie) {
            ++TolerantHits;
            return Best;
        }
    }
    return -1;
}

QString TEPUBDocument::ReadTextEntry(const QString& Name)
{
    EntryFailure.clear();
    int Index = Package->IndexOf(Name);
    if (Index < 0)
        Index = FindEntryTolerant(Name);
    if (Index < 0) {
        EntryFailure = QStringLiteral("not in the book");
        return QString();
    }
    // Set before the read, so it also names an entry that then fails. An entry that is merely
    // empty returns an empty text with EntryFailure empty, which is how callers tell the two
    // apart.
    FoundName = Package->FileInfo(Index).FileName;
    try {
        QByteArray Bytes;
        ZipReadEntry(*Package, Index, Bytes);
        return BytesToUnicode(Bytes, Utf8CodePage);
    } catch (const EZipError& E) {
        EntryFailure = E.Message();
        return QString();
    }
}

bool TEPUBDocument::ExtractEntryText(const QString& Name)
{
    int Index = EntryIndex(Name);
    if (Index < 0)
        Index = FindEntryTolerant(Name);
    if (Index < 0)
        return false;
    try {
        QBuffer Entry;
        QByteArray Bytes;
        ZipReadEntry(*Package, Index, Bytes);
        Entry.setData(Bytes);
        Entry.open(QIODevice::ReadOnly);
        THtSAXXMLParser Parser(&Entry, heUTF8);
        Parser.ExtractText(HTML);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TEPUBDocument::ReadEntryBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    const int Index = EntryIndex(Name);
    if (Index < 0)
        return false;
    try {
        ZipReadEntry(*Package, Index, Bytes);
    } catch (const EZipError&) {
        Bytes.clear();
    }
    return !Bytes.isEmpty();
}

// Parses the sheet to find the font-face rules but edits the original text. A rule whose font is
// not found or cannot be converted keeps its source, and a sheet that cannot be parsed comes back
// unchanged.
QString TEPUBDocument::EmbedFontsInto(const QString& CSS)
{
    TCSSStyleSheet Sheet;
    try {
        Sheet.Parse(CSS);
    } catch (const Exception&) {
        return CSS;
    }
    // Each source is replaced where it stands in the text, so that the rest
    // of the style sheet stays as the book wrote it.
    TTextEdits Edits;
    for (const TCSSSectionRef& Rule : Sheet.fSections) {
        if (!Rule->FontFace)
            continue;
        const auto Source =
            std::find_if(Rule->Values.begin(), Rule->Values.end(), [](const TCSSValue& V) { return V.Name == u"src"; });
        QString Address;
        if (Source == Rule->Values.end() || !FirstUrl(Source->Tokens, Address))
            continue;
        // Token positions are taken as counting from 1 with EndPos on the last character, so 11 to
        // 20 becomes the range from 10 up to but not including 20. It spans the whole src value,
        // so fallback sources in it go too.
        const qsizetype Start = Source->Tokens.first().StartPos - 1, End = Source->Tokens.last().EndPos;
        if (Start < 0 || End > CSS.size() || End <= Start)
            continue;
        // Leading ../ steps are dropped and the rest is looked up from the package folder:
        // ../fonts/a.ttf becomes OEBPS/fonts/a.ttf for a package in OEBPS/.
        while (Address.startsWith(u"../"))
            Address.remove(0, 3);
        const QString Path = PackageFolder + Address;
        QByteArray Font;
        if (!ReadEntryBytes(Path, Font))
            continue;
        // WOFF data goes in as it is; fonts under other names are converted, because the rule
        // written below declares woff.
        if (!Path.endsWith(u".woff", Qt::CaseInsensitive)) {
            try {
                Font = TOTFFont::ConvertToWOFF(Font, QString());
            } catch (const Exception&) {
                continue;
            }
        }
        if (!Font.isEmpty())
            Edits.Replace(Start, End,
                          QStringLiteral("url('data:font/woff;base64,") + Base64EncodeRaw(Font)
                              + QStringLiteral("') format('woff')"));
    }
    return Edits.AppliedTo(CSS);
}
