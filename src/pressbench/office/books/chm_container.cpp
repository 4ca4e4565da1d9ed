/*
 * Loads one page of a compiled-help archive and turns it into self-contained HTML. The loaders
 * settle archive and entry, and LoadArchive opens the archive, finds the page and passes its bytes
 * on as a TCHMPageStream, which Parse expects as its input. That stream only points at the reader
 * held in FArchive, so the reader must live until Parse is done. RewriteLink and SplitPageName are
 * counterparts: a change to the names the one writes needs a matching change in the other.
 */
#include "pressbench/office/books/chm_container.h"

#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/archive_references.h"
#include "pressbench/office/books/chm_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString DocLinkPrefix = QStringLiteral("doc?name=");

QString WithoutLeadingBackslash(QString Name)
{
    if (Name.startsWith(u'\\'))
        Name.remove(0, 1);
    return Name;
}

// The folder of a file name with its trailing separator.
QString FolderOf(const QString& FileName)
{
    const qsizetype Slash = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    return FileName.left(Slash + 1);
}

bool EndsWithNoCase(const QString& Text, QStringView Suffix)
{
    return Text.endsWith(Suffix, Qt::CaseInsensitive);
}

bool IsSeparator(QChar C)
{
    return C == u'/' || C == u'\\';
}

// Where a document link's part behind "<archive folder>\" starts: behind
// the first backslash at the name's start or right after a separator; -1
// for a name that no link made.
qsizetype LinkPartStart(const QString& Name)
{
    for (qsizetype I = 0; I < Name.size(); ++I)
        if (Name[I] == u'\\' && (I == 0 || IsSeparator(Name[I - 1])))
            return I + 1;
    return -1;
}

// Whether a link part could name a file outside the archive's folder: an
// absolute path (also with a drive) or a ".." segment anywhere.
bool LeavesFolder(QStringView Part)
{
    if (!Part.isEmpty() && IsSeparator(Part.front()))
        return true;
    if (Part.size() >= 2 && Part[1] == u':')
        return true;
    qsizetype Start = 0;
    // Runs one step past the end, so that a last segment such as the ".." of "a\.." is compared
    // too; a name like "..a" is no match.
    for (qsizetype I = 0; I <= Part.size(); ++I) {
        if (I < Part.size() && !IsSeparator(Part[I]))
            continue;
        if (Part.mid(Start, I - Start) == u"..")
            return true;
        Start = I + 1;
    }
    return false;
}

[[noreturn]] void NoPage(const QString& Name)
{
    throw EHtOfficeFileCorrupted(QStringLiteral("No compiled-help page \"%1\"").arg(Name));
}

}  // namespace

TCHMPageStream::TCHMPageStream(const QByteArray& Page, TCHMFile* AFile, const QString& AName) : File(AFile), Name(AName)
{
    setData(Page);
    open(QIODevice::ReadOnly);
}

TCHMContainer::TCHMContainer() = default;
TCHMContainer::~TCHMContainer() = default;

QString TCHMContainer::RewriteLink(const QString& Href, const QString& ArchiveFileName)
{
    QString Result = Href;
    if (Result.endsWith(u".htm"))
        Result.replace(Result.size() - 3, 3, QStringLiteral("chm"));
    else if (Result.endsWith(u".html"))
        Result.replace(Result.size() - 4, 4, QStringLiteral("chml"));
    if (Result.startsWith(u"ms-its:")) {
        Result.remove(0, 7);
        Result.replace(QStringLiteral("::"), QStringLiteral("\\"));
        Result.replace(QStringLiteral("//"), QStringLiteral("\\"));
        Result.replace(u'/', u'\\');
        // In archive "C:/h/a.chm", the link "ms-its:b.chm::/sub/p.htm" has become
        // "b.chm\\sub\p.chm" by now and gives "doc?name=C:/h/\b.chm\\sub\p.chm". The backslash
        // right behind the folder's slash is the mark that LinkPartStart looks for.
        return DocLinkPrefix + FolderOf(ArchiveFileName) + u'\\' + WithoutLeadingBackslash(Result);
    }
    if (Result.startsWith(u"http") || Result.startsWith(u"mailto") || Result.startsWith(u'#'))
        return Result;
    // "page.htm" in archive "C:/h/a.chm" gives "doc?name=C:/h/a.chm\page.chm".
    return DocLinkPrefix + ArchiveFileName + u'\\' + Result;
}

void TCHMContainer::SplitPageName(const QString& Name, QString& Archive, QString& Entry)
{
    // Links of a page reach archives in the folder of the page's archive
    // and below it, never beside or above it.
    const qsizetype Part = LinkPartStart(Name);
    if (Part >= 0 && LeavesFolder(QStringView(Name).mid(Part)))
        throw EHtOfficeFileCorrupted(
            QStringLiteral("Compiled-help page \"%1\" lies outside the folder of its archive").arg(Name));
    const qsizetype Split = Name.indexOf(QStringLiteral(".chm\\"), 0, Qt::CaseInsensitive);
    // "x.chm\sub\page.chm" is split at the first ".chm\", so the page's own ending does not
    // matter: archive "x.chm", entry "sub\page.chm". Without such a place the whole name is the
    // archive.
    Archive = Split < 0 ? Name : Name.left(Split + 4);
    Archive = QDir::cleanPath(QString(Archive).replace(u'\\', u'/'));
    Entry.clear();
    if (Split < 0)
        return;
    Entry = Name.mid(Split + 5).replace(u'\\', u'/');
    // The fragment goes before the endings are compared, or "page.chm#top" would not turn back
    // into "page.htm".
    const qsizetype Fragment = Entry.indexOf(u'#');
    if (Fragment >= 0)
        Entry.truncate(Fragment);
    while (Entry.startsWith(u'/'))
        Entry.remove(0, 1);
    if (EndsWithNoCase(Entry, u".chm"))
        Entry.replace(Entry.size() - 3, 3, QStringLiteral("htm"));
    else if (EndsWithNoCase(Entry, u".chml"))
        Entry.replace(Entry.size() - 4, 4, QStringLiteral("html"));
}

void TCHMContainer::LoadArchive(std::unique_ptr<QIODevice> Archive, const QString& ArchiveName, const QString& Entry)
{
    // The old reader must go before the stream it reads from is replaced.
    FArchive.reset();
    FArchiveStream = std::move(Archive);
    FArchive = std::make_unique<TCHMFile>(FArchiveStream.get(), ArchiveName);
    if (!FArchive->ReadHeaders())
        throw EHtOfficeFileCorrupted(QStringLiteral("Not a compiled-help archive"));
    FArchive->LoadDirectory();
    // An archive with neither a usable default topic nor an .htm or .html entry ends in NoPage
    // with an empty name.
    const QString PageName = Entry.isEmpty() ? FArchive->DefaultPage() : Entry;
    const TCHMContentObject* Page = PageName.isEmpty() ? nullptr : FArchive->FindEntry(PageName);
    if (!Page)
        NoPage(PageName);
    QByteArray Bytes;
    FArchive->ReadEntryContent(*Page, Bytes);
    LoadOwnedInput(std::make_unique<TCHMPageStream>(Bytes, FArchive.get(), Page->Name));
}

void TCHMContainer::LoadfromFile(const QString& AFileName)
{
    QString ArchiveName;
    QString Entry;
    // Split first, so that a refused name throws before FileName changes. Only the archive part
    // goes on to LoadArchive, since rewritten links are built on it.
    SplitPageName(AFileName, ArchiveName, Entry);
    FileName = AFileName;
    ShortName = QFileInfo(AFileName).fileName();
    auto File = std::make_unique<QFile>(ArchiveName);
    if (!File->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(ArchiveName, File->errorString()));
    LoadArchive(std::move(File), ArchiveName, Entry);
}

void TCHMContainer::LoadfromStream(QIODevice* Stream)
{
    // A page stream already holds a single page, so it goes to the base class; further down its
    // bytes would be taken for an archive.
    if (dynamic_cast<TCHMPageStream*>(Stream)) {
        THtOfficeDocument::LoadfromStream(Stream);
        return;
    }
    if (!Stream)
        throw EHtOfficeException(QStringLiteral("Input stream is null"));
    LoadfromBytes(Stream->readAll());
}

void TCHMContainer::LoadfromBytes(const QByteArray& Bytes)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Bytes);
    Buffer->open(QIODevice::ReadOnly);
    // Bare bytes name no entry, so the default page is loaded; FileName as it stands becomes the
    // archive name in rewritten links.
    LoadArchive(std::move(Buffer), FileName, QString());
}

void TCHMContainer::Parse()
{
    auto* Page = dynamic_cast<TCHMPageStream*>(InputStream);
    if (!Page || !Page->File)
        return;
    TCHMFile& File = *Page->File;
    const QByteArray Bytes = Page->data().left(qsizetype(StreamSize));
    TArchiveReferences References;
    References.ReadEntry = [&File](const QString& Name) {
        // GetEntryBytes leaves its target alone for an unknown name, so the result is then an
        // empty array.
        QByteArray Entry;
        File.GetEntryBytes(Name, Entry);
        return Entry;
    };
    THtmlNode Root;
    Root.Parse(DecodeCHMText(Bytes));
    IHtNodeListPtr Links = Root.XPath(QStringLiteral("//link"), false);
    for (int I = 0; I < Links->GetCount(); ++I) {
        THtNode* Link = Links->GetNode(I);
        if (Link->GetAttribute(u"rel").compare(u"stylesheet", Qt::CaseInsensitive) != 0)
            continue;
        const TCHMContentObject* Sheet = File.FindEntry(WithoutLeadingBackslash(Link->GetAttribute(u"href")));
        const QString CSS = Sheet ? File.GetEntryText(*Sheet) : QString();
        // A sheet that is absent or empty leaves the link in the tree for ConfineTree.
        if (CSS.isEmpty())
            continue;
        Link->SetTag(QStringLiteral("style"));
        if (THtAttributes* Attributes = Link->Attributes())
            Attributes->Clear();
        // Addresses in a sheet count from the sheet's folder and not the page's, so they are
        // settled before the text becomes part of the page.
        Link->SetContent(References.ConfineStyleSheet(CSS, FolderOf(Sheet->Name)));
    }
    IHtNodeListPtr Anchors = Root.XPath(QStringLiteral("//a"), false);
    for (int I = 0; I < Anchors->GetCount(); ++I) {
        THtNode* Anchor = Anchors->GetNode(I);
        const QString Href = Anchor->GetAttribute(u"href");
        if (!Href.isEmpty())
            Anchor->SetAttr(QStringLiteral("href"), RewriteLink(Href, File.ArchiveFileName));
    }
    References.ConfineTree(Root, FolderOf(Page->Name).replace(u'\\', u'/'));
    HTML.Add(Root.GetOuterHTML());
}
