#pragma once
// THtMetaCanvas: the canvas that draws nothing. Every drawing call becomes a
// record (meta_records.h) in a THtMetaList: one list for an unpaged scene,
// one per page (THtPageMeta) while paging. The recorded lists replay onto
// any canvas, save to the meta stream and go page by page to a paged
// exporter. Measuring and the drawing objects (brushes, pens, fonts, paths,
// images) come from a reference canvas class, so that recorded objects are
// that back-end's and text measures as on it.
//
// Records reference fonts and images owned elsewhere: a recording stays
// valid only while the font collection and the image cache it was recorded
// against live; THtMetaList::Unify removes the dependence on images.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/ref_canvas_class.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

class THtMetaCanvasRec;
class THtMetaLinkRec;
class THtMetaTextRec;
class THtPagedExporter;

// The class operations of a recording canvas class: the class queries are
// answered by the reference class RefCanvas.
struct THtMetaCanvasClassInfo : THtRefCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtMetaCanvas"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtPageClass PageClass() const override;  // THtPageMeta
    // The reference class's flags without hcfNeedBuffer and
    // hcfSupportsTextLayouts.
    THtCanvasFlags GetFlags() const override;
};

class THtMetaCanvas : public THtCanvas
{
public:
    THtMetaCanvas();
    // For recording subclasses with their own class description.
    explicit THtMetaCanvas(THtCanvasClass AClass);
    ~THtMetaCanvas() override;

    static THtCanvasClass StaticClass();
    // The reference class of this canvas's class.
    THtCanvasClass RefCanvas() const;

    // The current recording target: the scene list, or the last page's list
    // while paging; null before anything was recorded. Writing it changes
    // the target only: a caller that writes a list keeps owning it.
    THtMetaList* Meta() const { return FList; }
    void SetMeta(THtMetaList* Value) { FList = Value; }
    // Hands the scene list the canvas created over to the caller (null when
    // it has none); the canvas then records into nothing until the next
    // scene.
    std::unique_ptr<THtMetaList> TakeMeta();

    void BeginScene(const THtCanvasScene& AScene) override;
    void SaveState() override;
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(THtPath& ClipPath) override;
    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void StrokePath(THtPen& Pen, THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY) override;
    // Filtered: nothing for an empty run, opacity 0 or a transparent colour
    // (DrawString only), nor for a repeat of the last text record.
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                      std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                      qint32 ALength) override;
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override;
    // Recorded only: the shadow is drawn when the recording is replayed.
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override;
    // Records M (replayed relative to the player's matrix), then applies it.
    void MatrixTransform(const THtMatrixData& M, bool Add) override;
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                   const TElementBackground& Background, float Opacity, float Radius) override;

    // Paging: the new page's list becomes the target.
    void NewPage(TCSSOrientation Orientation) override;
    // A plain text record of the list holds the page count's placeholder
    // "$$|$#", which EndPaging replaces.
    static bool HoldsPageCountPlaceholder(const THtMetaList& AList);
    // Replaces "$$|$#" in the plain text records of every page by the page
    // count.
    void EndPaging() override;
    // The target moves to the list of the page that is now last.
    void DeleteLastPage() override;
    // Exports through the exporter registered for "PDF"; raises
    // EHtCanvasError "PDF exporter not registered (add htpdfwriter unit into
    // project)" when there is none.
    void SavetoPDFStream(QIODevice& AStream) override;

    // Hands the pages (or the sheets of several pages per sheet) to
    // AExporter between BeginDocument and EndDocument (always called); stops
    // after the first RenderPage that answers False.
    void ExportTo(THtPagedExporter& AExporter);
    // Unifies and takes over every page of Source; Source keeps no page.
    void AddPages(THtMetaCanvas& Source);
    // Rebuilds Multipages: HPages x VPages pages per sheet, each page placed
    // by a save, a matrix and a restore record around its borrowed records.
    void BuildMultipages();
    // The sheet size of several pages per sheet.
    void MultipageSheetSize(qint32& SW, qint32& SH) const;

    // Anchor names that the lists both define and reference by "#name"
    // links, sorted, case-sensitive.
    static QStringList CollectLinkAnchors(const std::vector<THtMetaList*>& Lists);
    // Percent-decodes the UTF-8 bytes of s; empty without "%" or for a bad
    // escape or bad UTF-8.
    static QString PercentDecodeUTF8(const QString& s);

    // Sheets of the last several-pages-per-sheet export; they borrow the
    // page records.
    std::vector<std::unique_ptr<THtMetaList>> Multipages;
    // Zero-based page indexes in export and print order; empty: natural
    // order. Indexes outside the pages are skipped.
    std::vector<qint32> PrintOrder;

protected:
    // The target, created as the canvas's own scene list when there is none.
    THtMetaList& Target();

private:
    // Appends a record made of Args to the target.
    template <class TRec, class... TArgs>
    TRec& Record(TArgs&&... Args);
    // Appends a text record unless the target's last record is of the same
    // kind with the same text, font and rectangle.
    void RecordText(std::unique_ptr<THtMetaTextRec> Rec);
    // Sheets and the size each one is exported at.
    struct TSheet
    {
        THtMetaList* List;
        qint32 Width;
        qint32 Height;
    };
    std::vector<TSheet> ExportSheets();
    // Frees the sheets: they borrow records of pages that are about to change.
    void DropSheets();

    // The link area recorded at this place of the target, when there is one.
    THtMetaLinkRec* EqualLinkArea(const TRectF& Device);

    THtMetaList* FList = nullptr;
    std::unique_ptr<THtMetaList> FOwnedList;  // the scene list the canvas created
    // The rectangle clips on the surface, one per saved state (empty: none
    // yet), so that text no clip lets through is not recorded.
    std::vector<TRectF> FClips;
    // Link areas of FLinkAreasOf by their rectangle on the device (in 1/64
    // px), as record indexes.
    THtMetaList* FLinkAreasOf = nullptr;
    std::map<std::array<qint64, 4>, qint32> FLinkAreas;
    // Save, matrix and restore records that place pages on the sheets.
    std::vector<std::unique_ptr<THtMetaCanvasRec>> FPlacementRecs;
};
