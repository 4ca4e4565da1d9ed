#pragma once
// A replaced test element "x-picture" whose natural size comes from its
// "nw" and "nh" attributes; "ratio" keeps the aspect ratio.

#include "style_test_document.h"

class TPictureBox : public TElement
{
    HT_NODE_CLASS(TPictureBox)

public:
    TPictureBox() : TElement(QStringLiteral("x-picture")) {}
    bool IsReplacedElement() const override { return true; }
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override
    {
        Width = GetAttribute(u"nw").toFloat();
        Height = GetAttribute(u"nh").toFloat();
        KeepRatio = HasAttribute(u"ratio");
        return Width > 0;
    }
};

// A styled document in which "x-picture" makes picture boxes.
inline std::unique_ptr<THtDocument> PictureDocument(const QString& Html)
{
    StartStyleUnits();
    RegisterElementClass(QStringLiteral("x-picture"), TPictureBox::StaticClass());
    return StyledDocument({}, Html);
}
