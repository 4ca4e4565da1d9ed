#pragma once
// What the content processor and the images produce for one page, as a list
// of records, turned into the page's SVG markup: consecutive paths of one
// style merged, clip paths written once each and referenced by groups, link
// targets attached to text runs, and the characters counted against the
// document's size limit.

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_geometry.h"

#include <QString>

#include <QHash>
#include <vector>

class TPDFArray;
class TPDFDictionary;
class TPDFDocument;
class TPDFFont;
class TPDFObject;
class TPDFPage;
class TPDFStreamObject;

enum TPDFRecKind : quint8
{
    prkText = 0,  // a text run or an HTML element
    prkPath = 1,
    prkImage = 2,
    prkGroupStart = 3,
    prkGroupEnd = 4
};

struct TPDFRec
{
    quint8 Kind = prkText;
    TRectF Bounds;
    QString Opening;
    QString Closing;
    QString Content;
    QString AttributeTail;
    QString LinkTarget;
    int ClipNumber = 0;
};

struct TPDFClip
{
    QString Path;
    int Number = 0;
    bool EvenOdd = false;
};

class TPDFOutput
{
public:
    TPDFOutput(TPDFDocument* ADocument, TPDFPage* APage);
    TPDFOutput(const TPDFOutput&) = delete;
    TPDFOutput& operator=(const TPDFOutput&) = delete;

    TPDFRec& AddRecord(quint8 Kind);
    TPDFRec* LastRecord() { return Records.empty() ? nullptr : &Records.back(); }
    static qsizetype RecordLength(const TPDFRec& Rec);
    qsizetype UncountedLength() const;
    void CheckSize(qint64 Extra);
    int NextId();

    // Path in device space.
    void SetClip(const THtCustomPath& Path, bool EvenOdd);
    void OpenPendingClip();
    bool HasPendingClip() const { return FHasPendingClip; }
    bool PendingClipIsRect() const { return FPendingIsRect; }
    const TRectF& PendingClipBounds() const { return FPendingBounds; }
    // Drops a clip set but not opened yet (a restore leaves its scope).
    void DropPendingClip() { FHasPendingClip = false; }
    void AddPath(const QString& Opening, const THtCustomPath& Path, bool Separate, const THtMatrixData* Matrix);
    void SetLink(const TRectF& Rect, const QString& Href);
    // Annotations, definitions and records into the two builders.
    void WritePage();
    // The page's /Annots array; null (and reported when it is not an array)
    // without one.
    TPDFArray* PageAnnotations();

    // Annotations of the page (pdf_annotations.cpp), as HTML or, for a
    // text-only document, as plain text.
    void WriteAnnotations(TPDFArray& Annots, const THtMatrixData& PageMatrix);
    void WriteAnnotation(TPDFObject* Item, int Index, const THtMatrixData& PageMatrix);
    // Text mode: the text the page shows for an annotation.
    void WriteAnnotationText(TPDFObject* Item);
    // The annotation's normal appearance drawn in its rectangle R; nothing
    // for a hidden one.
    void DrawAppearance(TPDFDictionary& Annot, const double (&R)[4], const THtMatrixData& PageMatrix);
    QString FormFieldStyle(const QByteArray& DA);
    static QString TextFromBytes(const QByteArray& Bytes);

    // The open text run: flushed as a text element, or as plain text.
    void FlushTextRun();
    void FlushPlainText();
    bool PlainTextEndsWithHyphen() const;
    // Ends the plain text since PlainLineStart (a line, or the part of one
    // a form drew): glyphs are placed left to right, so right-to-left
    // letters came in reversed and are put back in reading order.
    void EndPlainTextLine();

    TPDFDocument* Document;
    TPDFPage* Page;
    TFastString TextMarkup{65536};
    TFastString GraphicsMarkup{65536};
    std::vector<TPDFRec> Records;
    qint64 CountedChars = 0;
    std::size_t CountedRecords = 0;
    int GroupDepth = 0;
    QString GradientDefs;
    bool CountsTowardLimit = false;
    THtCustomPath ScratchPath;
    // The clip group open now: whether it is a rectangle, and its bounds.
    bool OpenClipIsRect = false;
    TRectF OpenClipBounds;

    // Guards shared by the processors of the page: the forms, patterns and
    // glyph procedures being painted, and the operators run so far.
    std::vector<const TPDFStreamObject*> StreamStack;
    // The Type 3 fonts whose glyph procedures are running.
    std::vector<const TPDFFont*> Type3Stack;
    qint64 OperatorCount = 0;
    bool BudgetSpent = false;

    // The open text run.
    QString RunText;
    std::vector<float> RunOffsets;  // one more than the characters
    THtMatrixData RunMatrix;
    float RunShift = 0;
    float RunFontSize = 0;
    QString RunClass;
    TPDFFont* RunFont = nullptr;
    bool RunTransformed = false;
    float LastEndX = 0;
    float LastEndY = 0;
    QString PlainText;
    bool SeparatorPending = false;
    qsizetype PlainLineStart = 0;

private:
    std::vector<TPDFClip> FClips;
    QHash<QString, std::size_t> FClipIndex;
    bool FHasPendingClip = false;
    QString FPendingClip;
    bool FPendingEvenOdd = false;
    bool FPendingIsRect = false;
    TRectF FPendingBounds;
};
