#pragma once
// One shape of the binary Office drawing layer (DOC, XLS and PPT): its shape
// record, property tables, anchors, client text and client data, and its
// place in a group; the picture records of a drawing group's picture store;
// and the shape's rendering into absolutely positioned HTML.

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/office_art_shapes.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/word/officeart_properties.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

// One entry of a document's picture store.
using TOfficeArtPicture = TOfficeImage;

struct TOfficeArtRect
{
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsEmpty() const { return Right == Left; }
};

struct TMasterTextRun
{
    qint32 Count = 0;
    qint16 Level = 0;
};

class TOfficeArtShape : public TOfficeArtShapeBase
{
public:
    TOfficeArtShape(THtOfficeBinaryDocument* ADocument, bool AWithDefaultLine);

    // --- the shape adapter the Word reader sees
    void Load(QIODevice& Stream, qint64 End) override { LoadfromStream(Stream, End); }
    qint32 ShapeId() const override { return qint32(FShapeId); }
    int VertPositionKind() const override;
    bool IsWordArt() const override { return IsGeoTextShape(); }
    bool FindProperty(int Id, quint32& Value) const override;
    QString DrawHtml(const QString& ExtraCss, double Left, double Top, double Width, double Height) override;
    QString TextBoxFrameStyle(bool BorderSet, double Width, double Height) override;
    void SetText(const QString& Text) override { FText = Text; }

    // --- records and properties
    void LoadfromStream(QIODevice& Stream, qint64 End);
    // -1 when no entry of the id has the flag's use bit, else the last flag.
    int GetBoolProperty(int Id, int Bit) const;
    quint32 ResolveColor(quint32 Value, TOfficeObject* Owner) const;
    quint32 PropertyColor(TOfficeObject* Owner, int Id, int FallbackId = 0) const;
    QString PropertyText(int Id) const;
    const TOfficeArtProperty* Property(int Id) const { return FindOfficeArtProperty(FProperties, Id); }
    QRectF GetBounds() const;
    // Page-centred WordArt: the page geometry it is centred against (the
    // Word reader's argument order, bottom margin before left margin).
    void ReadPositioning(int PageWidth, int PageHeight, int BottomMargin, int LeftMargin) override;
    bool IsBehindDocument() const;
    bool IsGeoTextShape() const;
    bool IsGroupFlag() const { return FShapeFlags & 0x1; }
    bool IsFlipH() const { return FShapeFlags & 0x40; }
    bool IsFlipV() const { return FShapeFlags & 0x80; }
    bool IsBackgroundShape() const { return FShapeFlags & 0x400; }
    bool IsHiddenShape() const { return UseBitSet(0x03BF, 1); }
    bool IsUserDrawnShape() const { return UseBitSet(0x03BF, 10); }
    bool IsLineAllowed() const { return RawFlag(0x017F, 3, true); }
    bool IsFillEnabled() const { return RawFlag(0x01BF, 4, true); }
    bool IsFillUseRect() const { return RawFlag(0x01BF, 1, false); }
    std::optional<qint32> MasterShapeId() const;
    // Where the text stands in the shape (property 0x0087); a placeholder
    // that does not say takes its master shape's anchor.
    int TextAnchor() const;
    int IndentLevelAt(int Position) const;
    int WrapMode() const;
    void LoadTextBlock(int Index);
    void AddParagraphRun(int Start, int Length, int Level, const QString& Marker, const TCSSStyleSet& Style);
    void AddCharacterRun(int Start, int Length, qint32 Font, qint32 Color, const TCSSStyleSet& Style);

    // --- presentation text runs (the text style reader)
    void ReadParagraphRuns(QIODevice& Stream, qint64 End, int TextLength);
    void ReadCharacterRuns(QIODevice& Stream, qint64 End, int TextLength);

    // --- rendering
    void ToHTML(TOfficeObject* Owner, int* IdCounter, const QString& Style, const QRect* Rect, const QPoint* Offset,
                QString& HTML);
    QString GradientFill() const;
    QString PresetGeometryToSVG(const QString& Name, const QString& Fill, const QRectF& Shape, int* IdCounter,
                                int DashKind, const QRect& Frame, const QString& Outline, QRect& TextRect) const;
    QString CustomGeometryToSVG(const QRect& Rect, const QRect& Geometry, QString Fill, QString Outline) const;
    // The cropped part of a picture (a metafile, or the raster picture at
    // Source) filling Rect; empty without a crop.
    QString CroppedPictureToHTML(const TOfficeArtPicture& Picture, const QRect& Rect,
                                 const QString& Source = QString()) const;
    QRect ReadGeometryRect(const QRect& Current) const;

    // --- text
    QRect TextInsets(const QRect& Anchor, const QRect& Geometry) const;
    QString WordArtToHTML(const QString& Color, double Width, double Height) const;
    QString TextBoxFrameCss(int Border, int Width, int Height) const;
    // The text body inside the shape div.
    void TextToHTML(TOfficeObject* Owner, const QRect& Rect, bool QuarterTurn, QString& HTML) const;

    qint32 FContainerEnd = 0;
    quint32 FShapeId = 0;
    quint32 FShapeFlags = 0;
    qint32 FShapeType = 0;
    TOfficeArtProperties FProperties;
    TOfficeArtRect FAnchor;
    TOfficeArtRect FGroupRect;
    TOfficeArtRect FChildAnchor;
    quint8 FTextType = 0;
    qint32 FOutlineTextRef = 0;
    QString FText;
    TOfficeTextRuns FParagraphRuns;
    TOfficeTextRuns FCharacterRuns;
    TOfficeArtShape* FParent = nullptr;
    THtOfficeBinaryDocument* FDocument = nullptr;
    bool FWithDefaultLine = false;
    TOfficeArtShape* FMasterShape = nullptr;
    std::vector<TMasterTextRun> FMasterTextRuns;
    // The numbering entries of the text's paragraphs (PowerPoint).
    TOfficeAutoNumbers FAutoNumbers;
    TCSSStyleSet FParagraphDefaults;
    TCSSStyleSet FCharacterDefaults;
    qint32 FObjectRef = 0;
    // The placeholder kind of a presentation shape; -1 for other shapes.
    int FPlaceholderType = -1;
    // Presentation text fields: record type and text position.
    std::vector<std::pair<quint16, qint32>> FTextFields;
    qint32 FTextBoxIndex = 0;
    bool FInlineBlipFollows = false;
    quint8 FPositionH = 0;
    quint8 FPositionV = 0;
    qint32 FPageWidth = 0, FPageHeight = 0, FLeftMargin = 0, FBottomMargin = 0;

private:
    bool UseBitSet(int Id, int Bit) const;
    bool RawFlag(int Id, int Bit, bool WhenUnused) const;
    void ReadClientTextbox(QIODevice& Stream, qint64 End);
    quint32 ResolveColorDepth(quint32 Value, TOfficeObject* Owner, int Depth) const;
    quint32 PropertyColorDepth(TOfficeObject* Owner, int Id, int FallbackId, int Depth) const;
};

using TOfficeArtShapeList = std::vector<std::unique_ptr<TOfficeArtShape>>;

// The picture record (blip) of a picture-store entry (its 36-byte payload)
// from the stream's position into Picture. Metafiles are inflated up to a
// fixed cap; a size field above it or above what the data can give leaves
// the picture empty.
void ReadOfficeArtRecord(const QByteArray& Entry, QIODevice& Stream, TOfficeArtPicture& Picture);
// 6 when there is no vertical relation; 5 and 7 are placed on the page.
quint8 ShapeVertPositionKind(const TOfficeArtShape& Shape);
// A picture kind from the bytes, for stores that keep bytes only.
QString GuessPictureKind(const QByteArray& Bytes);
// The preset geometry name of a shape type; empty when none.
QString ShapeTypePresetName(int ShapeType);

// Text helpers of shape text.
QString EscapeTextWithBreaks(const QString& Text);
bool IsBlankText(const QString& Text);
QString EscapeRunText(const QString& Text);
QString CharacterRunStyle(const TOfficeTextRun& Run, TOfficeObject* Owner);
// #rrggbb of a presentation colour (red in the low byte).
QString ColorRefToHex(quint32 Value);

// Word text-box stories inside shapes.
class TWordDocument;
class TWordText;
struct TWordPara;
QString StripPageBreakDeclarations(const QString& Css);
// The run whose range holds the file offset, by binary search; -1 when none.
int FindFormatRun(const std::vector<TWordPara>& Runs, int Last, qint64 Offset);
// File offsets of Count story positions from First; false past the last piece.
bool StoryPositionsToFileOffsets(const TWordText& Pieces, qint64 Count, std::vector<qint64>& Offsets, qint64 First);
bool WordTextBoxClips(const TWordDocument& Doc, const TOfficeArtShape& Shape);
// The text box's story with its paragraph and character formats; false
// (no output) when it does not match the shape's text or carries no style.
bool WordTextBoxStoryToHTML(const TWordDocument& Doc, const TOfficeArtShape& Shape, QString& HTML);
