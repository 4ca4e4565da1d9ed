#pragma once
// EPUB books (EPUB 2 and 3 in an OCF container): one HTML document of the
// book's style sheets, with their fonts embedded as WOFF, followed by the
// bodies of the spine documents in reading order, images as data URIs. In
// text-only mode the plain text of the same documents. Books whose spine
// documents are encrypted (DRM) are refused.
//
// Entry names are looked up without regard to case, and a name that does
// not match exactly is looked for again percent-decoded and by its file
// name with the closest folder.

#include "pressbench/office/base/archive_references.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"

#include <QHash>
#include <QString>

#include <vector>

class TEPUBDocument : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TEPUBDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TEPUBDocument();
    ~TEPUBDocument() override;

    // The OPF package document is MainPart; these are its children.
    THtXMLNode* Spine = nullptr;
    THtXMLNode* Manifest = nullptr;
    // The folder of the OPF file with its "/", or empty; manifest hrefs are
    // relative to it.
    QString PackageFolder;
    // The name under which the last text entry was read, and why the last
    // one gave no text (not in the book, or the archive's reason).
    QString FoundName;
    QString EntryFailure;
    int TolerantHits = 0;
    int SpineDocuments = 0;
    int DocumentsRead = 0;

    void Parse() override;
    // Text-only mode: the spine documents' text (extracted on first call);
    // a callback answering false stops with an empty text. Otherwise the
    // HTML's text.
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    // The entry PackageFolder + Name (any case); nothing for external
    // references.
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    bool FixedLayout() override { return false; }

    // The entry index of Name, -1 when none: exact, percent-decoded, then by
    // file name with the longest shared folder tail (a tie finds nothing).
    int FindEntryTolerant(const QString& Name);
    // UTF-8 text of the entry, exact name first; empty when it cannot be
    // read. Sets FoundName and EntryFailure.
    QString ReadTextEntry(const QString& Name);
    // Appends the entry's plain text to the HTML buffer; false when it
    // cannot be read.
    bool ExtractEntryText(const QString& Name);
    // The bytes of the entry (any case); false when empty or unreadable.
    bool ReadEntryBytes(const QString& Name, QByteArray& Bytes);
    // The style sheet with each @font-face source that names a package
    // font replaced by the font as WOFF data.
    QString EmbedFontsInto(const QString& CSS);

private:
    // EHtOfficeFileProtected when a spine document is encrypted.
    void CheckDRM();
    void ReadMetadata();
    void WriteBook();
    // The text of every spine document; false when the callback stopped.
    bool ExtractBookText(const THtTextCallback& OnText);
    void AddSpineDocument(const QString& Href);
    // Pages and style sheets load only entries of the book: pictures as
    // data URIs (or through ImagePath when they are not embedded).
    TArchiveReferences BookReferences();
    void CheckReadable();
    // The manifest item of a spine child whose media type holds "html".
    THtXMLNode* SpineItem(const THtXMLNode& ItemRef) const;
    int EntryIndex(const QString& Name) const;

    QHash<QString, int> FEntries;   // lower-cased name -> entry
    QHash<QString, int> FManifest;  // item id -> child index
    QHash<QString, std::vector<int>> FBaseNames;
    bool FBaseNamesBuilt = false;
};

using TEPUBConverterInt = TOfficeConverterInt<TEPUBDocument>;
