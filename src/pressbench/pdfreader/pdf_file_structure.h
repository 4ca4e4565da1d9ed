#pragma once
// The reading half of the PDF document: the cross-reference chain of the
// file (classic tables and cross-reference streams, incremental updates),
// the trailer entries, decryption set-up and lazy loading of objects, also
// from object streams.

#include "pressbench/office/base/office_document.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include "pressbench/dom/ht_dictionary.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class TFastString;
class THtImage;
class THtPDFCanvas;
class THtPDFFontCollection;
template <class T>
class THtObjectList;
class QIODevice;
class TPDFColorSpace;
class TPDFEncryption;
class TPDFFont;
class TPDFFontStream;
class TPDFImage;
class TPDFPage;
class TPDFTokenizer;
class TStyleIndexer;
struct TRectF;

// Renders a widget annotation itself: true when Html is the field's output.
using TPDFFormFieldHook = bool (*)(TPDFDocument* Document, TPDFDictionary* Widget, const TRectF& Rect, QString& Html,
                                   const THtMatrixData& PageMatrix);

class TPDFDocument : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPDFDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TPDFDocument();
    ~TPDFDocument() override;

    void Parse() override;

    // Pages, outline and HTML (pdf_document_html.cpp).
    void GetHTML(QString& Html) override;
    void GetFullHTML(QString& Html) override;
    void GetStyles(QString& CSS) override { CSS = StylesText; }
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    int PartCount() override { return int(Pages.size()); }
    TOfficeObject* GetPart(int Index) override;
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    TPDFPage* GetPage(int Index);
    void BuildStyles();
    // EHtOfficeTooLarge past the size limit of the running batch.
    void CheckHTMLSize(qint64 Length);
    // Never null: unknown spaces become DeviceRGB (pdf_color_spaces.cpp).
    std::unique_ptr<TPDFColorSpace> CreateColorSpace(TPDFObject* Object, int DefaultKind);
    // Text strings: UTF-16 after a byte-order mark, else PDFDocEncoding.
    QString DecodeTextString(TPDFObject* Object);

    std::vector<std::unique_ptr<TPDFPage>> Pages;
    std::unique_ptr<TStyleIndexer> StyleIndexer;
    QString StylesText;
    int LastBatchPage = -1;
    qint64 SizeLimit = 0;
    TPDFObject* NamedDests = nullptr;
    TPDFFormFieldHook FormFieldHook = nullptr;
    bool FormInputs = false;
    THtMatrixData CurrentPageMatrix;
    // Clip and gradient numbers, unique across the pages.
    int RunningNumber = 0;
    // Image XObjects, decoded once for all their uses.
    std::map<TPDFStreamObject*, std::unique_ptr<TPDFImage>> Images;
    // Fonts by their font dictionary, loaded once (pdf_font_loading.cpp),
    // and the embedded programs they share, once per stream.
    std::map<TPDFDictionary*, std::unique_ptr<TPDFFont>> FontCache;
    std::vector<std::unique_ptr<TPDFFontStream>> FontStreams;
    std::map<TPDFStreamObject*, TPDFFontStream*> FontStreamOf;
    TPDFFont* FindFont(TPDFDictionary* FontDict) const;
    // The @font-face rules of the embedded programs (pdf_web_fonts.cpp).
    void WriteWebFonts(TFastString& Builder);

    // The writing side (pdf_doc_writer.cpp): an empty document with its
    // catalog and page tree, pages drawn by PDF canvases, and the whole file
    // written once at the end (saving changes the object graph).
    void CreateForWriting();
    // Numbers the object and registers it, wrapped in an indirect object
    // unless it is one; answers the object itself.
    TPDFObject* AddObject(TPDFObjectPtr Object);
    TPDFDictionary* AddDictionary();
    TPDFStreamObject* AddStream();
    TPDFPage* AddPage(float WidthMM, float HeightMM);
    void AddImage(THtImage& Image, const QString& Name);
    void SavetoStream(QIODevice& Stream) override;

    qint32 NextObjectNumber = 0;
    TPDFDictionary* PageTree = nullptr;
    TPDFDictionary* XObjects = nullptr;
    std::unique_ptr<THtObjectList<THtImage>> CanvasImages;
    std::unique_ptr<THtPDFFontCollection> FontCollection;
    std::vector<std::unique_ptr<THtPDFCanvas>> Canvases;
    // Families (one per line) written by name only, without their program.
    QString NonEmbeddedFonts;

    // The object of that number, loaded on first use; null when unknown,
    // unreadable or already being loaded.
    TPDFObject* GetObject(qint32 Number);
    void LoadObjectStream(qint32 Number);
    // The number of the object whose header starts at Offset, else -1.
    qint32 ObjectNumberAt(qint64 Offset) const;
    bool IsSuperseded(qint32 Number, qint64 Location) const;
    bool IsEncrypted() const { return Encryption != nullptr; }
    // Registers an object unpacked from an object stream (the document owns it).
    TPDFObject* AdoptObject(TPDFObjectPtr Object, bool Register);
    // Drops an object that AdoptObject took, also from the object table.
    void DiscardObject(TPDFObject* Object);

    // Decryption of one object's string or stream bytes.
    void DecryptString(QByteArray& Bytes, qint32 Number, qint32 Generation);
    void DecryptStream(QByteArray& Bytes, qint32 Number, qint32 Generation);
    bool StreamsUnencrypted() const;

    // Decoded stream bytes still allowed for this document; "charges" take
    // from it.
    qint64 DecodeBudget() const { return FDecodeBudget; }
    void ChargeDecodedBytes(qint64 Bytes);

    std::unique_ptr<TPDFTokenizer> Tokenizer;
    std::vector<TPDFObjectPtr> Objects;
    THtIdObjectDictionary<TPDFObject> ObjectTable{4095, false};
    THtIdPointerDictionary XRefOffsets{1023};
    TShaIntegerBox FreeObjects{16, false};
    QByteArray FileID;
    TPDFDictionary* EncryptTrailer = nullptr;
    TPDFDictionary* InfoTrailer = nullptr;
    TPDFDictionary* RootTrailer = nullptr;
    std::unique_ptr<TPDFDictionary> FallbackTrailer;
    std::unique_ptr<TPDFEncryption> Encryption;
    TPDFDictionary* Catalog = nullptr;

private:
    void ReadCatalog();
    void ReadOutline(TPDFDictionary* Outline);
    int DestinationPage(TPDFObject* Dest);
    TPDFObject* FindNamedDestination(TPDFObject* Name);
    void RenderPages(bool Full);

    int FIndexedDepth = 0;

    bool ReadXRefChain();
    // Object locations found by the object headers of the file itself, for
    // a file whose cross-reference information is lost.
    void RebuildLocations();
    // False when the table runs past the data.
    bool ReadClassicTable();
    bool SectionLooksShifted(qsizetype EntryStart, qint64 Count) const;
    void ReadXRefStream(TPDFStreamObject& Stream);
    bool HasLocation(qint32 Number) const;
    qint64 Location(qint32 Number) const;
    void StoreLocation(qint32 Number, qint64 Location);
    bool IsFree(qint32 Number) const;
    void AddFree(qint32 Number);
    void TakeTrailer(TPDFDictionary& Trailer);
    void ReadFileID(TPDFDictionary& Trailer);
    void SetUpEncryption(TPDFDictionary& EncryptDict);

    qint64 FDecodeBudget = 0;
    qint64 FXRefEntries = 0;
    std::set<qint32> FLoadingObjects;
    // Entries whose bytes held no indirect object of their number (at the
    // location kept with the answer): a damaged reference asked for again
    // is answered from here instead of being parsed, and kept, once more.
    std::unordered_map<qint32, std::pair<qint64, TPDFObject*>> FLooseParses;
    std::set<qint32> FLoadingStreams;
};
