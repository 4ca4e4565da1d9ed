#pragma once
// TImageElement: the replaced element of a picture. It takes its address
// from "src" (or "xlink:href"), obtains the picture from its document's
// image list and sizes its box from the picture's natural size.

#include "pressbench/layout/element.h"

class THtImage;

class TImageElement : public TElement
{
    HT_NODE_CLASS(TImageElement)

public:
    TImageElement();

    bool IsReplacedElement() const override { return true; }
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // The picture's size; 16 x 16 for a missing one unless CSS sizes the box.
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;

    const QString& Url() const { return FUrl; }
    // Stores the address and writes it to the "src" attribute.
    void SetUrl(const QString& Value);
    // Asks the document for the picture of Url.
    virtual void LoadImage();
    bool Loaded() const;
    // A data: address, or one whose data was moved into the picture.
    bool Embedded() const;

    THtImage* HI = nullptr;  // owned by the document's image list
    // "data:...," of an embedded picture whose data lives in HI.
    QString InlinePrefix;

private:
    // A size from the width and height attributes for a picture that did
    // not load, when CSS sizes only one side.
    bool AttrSizeForBroken(float& Width, float& Height);
    bool NeedsLoad();

    QString FUrl;
};
