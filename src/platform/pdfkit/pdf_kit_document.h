#pragma once
// One PDF document of the kit. The structure (pages, boxes, rotation,
// document information, version, outlines, page copies, encryption) is kept
// by qpdf; rendering, text and PostScript come from Poppler over the current
// state of the document. Pages are numbered from 1, lengths are PDF points.
//
// Loading and saving follow the kit's convention: they answer false and
// leave a code for LastErrorCode (pdf_kit_errors.h). Asking for a page that
// does not exist, a rendering that fails and a structure that turns out to
// be damaged while it is read raise EPdfKitError. No input makes the kit
// crash: every failure of the libraries below is turned into one of these.

#include "platform/pdfkit/pdf_kit_errors.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

// A page box in PDF user space (origin bottom left, y upward).
struct TPdfKitBox
{
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double Top = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
    // Spelled out: the kit's sources are compiled as C++17 under older clang.
    friend bool operator==(const TPdfKitBox& A, const TPdfKitBox& B)
    {
        return A.Left == B.Left && A.Bottom == B.Bottom && A.Right == B.Right && A.Top == B.Top;
    }
};

// One item of a document's outline tree.
struct TPdfKitOutline
{
    QString Title;
    int Page = 0;  // 0 when the item leads to no page of the document
    std::vector<TPdfKitOutline> Children;
    int Id = 0;  // the item's id for SetOutlineDestination
    // An /XYZ destination: its left and top; a null one keeps the viewer's.
    bool HasTarget = false;
    std::optional<double> Left;
    std::optional<double> Top;
};

enum TPdfKitStrength
{
    pksRC4_40 = 0,
    pksRC4_128 = 1,
    pksAES128 = 2,
    pksAES256 = 3
};

// What the user may do with an encrypted document; any combination.
enum TPdfKitPermission
{
    pkpPrint = 0x01,
    pkpModify = 0x02,
    pkpCopy = 0x04,
    pkpAnnotate = 0x08,
    pkpFillForms = 0x10,
    pkpAccessibility = 0x20,
    pkpAssemble = 0x40,
    pkpHighResPrint = 0x80,
    pkpAll = 0xFF,
};

class TPdfKitDocument
{
public:
    // Page sizes the kit reports are kept within this range (the largest
    // page PDF readers accept); rendering keeps images below
    // MaxRenderPixels by lowering the resolution.
    static constexpr double MinPageSize = 1;
    static constexpr double MaxPageSize = 14400;
    static constexpr qint64 MaxRenderPixels = 100'000'000;

    // An empty new document: no pages, version "1.4".
    TPdfKitDocument();
    virtual ~TPdfKitDocument();
    // A moved-from document is an empty one; assignment swaps the two.
    TPdfKitDocument(TPdfKitDocument&&);
    TPdfKitDocument& operator=(TPdfKitDocument&&) noexcept;

    // --- loading and saving
    // The last failure of an operation that answers false; pkeNone after a
    // success.
    int LastErrorCode() const;
    // Replaces the document by the file's. Password may be the user or the
    // owner password; an empty one opens files without a user password.
    // Codes: pkeFileNotFound, pkeOpenInput, pkeInvalidPassword, pkeDamaged.
    bool LoadFromFile(const QString& FileName, const QString& Password = {});
    bool LoadFromMemory(const QByteArray& Data, const QString& Password = {});
    // Replaces the document by an empty new one.
    void NewDocument();
    // The file the document was loaded from; empty for other documents.
    QString FileName() const;
    // Writes the document beside FileName and renames it over that name,
    // so a failure never leaves a half-written file (and the file the
    // document was read from may be overwritten). An existing file keeps
    // its permissions. Codes: pkeDeleteOutput, pkeOpenOutput, pkeDamaged.
    bool SaveToFile(const QString& FileName);
    // The document as a file's bytes; empty with pkeDamaged on failure.
    QByteArray SaveToMemory();

    // --- version, information and encryption
    // "1.4", "1.7", "2.0" ...: the version the document is saved with.
    QString PdfVersion() const;
    // Value is "major.minor" in digits; false otherwise. The file is saved
    // with that version.
    bool SetPdfVersion(const QString& Value);
    // An entry of the document information ("Title", "Author", "Producer"
    // ...); empty when absent or not a text.
    QString Information(const QString& Key) const;
    // The keys of the document information, without the leading "/".
    QStringList InformationKeys() const;
    // Writes an entry (an empty Value writes an empty entry). Codes:
    // pkeInfoEncrypted for an encrypted document, pkeInfoKeyOutOfRange for
    // an empty key or one that is no PDF name.
    bool SetInformation(const QString& Key, const QString& Value);
    bool IsEncrypted() const;
    // Encrypts the document when it is saved. Codes: pkeAlreadyEncrypted,
    // pkeInvalidStrength, pkeInvalidPermissions (bits outside pkpAll).
    bool Encrypt(const QString& OwnerPassword, const QString& UserPassword, int Strength, int Permissions);
    // Saves the document without its encryption. Code: pkeNotEncrypted.
    bool Decrypt();
    // Later saves write a linearized file (fast web view).
    void SetLinearized(bool Value);
    bool Linearized() const;

    // --- initial view (the catalog's /PageMode, /PageLayout, /OpenAction)
    // Values 0..5: none, outlines, thumbnails, full screen, optional
    // content, attachments. Other values drop the entry.
    void SetPageMode(int Mode);
    // 0 when the document names none or one this kit does not know.
    int PageMode() const;
    // Values 0..5: single page, one column, two columns odd left, two
    // columns odd right, two pages odd left, two pages odd right. Other
    // values (no preference) drop the entry.
    void SetPageLayout(int Layout);
    // -1 when the document names none or one this kit does not know.
    int PageLayout() const;
    // Opens at Page with Zoom: -1 fit the window, -2 fit the width, else a
    // percentage. Raises EPdfKitError for a page that does not exist.
    void SetOpenAction(int Page, int Zoom);
    void RemoveOpenAction();
    // The page and zoom (as SetOpenAction takes them) of a destination the
    // document opens at; false when it has none this kit reads.
    bool OpenAction(int& Page, int& Zoom) const;

    // --- pages
    int PageCount() const;
    // The media box; a missing or broken one reads as US Letter.
    TPdfKitBox MediaBox(int Page) const;
    // The visible area: the crop box within the media box, else the media box.
    TPdfKitBox CropBox(int Page) const;
    // Size of the visible area before rotation, within MinPageSize and
    // MaxPageSize.
    double PageWidth(int Page) const;
    double PageHeight(int Page) const;
    // PageWidth x PageHeight turned by the page's rotation: the size the
    // page is viewed, rendered and printed in.
    QSizeF ViewedPageSize(int Page) const;
    // 0, 90, 180 or 270 (clockwise); other values in the file read as 0.
    int PageRotation(int Page) const;
    // Sets the rotation (any multiple of 90, normalised); false otherwise.
    bool SetPageRotation(int Page, int Degrees);
    // Turns the page further by Degrees (a multiple of 90).
    bool RotatePage(int Page, int Degrees);
    // Sets the media box to (0, 0, Width, Height) and drops the crop box.
    void SetPageDimensions(int Page, double Width, double Height);
    // Removes Count pages from First on; pages beyond the last are ignored.
    void DeletePages(int First, int Count);
    // Appends copies of the listed pages of Source, in list order (Source
    // may be this document). Code: pkeInvalidPageRange when a page does not
    // exist (nothing is copied then).
    bool CopyPages(const TPdfKitDocument& Source, const QList<int>& Pages);
    // Inserts copies of the listed pages of Source (another document) in
    // front of page Before; PageCount() + 1 appends them. Outline items and
    // links keep leading to the pages they led to. Code: pkeInvalidPageRange
    // when a page or Before does not exist (nothing is inserted then).
    bool InsertPages(int Before, const TPdfKitDocument& Source, const QList<int>& Pages);
    // Draws page SourcePage of Source (which may be this document) over
    // Page, whose content stays below it: in Page's unrotated space, centred
    // on its visible area, unscaled (shrunk when larger). Code:
    // pkeInvalidPageRange when a page does not exist.
    bool OverlayPage(int Page, const TPdfKitDocument& Source, int SourcePage);
    // Whether the content of every page can be decoded; pkeDamaged
    // otherwise.
    bool ContentReadable() const;
    // A link annotation over Rect (PDF user space) of Page leading to the
    // height Top of TargetPage. Raises EPdfKitError for a page that does not
    // exist.
    void AddPageLink(int Page, const TPdfKitBox& Rect, int TargetPage, double Top);

    // Moves the annotations of Page by DX, DY (in units of Scale per PDF
    // unit): every number at an even index of "Rect", "QuadPoints", "L",
    // "Vertices", "CL" and of each "InkList" stroke gets DX / Scale, at an
    // odd index DY / Scale. Annotations whose "Rect" is not an array of four
    // items, or is [0 0 0 0], stay; so does everything for a Scale that is
    // not positive. Returns true when a moved annotation is a form widget,
    // so that the owner reloads its form data.
    bool ShiftPageAnnotations(int Page, double DX, double DY, double Scale = 1.0);

    // The base names of the fonts the pages use, in page order, each once
    // ("ABCDEF+Arial,Bold" as the file names it).
    QStringList FontNames() const;
    // Moves the page's visible area to the origin: the content is shifted
    // by the crop box's lower left corner and the media box becomes (0, 0,
    // width, height). Annotations stay where they are (ShiftPageAnnotations
    // moves them). False for a page that needs no change.
    bool NormalizePage(int Page);

    // --- outlines
    // The outline tree; items that lead nowhere keep Page 0. Loops and
    // broken links in the file end the walk where they are met.
    std::vector<TPdfKitOutline> Outlines() const;
    // Adds an item as the last child of Parent (0: the top level) leading to
    // Page at the height Top (PDF user space), and returns its id for later
    // children. A page that does not exist gives an item without target.
    // Raises EPdfKitError for an unknown parent.
    int NewOutline(int Parent, const QString& Title, int Page, double Top);
    void ClearOutlines();
    // Makes Id lead to an /XYZ destination on Page; a missing Left or Top
    // keeps the viewer's. Raises EPdfKitError for an unknown item or page.
    void SetOutlineDestination(int Id, int Page, std::optional<double> Left, std::optional<double> Top);
    // Makes the item Id (from NewOutline) the first child of its parent.
    // Raises EPdfKitError for an unknown item.
    void MoveOutlineFirst(int Id);

    // --- rendering and text (Poppler)
    // Resolutions are kept within 1 and 2400 dpi. Failures raise EPdfKitError.
    // The page as the viewer shows it (rotation applied) at Dpi through the
    // raster renderer, at a lower resolution when the image would exceed
    // MaxRenderPixels.
    QImage RenderPageToImage(int Page, double Dpi) const;
    // Draws the page with the painter renderer onto Painter, through the
    // painter's transformation: one unit is one pixel at Dpi, the page's top
    // left at the origin. Raises EPdfKitError for an inactive painter.
    void RenderPageToPainter(int Page, QPainter& Painter, double Dpi) const;
    // The painter rendering recorded as a picture; its bounding rectangle
    // is the page's size in pixels at Dpi. A picture of a handful of bytes
    // means nothing was drawn. The painter renderer copes badly with broken
    // fonts, so it runs in a child process: a page that makes it crash or
    // hang (a minute) raises instead.
    QPicture RenderPageToPicture(int Page, double Dpi) const;
    // The text of the page in reading order.
    QString PageText(int Page) const;
    // Writes Pages as PostScript (Eps: encapsulated, one page only), at Dpi
    // for what has to be rasterised. False when Poppler cannot write it.
    bool SaveToPostScript(const QString& FileName, const QList<int>& Pages, double Dpi, bool Eps) const;

private:
    // Copies of Source's pages in front of page Before, or appended when
    // Before is 0.
    bool AddPages(const TPdfKitDocument& Source, const QList<int>& Pages, int Before);

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Pages 1..Count in order, for the calls that take a page list.
QList<int> AllPages(int Count);

// A new document replacing an old one keeps what the old one tells about
// itself: every entry of From's information is written into To.
void CopyInformation(const TPdfKitDocument& From, TPdfKitDocument& To);
