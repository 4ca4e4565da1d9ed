#pragma once
// TIFrameElement: the element of the "iframe" tag. Its picture is a nested
// document built from the content behind the frame's address, laid out and
// painted into the frame's box; without one a grey frame with its size is
// shown. An address that leads back to an ancestor document, or nesting
// deeper than THtDocument::MaxNestedDocuments, builds nothing.

#include "pressbench/layout/image_element.h"

#include <memory>

class TIFrameElement : public TImageElement
{
    HT_NODE_CLASS(TIFrameElement)

public:
    TIFrameElement();
    ~TIFrameElement() override;

    // 300 x 150 unless CSS sizes the frame; builds the nested document.
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    // (Re)builds the nested document from the frame's address.
    void LoadImage() override;
    bool Loaded() const override { return FFrameDocument != nullptr; }
    void CalcImageSize() override;
    void DrawImage(const TRectF& R, const THtDrawInfo& DI) override;

    THtDocument* FrameDocument() const { return FFrameDocument.get(); }

private:
    // CSS gives both sides as definite lengths, or the frame is hidden.
    bool SizedByCSS() const;
    // The address resolved against the owning document's file names an
    // ancestor document, or the chain of frames is full.
    bool RefusesNesting(const QString& Resolved) const;
    void DrawCaption(const TRectF& Box);
    void FreeFrameDocument();

    std::unique_ptr<THtDocument> FFrameDocument;
};
