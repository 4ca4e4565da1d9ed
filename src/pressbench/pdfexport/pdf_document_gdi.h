#pragma once
// A document whose pages are drawn with device-context calls onto a
// metafile (VCLCanvas); each finished page's metafile is kept compressed
// and played into PDF content when the document is saved.

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_emf_player.h"

class TPdfPageGDI : public TPdfPage
{
public:
    explicit TPdfPageGDI(TPdfDocument* ADoc) : TPdfPage(ADoc) {}
    ~TPdfPageGDI() override;

    // Closes the open metafile DC and keeps its file compressed.
    void Finish();
    bool HasCompressed() const { return !fVCLMetaFileCompressed.empty(); }
    bool HasOpenCanvas() const { return bool(fVCLCurrentCanvas); }

    // The page's metafiles, compressed, in drawing order: a page drawn on
    // again after it was finished gets a further metafile over the first.
    std::vector<QByteArray> fVCLMetaFileCompressed;
    QSize fVCLCanvasSize;
    HDC fVCLCurrentCanvas{};
};

class TPdfDocumentGDI : public TPdfDocument
{
public:
    TPdfDocumentGDI(bool AUseOutlines = false, unsigned ACodePage = 0, bool APDFA1 = false,
                    std::unique_ptr<TPdfEncryption> AEncryption = nullptr);

    TPdfPage* AddPage() override;
    // The current page's metafile DC (a device of the page's size in screen
    // pixels); drawing continues on what the page already holds. Null
    // without a page.
    HDC VCLCanvas();
    QSize VCLCanvasSize() const;
    void SaveToStream(QIODevice* AStream, const QDateTime& ForceModDate = QDateTime()) override;
    void SaveToStreamDirectPageFlush(bool FlushCurrentPageNow = false) override;

    TPdfCanvasRenderMetaFileTextPositioning UseMetaFileTextPositioning = tpSetTextJustification;
    TPdfCanvasRenderMetaFileTextClipping UseMetaFileTextClipping = tcClipReference;
    float KerningHScaleTop = 101;
    float KerningHScaleBottom = 99;

private:
    TPdfPageGDI* CurrentPage() const;
    void PlayPage(TPdfPageGDI* Page, const QByteArray& Emf);
};
