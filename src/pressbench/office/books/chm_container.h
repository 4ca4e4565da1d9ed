#pragma once
// One page of a compiled-help archive as self-contained HTML: linked style
// sheets inlined, links turned into "doc?name=" document links, scripts
// removed and pictures embedded; references that the archive does not hold
// are dropped. The page comes in as a TCHMPageStream that
// carries its bytes and the reader of its archive.
//
// Loading opens the archive itself: a file "x.chm" (or a stream or bytes of
// one) gives its default page; a name "x.chm\sub\page.chm", as the link
// rewriting writes it, gives the entry "sub/page.htm" of "x.chm" (".chml"
// stands for ".html").

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QBuffer>
#include <QString>

#include <memory>

class TCHMFile;

// The bytes of one page, the archive they come from and the page's entry
// name, from whose folder its references resolve.
class TCHMPageStream : public QBuffer
{
public:
    TCHMPageStream(const QByteArray& Page, TCHMFile* AFile, const QString& AName = QString());
    TCHMFile* File;
    QString Name;
};

class TCHMContainer : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TCHMContainer)

public:
    TCHMContainer();
    ~TCHMContainer() override;

    void Parse() override;
    bool IsTextFormat() override { return true; }

    // An archive file or a page inside one; EFOpenError when the archive
    // cannot be opened, EHtOfficeFileCorrupted when it is no archive or has
    // no such page.
    void LoadfromFile(const QString& AFileName) override;
    // A page stream is converted as it is; any other input is an archive.
    void LoadfromStream(QIODevice* Stream) override;
    void LoadfromBytes(const QByteArray& Bytes) override;

    // The href as the page's links are rewritten for archive ArchiveFileName.
    static QString RewriteLink(const QString& Href, const QString& ArchiveFileName);
    // Splits a loaded name into the archive path and the entry ('' for the
    // default page). EHtOfficeFileCorrupted when a link part behind the
    // archive folder ("<folder>\part") holds ".." or an absolute path.
    static void SplitPageName(const QString& Name, QString& Archive, QString& Entry);

private:
    // Opens the archive on Archive (kept by the document) and loads the
    // entry, or the default page when Entry is empty.
    void LoadArchive(std::unique_ptr<QIODevice> Archive, const QString& ArchiveName, const QString& Entry);

    std::unique_ptr<QIODevice> FArchiveStream;
    std::unique_ptr<TCHMFile> FArchive;
};

using TCHMConverterInt = TOfficeConverterInt<TCHMContainer>;
