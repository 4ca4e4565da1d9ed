#pragma once
// TImageElement: the replaced element of a picture. It takes its address
// from "src" (or "xlink:href"), obtains the picture from its document's
// image list and sizes its box from the picture's natural size, bounded by
// CSS and the document's page caps. A broken picture shows its alt text,
// collapses or paints a placeholder frame; the editor resizes and crops it.
// Painting lives in paint/image_paint.cpp.

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/layout/element.h"

class TImageElement : public TElement
{
    HT_NODE_CLASS(TImageElement)

public:
    TImageElement();
    // A picture element of another tag (frames).
    explicit TImageElement(const QString& ATag);

    bool IsReplacedElement() const override { return !FAltMode; }
    void* InternalObject() const override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // The picture's size; 16 x 16 for a missing one unless CSS sizes the box.
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    // The base maxima bounded by the page caps.
    float MaxWidth() const override;
    float MaxHeight() const override;
    // Restyles, makes an inline picture inline-block and decides the alt
    // text mode.
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void ClearJointMatrices() override;
    int AbsolutePositionDelta() const override { return 1; }
    qint32 LastChar() const override { return 1; }
    QString GetRawInnerText() override { return QStringLiteral(" "); }
    // An embedded picture's start tag carries its data in src as a data
    // URL (every serialisation of the tree writes start tags through these).
    bool WriteHTMLStart(TFastString& FS) override;
    bool WriteFormattedStart(TFastString& FS, THtFormatFrame& Frame, bool& AfterBlock) override;
    // Ends an interactive resize, or a crop when it was started with Shift.
    void ApplyUserSize() override;

    // --- painting (paint/image_paint.cpp)
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawBlock(TFlow* Flow, const THtDrawInfo& DI) override;
    // The border lies over the picture: it is painted after it.
    void DrawBorder(const THtDrawInfo& DI) override;
    // Paints the picture into R (element coordinates) for the pass DI.
    virtual void DrawImage(const TRectF& R, const THtDrawInfo& DI);
    // The frame of a missing picture in surface coordinates.
    virtual void DrawPlaceholder(const TRectF& R);

    const QString& Url() const { return FUrl; }
    // Stores the address and writes it to the "src" attribute.
    void SetUrl(const QString& Value);
    // Asks the document for the picture of Url.
    virtual void LoadImage();
    virtual bool Loaded() const;
    // ContentWidth and ContentHeight by the picture's own sizing rules.
    virtual void CalcImageSize();
    // A data: address, or one whose data was moved into the picture.
    bool Embedded() const;
    // The document's page caps for this picture; False when none applies.
    bool PageCapActive(float& CapW, float& CapH) const;
    // The ratio a page cap keeps (CSS or the picture's); False when the
    // caps act on each side alone.
    bool PageCapKeepsRatio(double& ARatio) const;
    // Shrinks the picture to fit the room left on a page (the pager's
    // call); True when it fits now.
    bool KeepInRoom(float AOverflow, float ASpare, float AUsableH);
    void KeepUndo();
    bool AltMode() const { return FAltMode; }
    bool AltCollapsed() const { return FAltCollapsed; }

    THtImage* HI = nullptr;  // owned by the document's image list
    // "data:...," of an embedded picture whose data lives in HI.
    QString InlinePrefix;

protected:
    // CSS sets the width (height): it is not auto.
    bool CssSideSet(bool Width) const;
    // The picture is there but its box is still empty: size it once and
    // ask for a relayout.
    void SizeAfterLoad();
    // HI is there and decoded (frames have a picture of another kind).
    bool PictureValid() const { return HI && HI->IsValid(); }
    // The editor's preview of the size being dragged.
    void DrawSizingPreview(const THtDrawInfo& DI);

    bool FBorderAllowed = true;
    bool FSizedAfterLoad = false;

private:
    // A size from the width and height attributes for a picture that did
    // not load, when CSS sizes only one side.
    bool AttrSizeForBroken(float& Width, float& Height) const;
    bool NeedsLoad();
    // The base maximum of a side bounded by the page caps.
    float CappedMax(bool Width) const;
    bool UpdateAltMode(bool Restyle, TCSSStyleSheet* Styles);
    bool AltKeepsBox() const;
    bool AltTooSmall() const;
    void ApplyAltDisplay();
    void SetAltText(const QString& Text, TCSSStyleSheet* Styles);
    void ResetAltMode();
    bool HidesPlaceholder() const;
    void CropToSizingRect();
    // Write runs with the picture's data in src for its duration.
    template <class TWrite>
    bool WithEmbeddedSrc(TWrite&& Write);

    QString FUrl;
    bool FAltMode = false;
    bool FAltCollapsed = false;
    bool FAltDecided = false;
    float FKeepWidth = 0;
    float FKeepHeight = 0;
    float FKeepOrigHeight = 0;
};

// The CSS width (Width) or height of S is a definite length.
bool CssSideDefinite(TElementStyle* S, bool Width);
// The CSS width or height of S in CSS pixels.
float CssSidePixels(TElementStyle* S, bool Width);
// A pixel count of an attribute: "12", " 12px "; 0 when unreadable or
// negative.
int ParsePixelAttr(const QString& Text);
