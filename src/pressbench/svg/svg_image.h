#pragma once
// The SVG elements that bring outside content into a drawing: image draws
// a raster or vector image fetched through the document's image loading
// (files, data: URLs, OnGetImage), eagerly or lazily, at x/y with its
// natural size or the one its CSS width and height give; foreignObject is
// an absolutely positioned HTML box placed in the svg element's user space.

#include "pressbench/svg/svg_element_base.h"

#include <QString>

class THtImage;
class THtImages;

class TSVGImageElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGImageElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    void ClearJointMatrices() override;
    void CalcBoxes(TFlow* Flow) override;
    void BoxForUse() override;
    virtual void DrawImage(const TRectF& R);
    // The point (user units) lies in the image rectangle.
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;

    // Fetches ImageUrl through the document; a reference the document
    // cannot resolve is cleared and not tried again.
    void LoadSvgImage();
    // ContentWidth and ContentHeight from the image and the CSS sizes.
    void SvgImageSize();
    // (x, y, width, height) in user units.
    TRectF ImageRect();

    bool HrefSeen = false;
    QString ImageUrl;
    THtImage* Image = nullptr;  // the document's image cache owns it

private:
    // Drops Image when the document has replaced the cache that held it.
    void ForgetReplacedImage();
    const THtImages* ImageCache = nullptr;  // the cache Image came from
};

class TSVGForeignObject : public TElement
{
    HT_NODE_CLASS(TSVGForeignObject)

public:
    TSVGForeignObject() { CreateStyle(); }
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
    void FindContainer() override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void GetTransformOrigin(float& OX, float& OY, TTransform& T, float CX, float CY) const override;
    // The svg element's canvas transform already places the content.
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    // Always absolutely positioned, in the z-index 0 layer.
    bool CalcStyle(TCSSStyleSheet* Styles) override;
};
