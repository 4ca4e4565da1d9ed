/*
 * Records each page's GDI drawing as an enhanced metafile and replays it onto the PDF canvas when
 * the page is written. VCLCanvas opens the current page's recording, Finish closes and packs it,
 * and PlayPage renders the unpacked bytes. SaveToStream handles the whole document in one pass,
 * while SaveToStreamDirectPageFlush plays the newest page from its open recording without packing
 * it.
 */
#include "pressbench/pdfexport/pdf_document_gdi.h"

#include "platform/gdi/gdi_metafile_dc.h"
#include "pressbench/pdfexport/pdf_canvas.h"

#include <cmath>

TPdfPageGDI::~TPdfPageGDI()
{
    if (fVCLCurrentCanvas)
        CloseEnhMetaFile(fVCLCurrentCanvas);
}

void TPdfPageGDI::Finish()
{
    if (!fVCLCurrentCanvas)
        return;
    const QByteArray Emf = CloseEnhMetaFile(fVCLCurrentCanvas);
    // With the handle cleared, a second Finish does nothing and the destructor does not close it
    // again. A later VCLCanvas call starts another recording, which is packed after this one and
    // played in that order.
    fVCLCurrentCanvas = HDC();
    if (!Emf.isEmpty())
        fVCLMetaFileCompressed.push_back(qCompress(Emf));
}

TPdfDocumentGDI::TPdfDocumentGDI(bool AUseOutlines, unsigned ACodePage, bool APDFA1,
                                 std::unique_ptr<TPdfEncryption> AEncryption)
    : TPdfDocument(AUseOutlines, ACodePage, APDFA1, std::move(AEncryption))
{
    SetPageFactory([](TPdfDocument* Doc) { return new TPdfPageGDI(Doc); });
}

TPdfPageGDI* TPdfDocumentGDI::CurrentPage() const
{
    return Canvas()->HasPage() ? dynamic_cast<TPdfPageGDI*>(Canvas()->Page()) : nullptr;
}

TPdfPage* TPdfDocumentGDI::AddPage()
{
    // Must run before the base call, which changes the page that CurrentPage returns.
    if (TPdfPageGDI* Page = CurrentPage())
        Page->Finish();
    TPdfPage* Page = TPdfDocument::AddPage();
    // The content stream is filled only when the recording is played, so its saving is deferred
    // until ForceSaveNow.
    if (auto* Contents = dynamic_cast<TPdfObject*>(Page->ValueByName("Contents")))
        Contents->SetSaveAtTheEnd(true);
    return Page;
}

HDC TPdfDocumentGDI::VCLCanvas()
{
    TPdfPageGDI* Page = CurrentPage();
    if (!Page)
        return HDC();
    if (Page->fVCLCurrentCanvas)
        return Page->fVCLCurrentCanvas;
    const int Dpi = ScreenLogPixels();
    // Page sizes are in points, 72 to the inch: at 96 dpi an A4 page of 595 x 842 becomes 793 x
    // 1123 pixels.
    Page->fVCLCanvasSize = QSize(int(std::lround(double(Page->PageWidth()) * Dpi / 72)),
                                 int(std::lround(double(Page->PageHeight()) * Dpi / 72)));
    Page->fVCLCurrentCanvas = CreateEnhMetaFile(Page->fVCLCanvasSize, Dpi);
    return Page->fVCLCurrentCanvas;
}

QSize TPdfDocumentGDI::VCLCanvasSize() const
{
    const TPdfPageGDI* Page = CurrentPage();
    return Page ? Page->fVCLCanvasSize : QSize(0, 0);
}

void TPdfDocumentGDI::PlayPage(TPdfPageGDI* Page, const QByteArray& Emf)
{
    Canvas()->SetPage(Page);
    if (Emf.isEmpty())
        return;
    TPdfMetafileOptions Options;
    Options.TextPositioning = UseMetaFileTextPositioning;
    Options.TextClipping = UseMetaFileTextClipping;
    Options.KerningHScaleBottom = KerningHScaleBottom;
    Options.KerningHScaleTop = KerningHScaleTop;
    Options.OwnMetafile = true;
    RenderMetaFile(*Canvas(), TMetafile::FromBytes(Emf), Options);
}

void TPdfDocumentGDI::SaveToStream(QIODevice* AStream, const QDateTime& ForceModDate)
{
    Canvas()->Page();  // a document has at least one page
    SaveToStreamDirectBegin(AStream, ForceModDate);
    TPdfFontFallback& Census = Fallback();
    const bool WasMuted = !Census.CensusOpen();
    struct TUnmute
    {
        TPdfFontFallback& C;
        bool Was;
        // Restores the earlier mute state on every way out, exceptions included.
        ~TUnmute() { C.SetCensusMuted(Was); }
    } Unmute{Census, WasMuted};
    std::vector<TPdfPageGDI*> Pages;
    for (TPdfPage* P : RawPages())
        if (auto* G = dynamic_cast<TPdfPageGDI*>(P)) {
            // All recordings are closed first, because the census below reads only packed ones.
            G->Finish();
            Pages.push_back(G);
        }
    if (!WasMuted) {
        // The whole document's text decides the CJK hint before any page plays.
        for (TPdfPageGDI* G : Pages)
            for (const QByteArray& Packed : G->fVCLMetaFileCompressed)
                Census.CensusMetafile(qUncompress(Packed));
        Census.SetCensusMuted(true);
    }
    for (TPdfPageGDI* G : Pages) {
        Canvas()->SetPage(G);
        for (const QByteArray& Packed : G->fVCLMetaFileCompressed)
            PlayPage(G, qUncompress(Packed));
        if (auto* Contents = dynamic_cast<TPdfObject*>(G->ValueByName("Contents")))
            Contents->ForceSaveNow();
        // The qualified call bypasses this class's override, as the page has already been played.
        TPdfDocument::SaveToStreamDirectPageFlush(true);
    }
    SaveToStreamDirectEnd();
}

void TPdfDocumentGDI::SaveToStreamDirectPageFlush(bool FlushCurrentPageNow)
{
    TPdfPageGDI* Page = CurrentPage();
    // Only the last page qualifies, and only while its whole drawing is still in the open
    // recording.
    if (Page && !RawPages().empty() && RawPages().back() == Page && !Page->HasCompressed() && Page->HasOpenCanvas()) {
        const QByteArray Emf = CloseEnhMetaFile(Page->fVCLCurrentCanvas);
        Page->fVCLCurrentCanvas = HDC();
        if (auto* Contents = dynamic_cast<TPdfObject*>(Page->ValueByName("Contents")))
            Contents->ForceSaveNow();
        if (!Emf.isEmpty())
            PlayPage(Page, Emf);
    }
    TPdfDocument::SaveToStreamDirectPageFlush(FlushCurrentPageNow);
}
