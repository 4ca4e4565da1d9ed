#pragma once
// The page of a paginating THtCanvasGP: a QPicture records the page's
// drawing. Until the page is finished a painter stays open on the picture;
// MetaCanvas() is the target of the scenes that draw the page. Finishing
// closes the painter; the page-count placeholder of the page's text draws
// can then be overwritten in place.

#include "pressbench/canvas/canvas_page.h"

#include <QPicture>

#include <memory>

class QPainter;
class TGfxPainterTarget;
class TGfxTarget;

class THtPageGP : public THtPage
{
public:
    THtPageGP();
    ~THtPageGP() override;

    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPageGP>(); }

    // As the base; the picture's frame is the page, WidthPx x HeightPx.
    THtPage& Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI) override;
    // A THtImageGP drawing the picture; it must not outlive the page. AWidth
    // and DPI are not used.
    std::unique_ptr<THtImage> AsImage(qint32 AWidth, qint32 DPI) override;
    // The picture's bytes (QPicture format); finishes the page.
    QByteArray AsMetaFileBytes() override;
    QString ClassName() const override { return QStringLiteral("THtPageGP"); }

    // The scene target recording into the picture; null once finished.
    TGfxTarget* MetaCanvas() const;
    // The picture; finishes the page.
    const QPicture& AsMetaFile();
    // Closes the recording painter; nothing when finished already.
    void Finish();
    bool Finished() const { return FMetaCanvas == nullptr; }
    // Finishes the page and overwrites the first "$$|$#" of every text draw
    // with Count padded on the right with spaces to 5 characters (counts
    // beyond 99999 are left alone); answers the number of draws changed.
    qint32 ReplacePageCount(qint32 Count);

private:
    QPicture FMeta;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TGfxPainterTarget> FMetaCanvas;
};

// The placeholder that the layout engine writes for the page count.
inline constexpr char16_t PageCountPlaceholder[] = u"$$|$#";
