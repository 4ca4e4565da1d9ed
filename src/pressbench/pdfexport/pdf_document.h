#pragma once
// The root of the PDF writer: the object tree, the cross-reference table and
// trailer, the page canvas, optional encryption, and the save sequence that
// writes the file in one pass or page by page.

#include "platform/gdi/gdi_fonts.h"
#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_encryption.h"
#include "pressbench/pdfexport/pdf_fallback.h"
#include "pressbench/pdfexport/pdf_fonts.h"
#include "pressbench/pdfexport/pdf_image.h"
#include "pressbench/pdfexport/pdf_info.h"
#include "pressbench/pdfexport/pdf_objects.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>

class TPdfDeflateWorker;
class TPdfTrailer;
class TPdfXref;

enum TPdfCompressionMethod
{
    cmNone,
    cmFlateDecode
};
enum TPdfFileFormat
{
    pdf13,
    pdf14,
    pdf15,
    pdf16
};
enum TPdfALevel
{
    pdfaNone,
    pdfa1A,
    pdfa1B,
    pdfa2A,
    pdfa2B,
    pdfa3A,
    pdfa3B
};
enum TPDFPaperSize
{
    psA4,
    psA5,
    psA3,
    psA2,
    psA1,
    psA0,
    psLetter,
    psLegal,
    psUserDefined
};
enum TPdfAnnotationSubType
{
    asTextNotes,
    asLink
};
enum TPdfAnnotationBorder
{
    abSolid,
    abDashed,
    abBeveled,
    abInset,
    abUnderline
};

extern const char* const PDF_PRODUCER;

class TPdfDocument
{
public:
    using TPageFactory = std::function<TPdfPage*(TPdfDocument*)>;

    TPdfDocument(bool AUseOutlines = false, unsigned ACodePage = 0, bool APDFA1 = false,
                 std::unique_ptr<TPdfEncryption> AEncryption = nullptr);
    virtual ~TPdfDocument();
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;

    void NewDoc();
    virtual TPdfPage* AddPage();
    TPdfDictionary* CreatePages(TPdfDictionary* Parent);
    TPdfInfo* Info();
    TPdfOutlineRoot* OutlineRoot() const;
    TPdfCatalog* Root() const { return FRoot; }
    TPdfCanvas* Canvas() const { return FCanvas.get(); }
    TPdfXref* Xref() const { return FXref.get(); }
    TPdfTrailer* Trailer() const { return FTrailer.get(); }
    const std::vector<TPdfPage*>& RawPages() const { return fRawPages; }
    // Gives pages of a descendant class (the metafile page).
    void SetPageFactory(TPageFactory Factory) { fTPdfPageClass = std::move(Factory); }

    // Installed families (fontconfig), sorted without regard to ASCII case,
    // then the further names the platform selects a face by (an alias of
    // the alias table, a private font), appended as lookups meet them so
    // that the indices fonts hold stay valid. AddTrueTypeFont sorts the
    // whole list again: call it before fonts are made.
    bool AddTrueTypeFont(const QString& TTFName);
    int TrueTypeFamilyIndex(const QString& Name);
    // The face name the platform realises a logical font of Name with (the
    // face the layout measured with): Name itself when the platform binds
    // it, else the family it fell back to; empty when there is no font.
    QString RealizedFaceName(const QString& Name, bool Bold, bool Italic);
    const QStringList& TrueTypeFonts() const { return FTrueTypeFonts; }
    // The base name of an embedded TrueType family: its printable ASCII
    // bytes, a CRC-32C of the name when it had others, and the style suffix.
    QByteArray TrueTypeFontPdfName(int AFontIndex, bool Bold, bool Italic) const;
    // The same; with a font object, a non-ASCII family takes the PostScript
    // name of the font's "name" table as source.
    QByteArray TrueTypeFontPdfName(int AFontIndex, TPdfFontStyles AStyle, TPdfFontTrueType* AFont);

    // Gives the font the resource name "F<n>" and takes it over.
    void EnrollFont(TPdfFont* Font);
    const std::vector<std::unique_ptr<TPdfFont>>& FontList() const { return FFontList; }
    TPdfFont* FindStandardFont(QByteArrayView Name) const;
    TPdfFontTrueType* FindTrueTypeFont(int AFontIndex, TPdfFontStyles AStyle, int ACharSet) const;
    TPdfFontTrueType* FindFontByLogFont(const LOGFONTW& LogFont) const;
    // Selects the font's GDI font into the document's device context.
    HDC SelectFontIntoDC(const TPdfFontTrueType* Font);
    HDC DC() const { return FDC; }
    // Evidence of the document's text for Arabic/Persian/Urdu glyph readings.
    bool GlyphPersianEvidence() const { return fGlyphPersianEvidence; }
    void SetGlyphPersianEvidence() { fGlyphPersianEvidence = true; }
    bool GlyphUrduEvidence() const { return fGlyphUrduEvidence; }
    void SetGlyphUrduEvidence() { fGlyphUrduEvidence = true; }
    // Per-character fallback families and the CJK census.
    TPdfFontFallback& Fallback() { return *fFallback; }
    // Packs sealed content streams in the background; made on first use.
    TPdfDeflateWorker& DeflateWorker();

    int RegisterXObject(TPdfObject* AObject, const QByteArray& AName);
    int AddXObject(const QByteArray& AName, TPdfXObject* AXObject);
    TPdfXObject* GetXObject(QByteArrayView AName) const;
    int GetXObjectIndex(QByteArrayView AName) const;
    int XObjectCount() const;
    QByteArray GetXObjectImageName(const TPdfImageHash& Hash, int Width, int Height) const;
    // The XObject name of the bitmap, created once per distinct picture;
    // drawn into DrawAt (clipped to ClipRc) when given.
    QByteArray CreateOrGetImage(const TPdfBitmap* B, const TPdfBox* DrawAt = nullptr, const TPdfBox* ClipRc = nullptr);

    TPdfDictionary* CreateAnnotation(TPdfAnnotationSubType AType, const TPdfRect& ARect,
                                     TPdfAnnotationBorder BorderStyle = abSolid, int BorderWidth = 1);
    TPdfDictionary* CreateLink(const TPdfRect& ARect, const QString& aBookmarkName,
                               TPdfAnnotationBorder BorderStyle = abSolid, int BorderWidth = 0);
    TPdfDictionary* CreateHyperLink(const TPdfRect& ARect, const QString& url,
                                    TPdfAnnotationBorder BorderStyle = abSolid, int BorderWidth = 0);
    TPdfDestination* CreateDestination();
    void CreateBookMark(float TopPosition, const QString& aBookmarkName);
    TPdfOutlineEntry* CreateOutline(const QString& Title, int Level, float TopPosition);

    TPdfOptionalContentGroup* CreateOptionalContentGroup(TPdfOptionalContentGroup* ParentContentGroup,
                                                         const QString& Title, bool Visible);
    void CreateOptionalContentRadioGroup(const std::vector<TPdfOptionalContentGroup*>& ContentGroups);

    // A zero ForceModDate stands for now.
    virtual void SaveToStream(QIODevice* AStream, const QDateTime& ForceModDate = QDateTime());
    // Writes a temporary file beside the target and renames it over the
    // target only after a complete save: a failed save keeps an older file.
    bool SaveToFile(const QString& aFileName);
    void SaveToStreamDirectBegin(QIODevice* AStream, const QDateTime& ForceModDate = QDateTime());
    virtual void SaveToStreamDirectPageFlush(bool FlushCurrentPageNow = false);
    void SaveToStreamDirectEnd();

    // Services of the objects and writers.
    unsigned CodePage() const { return FCodePage; }
    // The GDI character set of the code page (0 for 1252).
    int CharSet() const { return FCharSet; }
    TPdfEncryption* Encryption() const { return fEncryption.get(); }
    void SetCurrentObject(int Number, int Generation)
    {
        fCurrentObjectNumber = Number;
        fCurrentGenerationNumber = Generation;
    }
    int CurrentObjectNumber() const { return fCurrentObjectNumber; }
    int CurrentGenerationNumber() const { return fCurrentGenerationNumber; }
    const QByteArray& FileID() const { return fFileID; }
    // The object is freed with the tree (NewDoc or the document's end).
    template <class T>
    T* Keep(std::unique_ptr<T> Object)
    {
        T* Raw = Object.get();
        FObjectList.push_back(std::move(Object));
        return Raw;
    }

    quint32 DefaultPageWidth() const { return FDefaultPageWidth; }
    void SetDefaultPageWidth(quint32 Value);
    quint32 DefaultPageHeight() const { return FDefaultPageHeight; }
    void SetDefaultPageHeight(quint32 Value);
    bool DefaultPageLandscape() const { return FDefaultPageWidth > FDefaultPageHeight; }
    void SetDefaultPageLandscape(bool Value);
    TPDFPaperSize DefaultPaperSize() const { return FDefaultPaperSize; }
    void SetDefaultPaperSize(TPDFPaperSize Value);
    TPdfCompressionMethod CompressionMethod() const { return FCompressionMethod; }
    void SetCompressionMethod(TPdfCompressionMethod Value) { FCompressionMethod = Value; }
    bool UseOutlines() const { return FUseOutlines; }
    void SetUseOutlines(bool Value) { FUseOutlines = Value; }
    bool UseOptionalContent() const { return FUseOptionalContent; }
    void SetUseOptionalContent(bool Value);
    int ScreenLogPixels() const { return FScreenLogPixels; }
    bool UseFontFallBack() const { return fUseFontFallBack; }
    void SetUseFontFallBack(bool Value) { fUseFontFallBack = Value; }
    bool StandardFontsReplace() const { return FStandardFontsReplace; }
    void SetStandardFontsReplace(bool Value) { FStandardFontsReplace = Value && FCharSet == 0; }
    bool EmbeddedTTF() const { return fEmbeddedTTF; }
    void SetEmbeddedTTF(bool Value) { fEmbeddedTTF = Value; }
    bool EmbeddedWholeTTF() const { return fEmbeddedWholeTTF; }
    void SetEmbeddedWholeTTF(bool Value) { fEmbeddedWholeTTF = Value; }
    // Families never embedded (case-sensitive, no duplicates).
    QStringList& EmbeddedTTFIgnore() { return fEmbeddedTTFIgnore; }
    bool UseUniscribe() const { return fUseUniscribe; }
    void SetUseUniscribe(bool Value) { fUseUniscribe = Value; }
    bool GlyphLogicalToUnicode() const { return fGlyphLogicalToUnicode; }
    void SetGlyphLogicalToUnicode(bool Value) { fGlyphLogicalToUnicode = Value; }
    int ForceJPEGCompression() const { return fForceJPEGCompression; }
    void SetForceJPEGCompression(int Value) { fForceJPEGCompression = Value; }
    bool ForceNoBitmapReuse() const { return fForceNoBitmapReuse; }
    void SetForceNoBitmapReuse(bool Value) { fForceNoBitmapReuse = Value; }
    TPdfALevel PDFA() const { return fPDFA; }
    void SetPDFA(TPdfALevel Value);
    bool PDFA1() const { return fPDFA == pdfa1B; }
    void SetPDFA1(bool Value) { SetPDFA(Value ? pdfa1B : pdfaNone); }
    bool GeneratePDF15File() const { return fFileFormat > pdf14; }
    void SetGeneratePDF15File(bool Value);
    TPdfFileFormat FileFormat() const { return fFileFormat; }
    void SetFileFormat(TPdfFileFormat Value) { fFileFormat = Value; }

private:
    // Keeps a name found unbound for the next documents of the same fonts.
    void NoteUnbound(const QString& ALower) const;
    void FreeDoc();
    void WriteXmpMetadata();
    void WritePendingObjects(bool AtTheEnd, const TPdfObject* Skip);
    TPdfDictionary* NewLinkAnnotation(const TPdfRect& ARect, TPdfAnnotationBorder BorderStyle, int BorderWidth);
    TPdfDictionary* NumberedDictionary(bool AtTheEnd);

    TPdfCatalog* FRoot = nullptr;
    TPdfDictionary* FCurrentPages = nullptr;
    TPdfStream* FMetaData = nullptr;
    std::unique_ptr<TPdfCanvas> FCanvas;
    std::unique_ptr<TPdfTrailer> FTrailer;
    std::unique_ptr<TPdfXref> FXref;
    TPdfInfo* FInfo = nullptr;
    std::vector<std::unique_ptr<TPdfFont>> FFontList;
    std::vector<std::unique_ptr<TPdfDocOwned>> FObjectList;
    TPdfOutlineRoot* FOutlineRoot = nullptr;
    std::unique_ptr<TPdfArray> FXObjectList;

    quint32 FDefaultPageWidth = 595;
    quint32 FDefaultPageHeight = 842;
    TPDFPaperSize FDefaultPaperSize = psA4;
    TPdfCompressionMethod FCompressionMethod = cmFlateDecode;
    bool FUseOutlines;
    bool FUseOptionalContent = false;
    unsigned FCodePage;
    int FCharSet;
    bool FStandardFontsReplace = false;
    bool fEmbeddedTTF = false;
    bool fEmbeddedWholeTTF = false;
    QStringList fEmbeddedTTFIgnore;
    bool fUseUniscribe = false;
    bool fGlyphLogicalToUnicode = false;

    QStringList FTrueTypeFonts;
    qsizetype FSortedFamilyCount = 0;  // the sorted head of FTrueTypeFonts
    QSet<QString> FUnboundFamilies;    // lower-cased names the platform does not bind
    // The installed families and private faces FUnboundFamilies holds for.
    QStringList FBindingFamilies;
    quint64 FBindingGeneration = 0;
    QString FTrueTypeFontLastName;
    int FTrueTypeFontLastIndex = -1;
    int FScreenLogPixels = 96;
    HDC FDC;
    HGDIOBJ fSelectedDCFontOld;
    bool fDCFontSelected = false;
    bool fGlyphPersianEvidence = false;
    bool fGlyphUrduEvidence = false;

    std::vector<TPdfPage*> fRawPages;
    int fForceJPEGCompression = 0;
    bool fForceNoBitmapReuse = false;
    bool fUseFontFallBack = true;
    std::unique_ptr<TPdfFontFallback> fFallback;

    std::map<QString, TPdfDestination*> fBookMarks;
    // Links made before their bookmark, by bookmark name.
    QHash<QString, std::vector<TPdfDictionary*>> fMissingBookmarks;
    TPdfOutlineEntry* fLastOutline = nullptr;

    TPdfFileFormat fFileFormat = pdf13;
    TPdfALevel fPDFA;
    std::unique_ptr<TPdfWrite> fSaveToStreamWriter;
    std::unique_ptr<TPdfEncryption> fEncryption;
    QByteArray fFileID;
    int fCurrentObjectNumber = 0;
    int fCurrentGenerationNumber = 0;
    TPageFactory fTPdfPageClass;
    std::unique_ptr<TPdfDeflateWorker> fDeflateWorker;
};
