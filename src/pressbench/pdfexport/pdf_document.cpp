/*
 * Builds a PDF as a tree of numbered objects and writes that tree to a stream. The constructor
 * takes the installed font families from a process-wide cache, or works them out, and ends in
 * NewDoc, which drops any earlier tree and lays out the catalog, page tree, info and optional
 * parts. Pages, fonts, images, links and bookmarks then join the cross-reference table, which
 * numbers them. A save runs from SaveToStreamDirectBegin to SaveToStreamDirectEnd; calls of
 * SaveToStreamDirectPageFlush in between write what is complete early. A byte offset above 0 in
 * the table marks an object as written, so no object goes out twice.
 */
#include "pressbench/pdfexport/pdf_document.h"

#include "pressbench/pdfexport/crc32c.h"
#include "pressbench/pdfexport/pdf_deflate_worker.h"
#include "pressbench/pdfexport/pdf_encryption.h"
#include "pressbench/pdfexport/pdf_xmp.h"
#include "pressbench/pdfexport/pdf_xref.h"
#include "pressbench/pdfexport/srgb_profile.h"

#include "pressbench/dom/ht_checksums.h"

#include "platform/codepage/windows_code_pages.h"
#include "platform/core/safe_save.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_match.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

const char* const PDF_PRODUCER = "Quillmark PDF engine 1.18.7650";

namespace {

struct TPaperDims
{
    quint32 Width, Height;
};
// SetDefaultPaperSize indexes this by TPDFPaperSize, so the rows must keep the order of that
// enumeration. The smaller side comes first, which makes each row a portrait size.
constexpr TPaperDims PaperSizes[] = {{595, 842},   {419, 595},   {842, 1190}, {1190, 1683},
                                     {1683, 2382}, {2382, 3369}, {612, 792},  {612, 1008}};

// The GDI character set that goes with a Windows code page, such as 204 for 1251. Code pages
// without an entry, 1252 among them, give 0, which is ANSI_CHARSET.
int CharSetOfCodePage(unsigned CodePage)
{
    static const QHash<unsigned, int> CharSets = {{1250, 238}, {1251, 204}, {1253, 161}, {1254, 162}, {1255, 177},
                                                  {1256, 178}, {1257, 186}, {1258, 163}, {874, 222},  {932, 128},
                                                  {936, 134},  {949, 129},  {950, 136},  {10000, 77}};
    return CharSets.value(CodePage, 0);
}

// The one order for family lists. Sorting and the binary search in TrueTypeFamilyIndex must both
// use it, or the search misses names that are there.
bool FamilyLess(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) < 0;
}

// The installed families a document starts with, sorted, and the names the
// platform binds to a face of another name. Every document of the same fonts
// finds the same, and working them out takes the whole family list and a
// realized font per name, so they are kept while the installed families
// (Scalable) and the private faces (Generation) stay.
struct TFamilyBindings
{
    // Held whenever the fields below are read or written.
    std::mutex Lock;
    // The unsorted list Sorted was made from; a document whose own list differs cannot use the
    // cache.
    QStringList Scalable;
    // The private faces Unbound was worked out with. Sorted does not depend on it.
    quint64 Generation = 0;
    // False until the first document has stored its lists.
    bool Known = false;
    QStringList Sorted;
    QSet<QString> Unbound;  // lower case
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
TFamilyBindings& FamilyBindings()
{
    static TFamilyBindings Value;
    return Value;
}

QStringList SortedInstalledFamilies(const QStringList& Scalable)
{
    // Vertical families, marked by a leading @, are left out. Only a repeat right behind its twin
    // is dropped, so this counts on equal names standing together in Scalable.
    QStringList Families;
    for (const QString& Family : Scalable)
        if (!Family.startsWith(u'@') && (Families.isEmpty() || Families.last() != Family))
            Families.append(Family);
    // Ladders name Windows families: those the alias table maps to an
    // installed family count as installed, under their own names.
    for (const QString& Family : LadderFamilyNames())
        if (FamilyInstalled(Family) && !Families.contains(Family, Qt::CaseInsensitive))
            Families.append(Family);
    // Must follow the ladder names, which were appended at the end whatever their place in the
    // alphabet.
    std::sort(Families.begin(), Families.end(), FamilyLess);
    return Families;
}

// The family (or PostScript) name's printable ASCII bytes, a CRC-32C of
// the name when it had others, and the style suffix.
QByteArray PdfBaseName(const QByteArray& Source, bool Bold, bool Italic)
{
    QByteArray Result;
    bool NonAscii = false;
    for (char C : Source) {
        // Spaces and control characters are dropped without setting the flag, so "Arial Black"
        // becomes "ArialBlack" with no checksum. A byte above 126 is dropped and sets it.
        NonAscii = NonAscii || uchar(C) > 126;
        if (uchar(C) > 32 && uchar(C) <= 126)
            Result += C;
    }
    // Names that differ only in their dropped non-ASCII bytes would otherwise end up the same. The
    // checksum runs over the whole of Source and is padded to eight hex digits.
    if (NonAscii)
        Result += QByteArray::number(Crc32C(0, Source), 16).rightJustified(8, '0');
    if (Bold && Italic)
        Result += ",BoldItalic";
    else if (Italic)
        Result += ",Italic";
    else if (Bold)
        Result += ",Bold";
    return Result;
}

// The UTF-8 PostScript name (3, 1, 0x409, id 6) of a format 0 "name" table.
QByteArray PostScriptNameOf(const QByteArray& Name)
{
    // A big-endian word, or -1 when it would reach past the table. No real word is negative, so
    // the comparisons below fail on a short table without checks of their own.
    const auto U16 = [&](qsizetype At) -> int {
        return At + 2 <= Name.size() ? (uchar(Name[At]) << 8) | uchar(Name[At + 1]) : -1;
    };
    if (U16(0) != 0)
        return QByteArray();
    const int Count = U16(2);
    const int Storage = U16(4);
    for (int i = 0; i < Count; ++i) {
        const qsizetype R = 6 + 12 * qsizetype(i);
        // The last word of the 12-byte record: when it can be read, so can the five before it.
        if (U16(R + 10) < 0)
            break;
        if (U16(R) != 3 || U16(R + 2) != 1 || U16(R + 4) != 0x409 || U16(R + 6) != 6)
            continue;
        // The length counts bytes, and the start is relative to the string storage, whose own
        // offset is in the table header.
        const qsizetype Length = U16(R + 8);
        const qsizetype Start = qsizetype(Storage) + U16(R + 10);
        if (Start + Length > Name.size())
            return QByteArray();
        QString Text;
        // The string is UTF-16 in big-endian order, one code unit per round; an odd last byte is
        // ignored.
        for (qsizetype k = 0; k + 1 < Length; k += 2)
            Text += QChar(char16_t(U16(Start + k)));
        return Text.toUtf8();
    }
    return QByteArray();
}

// Face names compare without case for characters below 256.
bool SameFaceName(const QString& A, const QString& B)
{
    // The loop below indexes both names by the length of the first, so the lengths must agree
    // before it runs.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        const char16_t a = A[i].unicode(), b = B[i].unicode();
        if (a == b)
            continue;
        // Above 255 only identical characters match: names that differ in the case of a Greek
        // letter count as different faces.
        if (a > 255 || b > 255 || QChar(a).toLower() != QChar(b).toLower())
            return false;
    }
    return true;
}

}  // namespace

TPdfDocument::TPdfDocument(bool AUseOutlines, unsigned ACodePage, bool APDFA1,
                           std::unique_ptr<TPdfEncryption> AEncryption)
    : FUseOutlines(AUseOutlines),
      // Documents default to the Windows ANSI code page of the formats.
      FCodePage(ACodePage ? ACodePage : CP_WINANSI), FCharSet(CharSetOfCodePage(FCodePage)),
      fPDFA(APDFA1 ? pdfa1B : pdfaNone), fEncryption(std::move(AEncryption))
{
    // AddPage makes its pages through this function, so another page class can be put in its
    // place.
    fTPdfPageClass = [](TPdfDocument* Doc) { return new TPdfPage(Doc); };
    FDC = CreateCompatibleDC(HDC());
    FCanvas = std::make_unique<TPdfCanvas>(this);
    FBindingFamilies = ScalableFontFamilies();
    FBindingGeneration = PrivateFontGeneration();
    TFamilyBindings& Bindings = FamilyBindings();
    bool Known = false;
    {
        // The lock covers only the copying. The slow listing further down runs without it, so two
        // documents that start together may both do that work, and the one that stores last stays
        // in the cache.
        std::lock_guard Guard(Bindings.Lock);
        if (Bindings.Known && Bindings.Scalable == FBindingFamilies) {
            Known = true;
            FTrueTypeFonts = Bindings.Sorted;
            // The sorted list holds for the same installed families, but whether a name is unbound
            // also depends on the private faces, so those answers are taken over only within one
            // generation.
            if (Bindings.Generation == FBindingGeneration)
                FUnboundFamilies = Bindings.Unbound;
        }
    }
    if (!Known) {
        FTrueTypeFonts = SortedInstalledFamilies(FBindingFamilies);
        std::lock_guard Guard(Bindings.Lock);
        Bindings.Scalable = FBindingFamilies;
        Bindings.Sorted = FTrueTypeFonts;
        Bindings.Known = true;
        Bindings.Generation = FBindingGeneration;
        // These names were tested against another set of installed families and may be bound now.
        Bindings.Unbound.clear();
    }
    // Everything up to here is sorted and open to binary search. TrueTypeFamilyIndex appends later
    // finds beyond this count.
    FSortedFamilyCount = FTrueTypeFonts.size();
    fFallback = std::make_unique<TPdfFontFallback>(*this);
    // Comes last because it goes through FreeDoc, which already uses the canvas.
    NewDoc();
}

TPdfDocument::~TPdfDocument()
{
    // The fonts must go while the DC still exists, as FreeDoc may have to replace the DC to
    // release the one selected into it.
    FreeDoc();
    DeleteDC(FDC);
}

TPdfDeflateWorker& TPdfDocument::DeflateWorker()
{
    // Made at the first request, so a document that never asks for packing has no worker. The
    // check takes no lock, so calls must not run at the same time on several threads.
    if (!fDeflateWorker)
        fDeflateWorker = std::make_unique<TPdfDeflateWorker>();
    return *fDeflateWorker;
}

// Takes the document apart in an order that leaves nothing pointing at a deleted object: first the
// canvas page and the lists of plain pointers, then fonts and kept objects, and the table last. It
// copes with a document that has no table yet, as on the first call from NewDoc.
void TPdfDocument::FreeDoc()
{
    fLastOutline = nullptr;
    FCanvas->SetPage(nullptr);
    fRawPages.clear();
    fBookMarks.clear();
    fMissingBookmarks.clear();
    FXObjectList.reset();
    // A fresh DC holds none of the fonts about to be deleted (a DC's first
    // font can only be replaced, never taken out).
    if (fDCFontSelected) {
        DeleteDC(FDC);
        FDC = CreateCompatibleDC(HDC());
        // The remembered font came with the deleted DC; SelectFontIntoDC would otherwise put it
        // into the new one.
        fSelectedDCFontOld = HGDIOBJ();
        fDCFontSelected = false;
    }
    // Newest first, here and below, so an object may still refer to one made before it while it is
    // destroyed.
    while (!FFontList.empty())
        FFontList.pop_back();
    while (!FObjectList.empty())
        FObjectList.pop_back();
    FTrailer.reset();
    // The trailer and the XObject list were built with a pointer to the table, so it outlives
    // both.
    FXref.reset();
    // Info tests its pointer to decide whether to make a new object, and AddPage tests
    // FCurrentPages, so none of these may keep an old address.
    FRoot = nullptr;
    FInfo = nullptr;
    FOutlineRoot = nullptr;
    FCurrentPages = nullptr;
    FMetaData = nullptr;
}

// Makes a dictionary that the table owns and numbers, so others can refer to it. With AtTheEnd it
// is held back from page flushes until SaveToStreamDirectEnd, which suits dictionaries that still
// change while pages are added.
TPdfDictionary* TPdfDocument::NumberedDictionary(bool AtTheEnd)
{
    auto* Dict = new TPdfDictionary(FXref.get());
    FXref->AddObject(Dict);
    Dict->SetSaveAtTheEnd(AtTheEnd);
    return Dict;
}

// Starts an empty document and loses all pages, fonts and images of the last one. Settings such as
// fPDFA, FUseOptionalContent and fFileFormat stay and decide what is built, which is why the
// setters of the first two call this again.
void TPdfDocument::NewDoc()
{
    FreeDoc();
    // Must come first: all the objects below are created against this table.
    FXref = std::make_unique<TPdfXref>();
    FTrailer = std::make_unique<TPdfTrailer>(FXref.get());
    FXObjectList = std::make_unique<TPdfArray>(FXref.get());

    FRoot = Keep(std::make_unique<TPdfCatalog>(this));
    // Written at the end, since the catalog can still gain entries up to the start of a save.
    FRoot->SetData(NumberedDictionary(true));
    FRoot->Data()->AddItem("Type", "Catalog");
    FTrailer->Attributes().AddItem("Root", FRoot->Data());
    FRoot->SetPageLayout(plSinglePage);
    if (FUseOutlines) {
        FOutlineRoot = Keep(std::make_unique<TPdfOutlineRoot>(this));
        FRoot->Data()->AddItem("Outlines", FOutlineRoot->Data());
    }
    Info()->SetCreationDate(QDateTime::currentDateTime());
    FCurrentPages = CreatePages(nullptr);

    if (FUseOptionalContent) {
        // Optional content came with PDF 1.5. The format is only raised here, so 1.6 stays 1.6.
        fFileFormat = std::max(fFileFormat, pdf15);
        auto Properties = std::make_unique<TPdfDictionary>(FXref.get());
        // Groups are visible unless OFF lists them. The arrays are created empty because
        // CreateOptionalContentGroup and CreateOptionalContentRadioGroup look them up by name and
        // add to them without a check.
        auto D = std::make_unique<TPdfDictionary>(FXref.get());
        D->AddItem("BaseState", "ON");
        D->AddItem("OFF", std::make_unique<TPdfArray>(FXref.get()));
        D->AddItem("Order", std::make_unique<TPdfArray>(FXref.get()));
        D->AddItem("ListMode", "AllPages");
        D->AddItem("RBGroups", std::make_unique<TPdfArray>(FXref.get()));
        Properties->AddItem("D", std::move(D));
        Properties->AddItem("OCGs", std::make_unique<TPdfArray>(FXref.get()));
        FRoot->Data()->AddItem("OCProperties", std::move(Properties));
    }

    if (fPDFA != pdfaNone) {
        // PDF/A-1 builds on PDF 1.4, so 1.3 is raised to it; higher formats are left alone.
        if (fFileFormat == pdf13)
            fFileFormat = pdf14;
        // The PDF/A standard forbids encryption, so the combination is refused instead of giving
        // up one of the two.
        if (fEncryption)
            throw EPdfInvalidOperation(QStringLiteral("PDF/A not allowed when encryption is enabled"));
        fUseFontFallBack = true;
        auto Intent = std::make_unique<TPdfDictionary>(FXref.get());
        Intent->AddItem("Type", "OutputIntent");
        Intent->AddItem("S", "GTS_PDFA1");
        Intent->AddItemText("OutputConditionIdentifier", "sRGB");
        Intent->AddItemText("RegistryName", "http://www.color.org");
        auto* Profile = new TPdfStream(this);  // owned by the table
        // The number of colour components in the ICC profile, three for RGB.
        Profile->Attributes().AddItem("N", 3);
        Profile->Writer().Add(SRgbIccProfile());
        Intent->AddItem("DestOutputProfile", Profile);
        auto Intents = std::make_unique<TPdfArray>(FXref.get());
        Intents->AddItem(std::move(Intent));
        FRoot->Data()->AddItem("OutputIntents", std::move(Intents));
        // Has no content yet: SaveToStreamDirectBegin fills it, when title, author and dates have
        // their final values.
        FMetaData = new TPdfStream(this);  // owned by the table
        FMetaData->SetFilter(QByteArray());
        FMetaData->Attributes().AddItem("Subtype", "XML");
        FMetaData->Attributes().AddItem("Type", "Metadata");
        FRoot->Data()->AddItem("MarkInfo", std::make_unique<TPdfRawText>("<</Marked true>>"));
        FRoot->Data()->AddItem("Metadata", FMetaData);
        FRoot->Data()->AddItem("StructTreeRoot", std::make_unique<TPdfDictionary>(FXref.get()));
    }

    // PDF/A requires a file identifier, and an encrypted file needs one as well. Other files go
    // without.
    if (fPDFA != pdfaNone || fEncryption) {
        std::random_device Random;
        QByteArray Seed(16, Qt::Uninitialized);
        for (char& C : Seed)
            C = char(Random() & 0xFF);
        const THtBytes Digest = MD5Bytes(Seed);
        fFileID = QByteArray(Digest.constData(), Digest.size());
        const QByteArray Hex = "<" + fFileID.toHex() + ">";
        auto ID = std::make_unique<TPdfArray>(FXref.get());
        // The first string stays with a file for life and the second changes with each update; in
        // a newly made file they are equal.
        ID->AddItem(std::make_unique<TPdfRawText>(Hex));
        ID->AddItem(std::make_unique<TPdfRawText>(Hex));
        FTrailer->Attributes().AddItem("ID", std::move(ID));
    }
    // Comes after the identifier is set, so the document handed over already has its fFileID.
    if (fEncryption)
        fEncryption->AttachDocument(this);
}

// Appends a page to the current Pages node and points the canvas at it, so whatever is drawn next
// lands there. The pages before it stay in the document.
TPdfPage* TPdfDocument::AddPage()
{
    if (!FCurrentPages)
        throw EPdfInvalidOperation(QStringLiteral("AddPage"));
    TPdfPage* Page = fTPdfPageClass(this);
    // PDF wants Kids to hold references, so the page gets its object number before it joins the
    // array.
    FXref->AddObject(Page);
    fRawPages.push_back(Page);
    TPdfArray* Kids = FCurrentPages->PdfArrayByName("Kids");
    Kids->AddItem(Page);
    // Taken from the array itself, so the count cannot drift away from the pages it describes.
    FCurrentPages->AddItem("Count", Kids->ItemCount());
    Page->AddItem("Type", "Page");
    Page->AddItem("Parent", FCurrentPages);
    auto Resources = std::make_unique<TPdfDictionary>(FXref.get());
    Resources->AddItem("Font", std::make_unique<TPdfDictionary>(FXref.get()));
    Resources->AddItem("XObject", std::make_unique<TPdfDictionary>(FXref.get()));
    Resources->AddItem("ProcSet", TPdfArray::CreateNames(FXref.get(), {"PDF", "Text", "ImageC"}));
    Page->AddItem("Resources", std::move(Resources));
    Page->AddItem("Contents", new TPdfStream(this));  // owned by the table
    FCanvas->SetPage(Page);
    return Page;
}

// Adds an empty node to the page tree. Without a Parent, or with one that is no Pages node, the
// new node becomes the root in the catalog.
TPdfDictionary* TPdfDocument::CreatePages(TPdfDictionary* Parent)
{
    TPdfDictionary* Pages = NumberedDictionary(true);
    Pages->AddItem("Type", "Pages");
    Pages->AddItem("Kids", std::make_unique<TPdfArray>(FXref.get()));
    Pages->AddItem("Count", 0);
    if (Parent && Parent->TypeOf() == "Pages") {
        TPdfArray* Kids = Parent->PdfArrayByName("Kids");
        Kids->AddItem(Pages);
        Pages->AddItem("Parent", Parent);
    } else
        FRoot->SetPages(Pages);
    return Pages;
}

// Makes the info dictionary on first use and enters it in the trailer. FreeDoc clears the pointer,
// so each new document gets its own.
TPdfInfo* TPdfDocument::Info()
{
    if (!FInfo) {
        FInfo = Keep(std::make_unique<TPdfInfo>());
        FInfo->SetData(NumberedDictionary(true));
        FInfo->Data()->AddItemText("Producer", PDF_PRODUCER);
        FTrailer->Attributes().AddItem("Info", FInfo->Data());
    }
    return FInfo;
}

// Throws when the document was made without outlines, so the result is never null. CreateOutline
// returns null in that case instead.
TPdfOutlineRoot* TPdfDocument::OutlineRoot() const
{
    if (!FOutlineRoot)
        throw EPdfInvalidOperation(QStringLiteral("TPdfDocument.Document is null"));
    return FOutlineRoot;
}

// Also returns false for a name missing from the list that the platform binds to a face of the
// same name: the lookup has then just appended it.
bool TPdfDocument::AddTrueTypeFont(const QString& TTFName)
{
    if (TrueTypeFamilyIndex(TTFName) >= 0)
        return false;
    FTrueTypeFonts.append(TTFName);
    // Sorting moves families about, so an index obtained before this call may name another family
    // afterwards. The remembered last index is dropped for the same reason.
    std::sort(FTrueTypeFonts.begin(), FTrueTypeFonts.end(), FamilyLess);
    FSortedFamilyCount = FTrueTypeFonts.size();
    FTrueTypeFontLastName.clear();
    FTrueTypeFontLastIndex = -1;
    return true;
}

// Finds the index of a family, trying the last answer, the sorted part, the names appended since,
// and finally the platform itself. Returns -1 for a name the platform would draw with another
// face.
int TPdfDocument::TrueTypeFamilyIndex(const QString& Name)
{
    // Text tends to ask for the same family many times running, and this answers without a search.
    if (FTrueTypeFontLastIndex >= 0
        && (Name == FTrueTypeFontLastName || Name.compare(FTrueTypeFontLastName, Qt::CaseInsensitive) == 0))
        return FTrueTypeFontLastIndex;
    const auto Sorted = FTrueTypeFonts.cbegin() + FSortedFamilyCount;
    // The search gives the first family not less than Name, which need not be Name: with Arial and
    // Verdana listed, Calibri leads to Verdana, and the comparison below turns that into -1.
    const auto It = std::lower_bound(FTrueTypeFonts.cbegin(), Sorted, Name, FamilyLess);
    qsizetype Index = It != Sorted && It->compare(Name, Qt::CaseInsensitive) == 0 ? It - FTrueTypeFonts.cbegin() : -1;
    for (qsizetype i = FSortedFamilyCount; i < FTrueTypeFonts.size() && Index < 0; ++i)
        if (FTrueTypeFonts[i].compare(Name, Qt::CaseInsensitive) == 0)
            Index = i;
    if (Index < 0) {
        // The layout measured with the face the platform binds the name
        // to; the text must be written with the same face.
        const QString Lower = Name.toLower();
        // A name already found unbound is refused here without realizing a font for it again.
        if (Name.isEmpty() || FUnboundFamilies.contains(Lower))
            return -1;
        if (!SameFaceName(RealizedFaceName(Name, false, false), Name)) {
            FUnboundFamilies.insert(Lower);
            NoteUnbound(Lower);
            return -1;
        }
        // Appended and not sorted in, so the indexes given out so far stay valid. With 40 families
        // listed, the new one gets 40 and lies outside the sorted part.
        Index = FTrueTypeFonts.size();
        FTrueTypeFonts.append(Name);
    }
    FTrueTypeFontLastName = Name;
    FTrueTypeFontLastIndex = int(Index);
    return FTrueTypeFontLastIndex;
}

// Passes an unbound name on to documents created later. It is kept back when the cache has moved
// on to other installed families, for which the answer may be wrong.
void TPdfDocument::NoteUnbound(const QString& ALower) const
{
    TFamilyBindings& Bindings = FamilyBindings();
    std::lock_guard Guard(Bindings.Lock);
    if (!Bindings.Known || !(Bindings.Scalable == FBindingFamilies))
        return;
    // With the cache at generation 4 and both this document and the platform at 5, the cache is
    // emptied and moved to 5. With this document at 4 and the platform at 5, its answer is out of
    // date and is dropped.
    if (Bindings.Generation != FBindingGeneration) {
        // Another document's answers are of other private faces.
        if (PrivateFontGeneration() != FBindingGeneration)
            return;
        Bindings.Unbound.clear();
        Bindings.Generation = FBindingGeneration;
    }
    Bindings.Unbound.insert(ALower);
}

// The face the platform really uses for a name. CreateFontW accepts unknown names and the font
// mapper substitutes something, so only the face name read back from a DC tells.
QString TPdfDocument::RealizedFaceName(const QString& Name, bool Bold, bool Italic)
{
    // The DC's own font selection is left as it was.
    const HDC DC = CreateCompatibleDC(FDC);
    // A negative height asks for the character height instead of the cell height.
    const HFONT Font = CreateFontW(-1000, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic ? 1 : 0, 0, 0, DEFAULT_CHARSET,
                                   OUT_TT_PRECIS, 0, 0, 0, Name);
    QString Face;
    SelectObject(DC, Font);
    GetTextFaceW(DC, LF_FACESIZE, Face);
    // The DC goes before the font, as a font must not be deleted while it is selected into a DC.
    DeleteDC(DC);
    DeleteObject(Font);
    return Face;
}

// The PDF name of a font. An ASCII family name serves as it is; for others the font's own
// PostScript name is preferred, and the family name with its checksum is used when the font gives
// none.
QByteArray TPdfDocument::TrueTypeFontPdfName(int AFontIndex, TPdfFontStyles AStyle, TPdfFontTrueType* AFont)
{
    const QString Family = FTrueTypeFonts.value(AFontIndex);
    const bool Bold = AStyle & pfsBold;
    const bool Italic = AStyle & pfsItalic;
    const QByteArray Utf8 = Family.toUtf8();
    if (!AFont || std::all_of(Utf8.cbegin(), Utf8.cend(), [](char C) { return uchar(C) < 127; }))
        return PdfBaseName(Utf8, Bold, Italic);
    SelectFontIntoDC(AFont);
    const QByteArray PostScript = PostScriptNameOf(AFont->ReadFontTable(MAKE_TABLE_TAG('n', 'a', 'm', 'e')));
    return PdfBaseName(PostScript.isEmpty() ? Utf8 : PostScript, Bold, Italic);
}

// Has no font to read, so it works from the family name alone. For a non-ASCII family the result
// can differ from that of the overload above.
QByteArray TPdfDocument::TrueTypeFontPdfName(int AFontIndex, bool Bold, bool Italic) const
{
    return PdfBaseName(FTrueTypeFonts.value(AFontIndex).toUtf8(), Bold, Italic);
}

// Takes ownership of Font. Its resource name comes from the length of the list before it is added,
// so the first is F0 and the next F1.
void TPdfDocument::EnrollFont(TPdfFont* Font)
{
    Font->SetShortCut("F" + QByteArray::number(qsizetype(FFontList.size())));
    Font->Data()->AddItemName("Name", Font->ShortCut());
    FFontList.emplace_back(Font);
}

TPdfFont* TPdfDocument::FindStandardFont(QByteArrayView Name) const
{
    for (const std::unique_ptr<TPdfFont>& Font : FFontList)
        if (!Font->IsTrueType() && Font->Name() == Name)
            return Font.get();
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindTrueTypeFont(int AFontIndex, TPdfFontStyles AStyle, int ACharSet) const
{
    // TrueTypeFamilyIndex gives -1 for an unknown family, which the + 1 below would turn into a
    // search for 0.
    if (AFontIndex < 0)
        return nullptr;
    for (const std::unique_ptr<TPdfFont>& Font : FFontList) {
        auto* TrueType = TrueTypeOf(Font.get());
        // A font stores its family index plus one, so family 0 is looked up as 1. Unicode
        // companions are passed over; they are reached through their WinAnsi font.
        if (TrueType && !TrueType->Unicode() && TrueType->TrueTypeFontsIndex() == AFontIndex + 1
            && TrueType->Style() == AStyle && TrueType->LogFont().lfCharSet == ACharSet)
            return TrueType;
    }
    return nullptr;
}

TPdfFontTrueType* TPdfDocument::FindFontByLogFont(const LOGFONTW& LogFont) const
{
    for (const std::unique_ptr<TPdfFont>& Font : FFontList) {
        auto* TrueType = TrueTypeOf(Font.get());
        if (!TrueType || TrueType->Unicode())
            continue;
        const LOGFONTW& L = TrueType->LogFont();
        // Height is not compared, so one font object serves text of every size.
        if (L.lfWeight == LogFont.lfWeight && L.lfItalic == LogFont.lfItalic && L.lfUnderline == LogFont.lfUnderline
            && L.lfStrikeOut == LogFont.lfStrikeOut && L.lfCharSet == LogFont.lfCharSet
            && SameFaceName(L.lfFaceName, LogFont.lfFaceName))
            return TrueType;
    }
    return nullptr;
}

HDC TPdfDocument::SelectFontIntoDC(const TPdfFontTrueType* Font)
{
    // Puts the DC's first font back before another is selected. What SelectObject returns next is
    // then that first font again and not a font of this document, which may be deleted sooner.
    if (fSelectedDCFontOld)
        SelectObject(FDC, fSelectedDCFontOld);
    fSelectedDCFontOld = SelectObject(FDC, Font->HGDI());
    // Tells FreeDoc to replace the DC before it deletes fonts.
    fDCFontSelected = true;
    return FDC;
}

// Enters a stream of type XObject under a name that pages can refer to. Returns its index, or -1
// when it already carries a name and is left as it is.
int TPdfDocument::RegisterXObject(TPdfObject* AObject, const QByteArray& AName)
{
    auto* Stream = dynamic_cast<TPdfStream*>(AObject);
    if (!AObject)
        throw EPdfInvalidValue(QStringLiteral("RegisterXObject: no AObject"));
    if (!Stream || Stream->Attributes().TypeOf() != "XObject")
        throw EPdfInvalidValue(QStringLiteral("RegisterXObject: no XObject"));
    // AddXObject has numbered its object already, and the same object must not enter the table
    // twice.
    if (AObject->ObjectType() != otIndirectObject)
        FXref->AddObject(AObject);
    if (Stream->Attributes().ValueByName("Name"))
        return -1;
    if (GetXObject(AName))
        throw EPdfInvalidValue(QStringLiteral("RegisterXObject: dup name %1").arg(QString::fromUtf8(AName)));
    const int Index = FXObjectList->AddItem(AObject);
    // GetXObjectIndex finds objects by this entry, so the name must be free before it is set.
    Stream->Attributes().AddItemName("Name", AName);
    return Index;
}

// The checks come before the table takes the object over: when one of them throws, the object
// still belongs to the caller.
int TPdfDocument::AddXObject(const QByteArray& AName, TPdfXObject* AXObject)
{
    const QString Name = QString::fromUtf8(AName);
    if (GetXObject(AName))
        throw EPdfInvalidValue(QStringLiteral("AddXObject: dup name %1").arg(Name));
    if (!AXObject || AXObject->Attributes().TypeOf() != "XObject" || !AXObject->Attributes().ValueByName("Subtype"))
        throw EPdfInvalidValue(QStringLiteral("AddXObject: invalid TPdfImage %1").arg(Name));
    FXref->AddObject(AXObject);
    return RegisterXObject(AXObject, AName);
}

TPdfXObject* TPdfDocument::GetXObject(QByteArrayView AName) const
{
    const int Index = GetXObjectIndex(AName);
    return Index < 0 ? nullptr : dynamic_cast<TPdfXObject*>(FXObjectList->Items(Index));
}

int TPdfDocument::GetXObjectIndex(QByteArrayView AName) const
{
    for (int I = 0; I < FXObjectList->ItemCount(); ++I)
        if (auto* X = dynamic_cast<TPdfXObject*>(FXObjectList->Items(I))) {
            const TPdfName* Name = X->Attributes().PdfNameByName("Name");
            if (Name && Name->Value == AName)
                return I;
        }
    return -1;
}

int TPdfDocument::XObjectCount() const
{
    return FXObjectList->ItemCount();
}

QByteArray TPdfDocument::GetXObjectImageName(const TPdfImageHash& Hash, int Width, int Height) const
{
    // CreateOrGetImage leaves the hash at zero when reuse is turned off, so such images never
    // match and each call makes a new one.
    if (Hash == TPdfImageHash{})
        return QByteArray();
    // The size is compared as well because padded scanlines hide small differences in width:
    // one-bit images 31 and 32 pixels wide both have lines of 4 bytes.
    for (int I = 0; I < FXObjectList->ItemCount(); ++I)
        if (auto* Image = dynamic_cast<TPdfImage*>(FXObjectList->Items(I));
            Image && Image->PixelWidth() == Width && Image->PixelHeight() == Height && Image->Hash() == Hash)
            return Image->Attributes().PdfNameByName("Name")->Value;
    return QByteArray();
}

namespace {

// Four CRC-32C lanes over the palette and the scanlines (with their stride
// rounded to 32 bits, as the bitmap stores them).
TPdfImageHash BitmapHash(const QImage& Image)
{
    TPdfImageHash H{0, 0x5376F6B9, 0x932688C1, 0xBA0A537D};
    // The first two lanes are the same CRC from different starting values. The other two add up
    // their state after each block, so the split into scanlines counts along with the bytes.
    auto Update = [&H](QByteArrayView Block) {
        H[0] = Crc32C(H[0], Block);
        H[1] = Crc32C(H[1], Block);
        H[2] += H[0];
        H[3] += H[1];
    };
    const QList<QRgb> Palette = Image.colorTable();
    if (!Palette.isEmpty())
        Update(QByteArrayView(reinterpret_cast<const char*>(Palette.constData()), Palette.size() * 4));
    // A 24-bit image 5 pixels wide has 120 bits per line, which round up to 128, so 16 bytes.
    const qsizetype Stride = (qsizetype(Image.depth()) * Image.width() + 31) / 32 * 4;
    for (int Y = 0; Y < Image.height(); ++Y)
        Update(QByteArrayView(reinterpret_cast<const char*>(Image.constScanLine(Y)), Stride));
    return H;
}

}  // namespace

// Returns the resource name of a bitmap and draws it when DrawAt is given. Equal bitmaps share one
// XObject, so a logo on every page is stored once. Without a bitmap the name is empty and nothing
// is drawn.
QByteArray TPdfDocument::CreateOrGetImage(const TPdfBitmap* B, const TPdfBox* DrawAt, const TPdfBox* ClipRc)
{
    if (!B)
        return QByteArray();
    const QImage& Image = B->Image;
    TPdfImageHash Hash{};
    // Device and custom formats are hashed in a fixed 24-bit layout, so the result does not depend
    // on how such a bitmap happens to be stored.
    if (!fForceNoBitmapReuse)
        Hash = BitmapHash(B->PixelFormat == pfDevice || B->PixelFormat == pfCustom
                              ? Image.convertToFormat(QImage::Format_BGR888)
                              : Image);
    QByteArray Name = GetXObjectImageName(Hash, Image.width(), Image.height());
    if (Name.isEmpty()) {
        // Numbered by the XObjects registered so far: with three in the list the name is HtImg3.
        Name = "HtImg" + IntToText(XObjectCount());
        TPdfImage* Created;
        // Any value but zero turns JPEG on and is at the same time the quality given to the
        // encoder.
        if (fForceJPEGCompression) {
            QByteArray Jpeg;
            QBuffer Buffer(&Jpeg);
            Buffer.open(QIODevice::WriteOnly);
            Image.convertToFormat(QImage::Format_RGB888).save(&Buffer, "jpeg", fForceJPEGCompression);
            Created = TPdfImage::CreateJpeg(this, Jpeg, false).release();  // owned by the table
            RegisterXObject(Created, Name);
        } else {
            Created = new TPdfImage(this, *B, true);
            AddXObject(Name, Created);  // the table owns it from here
        }
        // Set after registration; from here on GetXObjectImageName can find the image for the next
        // equal bitmap.
        Created->SetHash(Hash);
    }
    if (DrawAt) {
        if (ClipRc)
            FCanvas->DrawXObjectEx(DrawAt->Left, DrawAt->Top, DrawAt->Width, DrawAt->Height, ClipRc->Left, ClipRc->Top,
                                   ClipRc->Width, ClipRc->Height, Name);
        else
            FCanvas->DrawXObject(DrawAt->Left, DrawAt->Top, DrawAt->Width, DrawAt->Height, Name);
    }
    return Name;
}

TPdfDictionary* TPdfDocument::CreateAnnotation(TPdfAnnotationSubType AType, const TPdfRect& ARect,
                                               TPdfAnnotationBorder BorderStyle, int BorderWidth)
{
    TPdfPage* Page = FCanvas->Page();
    TPdfDictionary* Annot = NumberedDictionary(true);
    Annot->AddItem("Type", "Annot");
    Annot->AddItem("Subtype", AType == asTextNotes ? "Text" : "Link");
    Annot->AddItem("F", 4);
    // A solid border of width 1 is the PDF default, so it needs no border dictionary. Otherwise
    // only the entries that differ are written.
    if (BorderStyle != abSolid || BorderWidth != 1) {
        auto BS = std::make_unique<TPdfDictionary>(FXref.get());
        // Indexed by TPdfAnnotationBorder, so the letters must keep the order of that enumeration.
        static const char* const Styles[] = {"S", "D", "B", "I", "U"};
        if (BorderStyle != abSolid)
            BS->AddItem("S", Styles[BorderStyle]);
        if (BorderWidth != 1)
            BS->AddItem("W", BorderWidth);
        Annot->AddItem("BS", std::move(BS));
    }
    Annot->AddItem("Rect", TPdfArray::CreateReals(FXref.get(), {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom}));
    TPdfArray* Annots = Page->PdfArrayByName("Annots");
    if (!Annots) {
        auto Created = std::make_unique<TPdfArray>(FXref.get());
        // Fetched before the move: the array changes owner but not its address, so the pointer
        // stays good for the AddItem below.
        Annots = Created.get();
        Page->AddItem("Annots", std::move(Created));
    }
    Annots->AddItem(Annot);
    return Annot;
}

// Links to a bookmark on the current page. One that does not exist yet puts the link on a waiting
// list, which CreateBookMark works off; if the bookmark never comes, the link stays without a
// destination.
TPdfDictionary* TPdfDocument::CreateLink(const TPdfRect& ARect, const QString& aBookmarkName,
                                         TPdfAnnotationBorder BorderStyle, int BorderWidth)
{
    TPdfDictionary* Link = CreateAnnotation(asLink, ARect, BorderStyle, BorderWidth);
    const auto It = fBookMarks.find(aBookmarkName);
    if (It != fBookMarks.end())
        Link->AddItem("Dest", It->second->GetValue());
    else
        fMissingBookmarks[aBookmarkName].push_back(Link);
    return Link;
}

TPdfDictionary* TPdfDocument::CreateHyperLink(const TPdfRect& ARect, const QString& url,
                                              TPdfAnnotationBorder BorderStyle, int BorderWidth)
{
    TPdfDictionary* Link = CreateAnnotation(asLink, ARect, BorderStyle, BorderWidth);
    TPdfDictionary* Action = NumberedDictionary(true);
    Action->AddItem("S", "URI");
    Action->AddItemTextUTF8("URI", url.toUtf8());
    Link->AddItem("A", Action);
    return Link;
}

TPdfDestination* TPdfDocument::CreateDestination()
{
    return Keep(std::make_unique<TPdfDestination>(this));
}

void TPdfDocument::CreateBookMark(float TopPosition, const QString& aBookmarkName)
{
    if (!FCanvas->HasPage())
        throw EPdfInvalidOperation(QStringLiteral("TPdfDocument.Document is null"));
    // Names must be unique, since links find their destination by name alone.
    if (aBookmarkName.isEmpty() || fBookMarks.count(aBookmarkName))
        throw EPdfInvalidValue(QStringLiteral("Duplicated or void bookmark name \"%1\"").arg(aBookmarkName));
    TPdfDestination* Dest = CreateDestination();
    Dest->SetDestinationType(dtXYZ);
    // Zero leaves the viewer's zoom as it is when the link is followed.
    Dest->SetZoom(0);
    Dest->SetLeft(0);
    Dest->SetTop(DestinationCoordinate(std::nearbyint(TopPosition)));
    // Stored before the waiting links are served; links made later find it here and no longer
    // wait.
    fBookMarks[aBookmarkName] = Dest;
    // Taking the list out removes it, so a waiting link gets its destination once.
    for (TPdfDictionary* Link : fMissingBookmarks.take(aBookmarkName))
        Link->AddItem("Dest", Dest->GetValue());
}

TPdfOutlineEntry* TPdfDocument::CreateOutline(const QString& Title, int Level, float TopPosition)
{
    TPdfOutlineEntry* Parent = fLastOutline;
    // Climbs from the last entry to the nearest one with a lower level, which becomes the parent.
    // After levels 0, 1, 2 a new level 1 passes the 2 and the 1 and stops at the 0. The root has
    // no parent, so the climb ends there at the latest.
    while (Parent && Parent->Level() >= Level && Parent->Parent())
        Parent = Parent->Parent();
    // The first entry of a document has no predecessor and goes directly under the root.
    if (!Parent)
        Parent = FOutlineRoot;
    if (!Parent)
        return nullptr;
    TPdfOutlineEntry* Entry = Parent->AddChild(std::trunc(TopPosition));
    Entry->SetTitle(Title);
    Entry->SetLevel(Level);
    fLastOutline = Entry;
    return Entry;
}

namespace {

// The sub-array that follows Parent in Order (searched depth first); the
// array holding Parent and its index are returned through Holder and At.
bool FindInOrder(TPdfArray* Order, const TPdfObject* Parent, TPdfArray*& Holder, int& At)
{
    // The children of a group stand in an array right behind it. In [Text, [Notes, Images], Grid]
    // a search for Images gives the inner array as Holder and 1 as At. Both are left untouched
    // when nothing is found.
    for (int I = 0; I < Order->ItemCount(); ++I) {
        TPdfObject* Item = Order->Items(I);
        if (Item == Parent) {
            Holder = Order;
            At = I;
            return true;
        }
        if (auto* Sub = dynamic_cast<TPdfArray*>(Item); Sub && FindInOrder(Sub, Parent, Holder, At))
            return true;
    }
    return false;
}

}  // namespace

// Adds a layer, under ParentContentGroup when one is given. Returns null when optional content is
// off, so callers must be ready for that.
TPdfOptionalContentGroup* TPdfDocument::CreateOptionalContentGroup(TPdfOptionalContentGroup* ParentContentGroup,
                                                                   const QString& Title, bool Visible)
{
    if (!FUseOptionalContent)
        return nullptr;
    auto* Group = new TPdfOptionalContentGroup(FXref.get());
    // Several arrays refer to the same group, so it needs an object number before it joins the
    // first of them.
    FXref->AddObject(Group);
    Group->AddItem("Type", "OCG");
    Group->AddItemTextString("Name", Title);
    TPdfDictionary* Properties = FRoot->Data()->PdfDictionaryByName("OCProperties");
    TPdfDictionary* D = Properties->PdfDictionaryByName("D");
    TPdfArray* Order = D->PdfArrayByName("Order");
    if (!ParentContentGroup)
        Order->AddItem(Group);
    else {
        TPdfArray* Holder = nullptr;
        int At = -1;
        // A parent that is missing from Order leaves the new group out of it too, though the group
        // still goes into OCGs.
        if (FindInOrder(Order, ParentContentGroup, Holder, At)) {
            // The first child makes the sub-array: [Text, Grid] becomes [Text, [Notes], Grid].
            // Later children find it there and are appended.
            TPdfArray* Sub = At + 1 < Holder->ItemCount() ? dynamic_cast<TPdfArray*>(Holder->Items(At + 1)) : nullptr;
            if (!Sub) {
                Sub = new TPdfArray(FXref.get());
                Holder->InsertItem(At + 1, Sub);
            }
            Sub->AddItem(Group);
        }
    }
    if (!Visible)
        D->PdfArrayByName("OFF")->AddItem(Group);
    Properties->PdfArrayByName("OCGs")->AddItem(Group);
    return Group;
}

// Makes the groups exclusive, so that a viewer turns the others off when one is turned on. Null
// groups are skipped, and a list with nothing else in it adds no entry.
void TPdfDocument::CreateOptionalContentRadioGroup(const std::vector<TPdfOptionalContentGroup*>& ContentGroups)
{
    if (!FUseOptionalContent)
        return;
    auto Radio = std::make_unique<TPdfArray>(FXref.get());
    for (TPdfOptionalContentGroup* Group : ContentGroups)
        if (Group)
            Radio->AddItem(Group);
    if (Radio->ItemCount() == 0)
        return;
    TPdfDictionary* D = FRoot->Data()->PdfDictionaryByName("OCProperties")->PdfDictionaryByName("D");
    D->PdfArrayByName("RBGroups")->AddItem(std::move(Radio));
}

void TPdfDocument::SaveToStream(QIODevice* AStream, const QDateTime& ForceModDate)
{
    FCanvas->Page();  // a document has at least one page
    SaveToStreamDirectBegin(AStream, ForceModDate);
    SaveToStreamDirectEnd();
}

// Every standard exception, whether from the document or from the file, ends as false, so the
// caller learns of the failure but not the reason.
bool TPdfDocument::SaveToFile(const QString& aFileName)
{
    try {
        SaveFileReplacing(aFileName, [this](QIODevice& File) { SaveToStream(&File); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TPdfDocument::SaveToStreamDirectBegin(QIODevice* AStream, const QDateTime& ForceModDate)
{
    // The writer exists only while a save is open, so it also serves as the mark for that.
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation(QStringLiteral("SaveToStreamDirectBegin called twice"));
    // Set before the metadata is written, which copies this date, so both places state the same
    // time.
    Info()->SetModDate(ForceModDate.isValid() ? ForceModDate : QDateTime::currentDateTime());
    FRoot->SaveOpenAction();
    if (FMetaData)
        WriteXmpMetadata();
    fSaveToStreamWriter = std::make_unique<TPdfWrite>(this, AStream);
    // Indexed by fFileFormat, so the order must follow that enumeration. The bytes above 127 in
    // the second line tell transfer programs that the file is binary.
    static const char* const Headers[] = {"%PDF-1.3\n", "%PDF-1.4\n%\xE4\xE5\xE6\xF0\n",
                                          "%PDF-1.5\n%\xF1\xF2\xF3\xF4\n", "%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"};
    fSaveToStreamWriter->Add(Headers[fFileFormat]);
}

// Writes the table's objects that have not gone out yet. Without AtTheEnd, those marked to be
// saved last are passed over, and Skip names one the caller writes itself.
void TPdfDocument::WritePendingObjects(bool AtTheEnd, const TPdfObject* Skip)
{
    TPdfWrite& W = *fSaveToStreamWriter;
    // Entry 0 is reserved in a PDF and holds no object. The count is read anew each round, so
    // objects added while others are written get their turn as well.
    for (int I = 1; I < FXref->ItemCount(); ++I) {
        TPdfXrefEntry& Entry = FXref->GetItem(I);
        TPdfObject* Object = Entry.Value();
        // The header occupies the start of the file, so no written object can have offset 0.
        if (Entry.ByteOffset() > 0 || !Object || Object == Skip || (!AtTheEnd && Object->SaveAtTheEnd()))
            continue;
        // Must come before the write: the table records where an object begins.
        Entry.SetByteOffset(qint32(W.Position()));
        Object->WriteValueTo(W);
    }
}

// Writes finished objects during drawing. What goes out here is not written again, so later
// changes to it do not reach the file.
void TPdfDocument::SaveToStreamDirectPageFlush(bool FlushCurrentPageNow)
{
    if (!fSaveToStreamWriter || !FCanvas->HasPage())
        throw EPdfInvalidOperation(QStringLiteral("SaveToStreamDirectPageFlush"));
    if (FlushCurrentPageNow)
        FCanvas->Page()->ForceSaveNow();
    WritePendingObjects(false, nullptr);
}

void TPdfDocument::SaveToStreamDirectEnd()
{
    if (!fSaveToStreamWriter)
        throw EPdfInvalidOperation(QStringLiteral("SaveToStreamDirectEnd"));
    // Whatever happens, the save writer goes.
    struct TEndSave
    {
        // A reference to the document's member, so leaving the function empties it even when a
        // write throws, and a new save can begin.
        std::unique_ptr<TPdfWrite>& Writer;
        ~TEndSave() { Writer.reset(); }
    } Guard{fSaveToStreamWriter};
    if (FUseOutlines && FOutlineRoot)
        FOutlineRoot->Save();
    for (const std::unique_ptr<TPdfFont>& Font : FFontList) {
        auto* TrueType = TrueTypeOf(Font.get());
        if (!TrueType)
            continue;
        // A WinAnsi font and its Unicode companion count as a pair: text in either one finalizes
        // both. Fonts no text has used are not finalized.
        const TPdfFontTrueType* WinAnsi = TrueType->WinAnsiFont();
        const TPdfFontTrueType* Companion = WinAnsi->UnicodeFont();
        if (WinAnsi->ContentUsed() || (Companion && Companion->ContentUsed()))
            TrueType->FinalizeFontObjects();
    }
    // Above 1.4 the cross-reference is itself an object in the table, so it has to exist before
    // the objects are written and counted.
    if (fFileFormat > pdf14)
        FTrailer->ToCrossReference(this);
    // The cross-reference object is skipped because it lists the offsets of all the others, known
    // only after this call.
    WritePendingObjects(true, FTrailer->CrossReference());
    TPdfWrite& W = *fSaveToStreamWriter;
    FTrailer->SetXrefAddress(W.Position());
    // The older formats get a plain text table. In the newer ones the cross-reference object lists
    // its own place too, so its offset is set just before it is written.
    if (fFileFormat <= pdf14)
        FXref->WriteTableTo(W);
    else
        FXref->GetItem(FTrailer->CrossReference()->ObjectNumber()).SetByteOffset(qint32(W.Position()));
    // Counts entry 0 as well, so it is one more than the highest object number, as PDF defines it.
    FTrailer->Attributes().AddItem("Size", FXref->ItemCount());
    FTrailer->WriteTrailerTo(W);
    W.Save();
}

// Copies the info dictionary's values into the XMP packet, since PDF/A wants both to agree. It
// reads the dates, so SaveToStreamDirectBegin sets the modification date first.
void TPdfDocument::WriteXmpMetadata()
{
    TPdfInfo* I = Info();
    TXmpFields Fields;
    Fields.CreationDate = I->CreationDate();
    Fields.ModDate = I->ModDate();
    Fields.Creator = I->Creator();
    Fields.Title = I->Title();
    Fields.Author = I->Author();
    Fields.Subject = I->Subject();
    Fields.Keywords = I->Keywords();
    Fields.Producer = QString::fromLatin1(PDF_PRODUCER);
    // Relies on the levels being ordered by part, with B the highest of parts 1 and 2: pdfa2A lies
    // above pdfa1B but not above pdfa2B, so it gives 2.
    Fields.Part = fPDFA <= pdfa1B ? 1 : fPDFA <= pdfa2B ? 2 : 3;
    Fields.Conformance = (fPDFA == pdfa1A || fPDFA == pdfa2A || fPDFA == pdfa3A) ? 'A' : 'B';
    FMetaData->Writer().Add(XmpPacket(Fields));
}

// A width set by hand no longer stands for a named paper, so the paper size becomes user defined,
// even when the value stays the same.
void TPdfDocument::SetDefaultPageWidth(quint32 Value)
{
    FDefaultPageWidth = Value;
    FDefaultPaperSize = psUserDefined;
}

void TPdfDocument::SetDefaultPageHeight(quint32 Value)
{
    FDefaultPageHeight = Value;
    FDefaultPaperSize = psUserDefined;
}

// Swaps the sides only when the orientation really changes, so repeated calls do no harm. The
// named paper size is kept.
void TPdfDocument::SetDefaultPageLandscape(bool Value)
{
    if (Value != DefaultPageLandscape())
        std::swap(FDefaultPageWidth, FDefaultPageHeight);
}

// A named size sets both sides in portrait, undoing an earlier landscape setting. psUserDefined
// returns first: it keeps the present sides and must not index the table.
void TPdfDocument::SetDefaultPaperSize(TPDFPaperSize Value)
{
    FDefaultPaperSize = Value;
    if (Value == psUserDefined)
        return;
    FDefaultPageWidth = PaperSizes[Value].Width;
    FDefaultPageHeight = PaperSizes[Value].Height;
}

// Rebuilds the document, because the catalog entries for layers are made in NewDoc. All pages so
// far are lost, so it belongs before the first AddPage.
void TPdfDocument::SetUseOptionalContent(bool Value)
{
    FUseOptionalContent = Value;
    NewDoc();
}

// Discards the pages so far, like the setter above, and throws through NewDoc when a level is
// chosen for an encrypted document.
void TPdfDocument::SetPDFA(TPdfALevel Value)
{
    fPDFA = Value;
    NewDoc();
}

// Changes only the format and keeps the pages; 1.6 is left alone, and switching off gives 1.4. It
// must not be called during a save, as the header and the form of the cross-reference both follow
// fFileFormat.
void TPdfDocument::SetGeneratePDF15File(bool Value)
{
    if (fFileFormat != pdf16)
        fFileFormat = Value ? pdf15 : pdf14;
}
