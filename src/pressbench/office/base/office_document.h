#pragma once
// The base of every document reader. A reader is created, given an input
// (file, stream, string or bytes), parses it on load, and afterwards answers
// a fixed set of virtual operations: the HTML body, the style sheet, the full
// HTML, plain text, embedded image bytes, a PNG rendering, saving.
//
// TOfficeObject renders itself (a document, page, sheet or slide);
// THtOfficeDocument adds the input and the HTML output buffer;
// THtOfficeBinaryDocument reads a compound file. A reader class is also a
// value (THtOfficeDocumentClass), so the converter registry creates readers
// and calls their class operations without knowing their types.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/base/office_exceptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <climits>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QBuffer;
class QIODevice;
class TCDFContainer;
class THtOfficeDocument;

struct THtTOCRec
{
    QString Text;
    int Level = 0;
    QString Anchor;
};

// One run of a text block: where it lies in the text (1-based) and its
// formatting as the shape reader stores it.
// What a presentation paragraph format says of bullets.
enum TBulletSwitch : quint8
{
    bsUnset,
    bsOff,
    bsOn
};

struct TOfficeTextRun
{
    int Position = 0;
    int Length = 0;
    int Level = 0;                   // paragraph runs: the indent level
    QString Marker;                  // paragraph runs: bullet markup
    TBulletSwitch Bullet = bsUnset;  // paragraph runs: shown only when switched on
    TCSSStyleSet Style;
    qint32 Color = 0;    // character runs: presentation colour, 0 unset
    qint32 Font = 0;     // character runs: font collection index, -1 none
    int Extension = -1;  // character runs: the run's entry in its text's auto-numbers, -1 none
};
using TOfficeTextRuns = std::vector<TOfficeTextRun>;

// The auto-numbering of the paragraphs of a presentation text, kept apart
// from the paragraph runs and named by the character runs' Extension.
struct TOfficeAutoNumber
{
    int Scheme = -1;  // the file's scheme number; -1: not numbered
    int Start = 1;
};
using TOfficeAutoNumbers = std::vector<TOfficeAutoNumber>;

struct TOfficeText
{
    QString Text;
    TOfficeTextRuns Runs;
    TOfficeTextRuns ParagraphRuns;
    TOfficeAutoNumbers AutoNumbers;
    int TextType = 0;
};

// A picture of the document's picture store.
struct TOfficeImage
{
    QByteArray Bytes;
    QString Kind;      // "EMF", "WMF", "PICT", "JPEG", "PNG", "GIF", "TIFF"; empty when unknown
    qint32 Width = 0;  // metafiles: EMU; bitmaps: pixels
    qint32 Height = 0;
};

// A reader class as a value: its virtual constructor and class operations.
// Asked when a part of the input cannot be parsed: true swallows the
// failure and the reader goes on without that part.
using THtOfficeErrorEvent = std::function<bool(THtOfficeDocument* Document, const std::exception& Error)>;

class THtOfficeDocumentClass
{
public:
    const char* ClassName;
    std::unique_ptr<THtOfficeDocument> (*Construct)();
    bool SupportsTextOnly;

    // Create, set OnPassword, load, GetFullHTML, free.
    QString FiletoHTML(const QString& FileName, const THtPasswordEvent& OnPassword) const;
    QString StreamtoHTML(QIODevice& Stream, const THtPasswordEvent& OnPassword) const;
    // The text goes in as Windows-1252 bytes when it fits, else as UTF-8 with
    // a byte-order mark, so no character is lost.
    QString StringtoHTML(const QString& Text, const THtPasswordEvent& OnPassword) const;
    QString BytestoHTML(const QByteArray& Bytes, const THtPasswordEvent& OnPassword) const;
    // Text-only mode when the class supports it; images off in every case.
    QString StreamtoText(QIODevice& Stream, const THtPasswordEvent& OnPassword, const THtTextCallback& OnText) const;
};

// Declares a concrete reader class: its class value and name.
#define HT_OFFICE_DOCUMENT_CLASS(TClass)                                                                               \
public:                                                                                                                \
    static const THtOfficeDocumentClass& StaticClass()                                                                 \
    {                                                                                                                  \
        static const THtOfficeDocumentClass Info{                                                                      \
            #TClass, []() -> std::unique_ptr<THtOfficeDocument> { return std::make_unique<TClass>(); },                \
            TClass::TextOnlySupport};                                                                                  \
        return Info;                                                                                                   \
    }                                                                                                                  \
    const THtOfficeDocumentClass* ClassType() const override                                                           \
    {                                                                                                                  \
        return &StaticClass();                                                                                         \
    }                                                                                                                  \
                                                                                                                       \
private:

class TOfficeObject
{
public:
    TOfficeObject() = default;
    virtual ~TOfficeObject();
    TOfficeObject(const TOfficeObject&) = delete;
    TOfficeObject& operator=(const TOfficeObject&) = delete;

    // Page, slide or sheet size in pixels; 0 where pages differ.
    float Width = 0;
    float Height = 0;

    virtual bool GetImagesEnabled() { return true; }
    virtual void SetImagesEnabled(bool) {}
    virtual void GetFontName(int Index, QString& Name);
    virtual quint32 GetSchemeColor(quint32) { return 0; }
    // The picture-store entry of a 0-based index; null when absent.
    virtual const TOfficeImage* ImageData(int) { return nullptr; }
    virtual void GetTextBlock(int Id, TOfficeText& Text);
    virtual void ObjectToHTML(int Id, int Width, int Height, const QString& Name, QString& HTML);
    virtual void MakeTransparent(QByteArray& ImageBytes, QString& Extension, quint32 Color);
    virtual void GetHTML(QString& HTML);
    virtual void GetContentHTML(QString& HTML) { GetHTML(HTML); }
    // The HTML reduced to its inner text.
    virtual void GetText(QString& Text, const THtTextCallback& OnText);
    // The owning document; the object itself for a document. Raises
    // EHtOfficeException for an object that is neither.
    virtual THtOfficeDocument* Document();
    // The section marker that gives paged output pages of this object's
    // size without margins (slides are wider than a landscape A4 sheet);
    // empty without a size.
    QString PageSectionMarkup() const;
};

class THtOfficeDocument : public TOfficeObject
{
public:
    static constexpr bool TextOnlySupport = false;

    THtOfficeDocument();
    ~THtOfficeDocument() override;

    bool ImagesEnabled = true;
    QString Title;
    QString Author;
    QString Keywords;
    QString LastModifiedBy;
    QDateTime Created;
    QDateTime Modified;
    bool EmbedImages = true;
    bool EmbedFonts = true;
    bool EmbedLinkedFonts = true;
    int MaxItems = INT_MAX;
    // Readers that parse incrementally stop after this many elements or pages.
    int MaxElements = INT_MAX;
    int MaxPages = INT_MAX;
    QString Password;
    THtPasswordEvent OnPassword;
    THtOfficeErrorEvent OnError;
    QString FileName;
    QString ShortName;
    int MaxSlides = INT_MAX;
    int MaxColumns = INT_MAX;
    int MaxHtmlLength = INT_MAX;
    // A limit cut the result short: see ReportCut.
    bool Truncated = false;
    bool DarkMode = false;
    TFastString HTML;
    // The input; owned unless ExternalStream.
    QIODevice* InputStream = nullptr;
    bool ExternalStream = false;
    QString ImagePath;
    bool TextOnly = false;
    qint64 StreamSize = 0;
    std::vector<THtTOCRec> TOC;
    // Numbers the picture patterns of the document's inline SVG shapes.
    int PatternCounter = 0;

    // The class value; null for abstract classes.
    virtual const THtOfficeDocumentClass* ClassType() const { return nullptr; }
    QString ClassName() const;

    // A limit cut the result short: sets Truncated and reports AWhat
    // ("truncated at slide 11: preview cap of 10 slides") to the
    // conversion report.
    void ReportCut(const QString& AWhat);

    bool GetImagesEnabled() override { return ImagesEnabled; }
    void SetImagesEnabled(bool Value) override { ImagesEnabled = Value; }
    void MakeTransparent(QByteArray& ImageBytes, QString& Extension, quint32 Color) override;
    void GetHTML(QString& HTML) override;
    // Images, embedded images and fonts off while the HTML is read; the
    // three settings come back also when reading fails.
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    THtOfficeDocument* Document() override { return this; }

    virtual void Parse() = 0;
    virtual int PartCount() { return 0; }
    // EHtOfficeException "%s do not support parts" without parts.
    virtual TOfficeObject* GetPart(int Index);
    virtual bool FixedLayout() { return true; }
    virtual bool IsTextFormat() { return false; }

    // The file is read through a buffered reader; EFOpenError when it
    // cannot be opened. File and stream loading need an image converter
    // unless TextOnly is set.
    virtual void LoadfromFile(const QString& AFileName);
    virtual void LoadfromBytes(const QByteArray& Bytes);
    // Windows-1252 bytes when the text fits, else UTF-8 with a byte-order mark.
    virtual void LoadfromString(const QString& Text);
    // The stream stays the caller's; EHtOfficeException "Input stream is
    // null" for null.
    virtual void LoadfromStream(QIODevice* Stream);

    // Empty unless Name is a decimal index of a picture.
    virtual void GetImageBytes(const QString& Name, QByteArray& Bytes);
    // "<style>" + styles + "</style>" before the HTML when there are styles.
    virtual void GetFullHTML(QString& HTML);
    // False without an image converter (Data unchanged).
    virtual bool ToPNG(QByteArray& Data, int AWidth, int AHeight);
    virtual void GetStyles(QString& CSS) { CSS.clear(); }
    // The style element and the HTML as UTF-16 code units, no byte-order mark.
    virtual void SavetoStream(QIODevice& Stream);
    virtual void SavetoFile(const QString& AFileName);

    void SetTextOnly(bool Value);
    // Renders the presentation picture of an embedded OLE object (a compound
    // file in Stream) into Width x Height; empty without one.
    void ReadEmbeddedOle(QIODevice& Stream, int AWidth, int AHeight, const QString& Name, QString& HTML);

protected:
    // Installs an owned input and parses it.
    void LoadOwnedInput(std::unique_ptr<QIODevice> Input);

private:
    void RequireImageConverter() const;
    void InstallInput(QIODevice* Stream, bool External);

    std::unique_ptr<QIODevice> FOwnedInput;
};

// A document whose input is a compound file: Parse opens Container over it.
class THtOfficeBinaryDocument : public THtOfficeDocument
{
public:
    THtOfficeBinaryDocument();
    ~THtOfficeBinaryDocument() override;

    std::unique_ptr<TCDFContainer> Container;
    std::unique_ptr<QBuffer> Stream;  // the subclass's main stream

    void Parse() override;
};

// DrawingML lengths (914400 per inch) in whole pixels, halves to even.
int EmuToPixels(qint64 Emu);

// The @page size text of a page: a named size with " portrait" or
// " landscape" when one matches within 2 pixels, else "Wpx Hpx".
QString PageSizeCSS(float Width, float Height);

// Page headers and footers of the binary Word reader.
class THtPageHeaderFooter
{
public:
    explicit THtPageHeaderFooter(THtOfficeDocument* AOwner) : Owner(AOwner) {}
    virtual ~THtPageHeaderFooter() = default;
    virtual void GetHTML(QString& AHTML) { AHTML.clear(); }

    THtOfficeDocument* Owner;
    bool IsHeader = false;
    quint8 Kind = 0;
    QString Selector;
};

class TWordPageHeaderFooter : public THtPageHeaderFooter
{
public:
    using THtPageHeaderFooter::THtPageHeaderFooter;
    void GetHTML(QString& AHTML) override { AHTML = HTML; }

    QString HTML;
    int Section = 0;
    QString RefName;  // "header" or "footer" and the 1-based number in its list
};

class THtHeaderFooterList
{
public:
    int Count() const { return int(FItems.size()); }
    THtPageHeaderFooter* GetItem(int Index) const { return FItems.at(std::size_t(Index)).get(); }
    THtPageHeaderFooter* Add(std::unique_ptr<THtPageHeaderFooter> Item);

private:
    std::vector<std::unique_ptr<THtPageHeaderFooter>> FItems;
};

// The page selector of a Word header or footer.
QString HeaderFooterSlotCSS(const TWordPageHeaderFooter& Item);
