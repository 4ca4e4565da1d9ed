#pragma once
// TImageElement: the replaced element of a picture. Only its address is
// here; loading, sizing and painting join it with the image layout.

#include "pressbench/layout/element.h"

class TImageElement : public TElement
{
    HT_NODE_CLASS(TImageElement)

public:
    TImageElement();

    bool IsReplacedElement() const override { return true; }
    const QString& Url() const { return FUrl; }
    // Stores the address and writes it to the "src" attribute.
    void SetUrl(const QString& Value);

private:
    QString FUrl;
};
