/*
 * Replays a metafile through the document's shared canvas, redirected for the time being to a
 * temporary page and to this object, then adds the dictionary entries that make the result a form.
 */
#include "pressbench/pdfexport/pdf_form.h"

#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document_gdi.h"
#include "pressbench/pdfexport/pdf_xref.h"

TPdfForm::TPdfForm(TPdfDocumentGDI* aDoc, const TMetafile& aMetaFile) : TPdfXObject(aDoc, true)
{
    // Each side is at least 1, so bounds of 0 by 40 give 1 by 40.
    const QSize Size = aMetaFile.Bounds().size().expandedTo(QSize(1, 1));
    auto Resources = std::make_unique<TPdfDictionary>(aDoc->Xref());
    auto Fonts = std::make_unique<TPdfDictionary>(aDoc->Xref());
    // Stays valid through the moves below, which pass on ownership but leave the dictionary in
    // place.
    FFontList = Fonts.get();
    Resources->AddItem("Font", std::move(Fonts));
    Resources->AddItem("ProcSet", TPdfArray::CreateNames(aDoc->Xref(), {"PDF", "Text", "ImageC"}));

    TPdfCanvas& Canvas = *aDoc->Canvas();
    TPdfPage* Previous = Canvas.HasPage() ? Canvas.Page() : nullptr;
    TPdfPageGDI Page(aDoc);
    Page.SetPageHeight(Size.height());
    // Declared after Page and so destroyed before it: the canvas lets go of the local page while
    // that still exists, even if the replay throws.
    struct TBack
    {
        TPdfCanvas& C;
        TPdfPage* P;
        ~TBack() { C.SetPage(P); }
    } Back{Canvas, Previous};
    Canvas.SetTarget(&Page, FFontList, this);
    Canvas.SetFactor(1);
    TPdfMetafileOptions Options;
    Options.TextPositioning = tpSetTextJustification;
    Options.KerningHScaleBottom = 99;
    Options.KerningHScaleTop = 101;
    Options.TextClipping = tcAlwaysClip;
    RenderMetaFile(Canvas, aMetaFile, Options);

    Attributes().AddItem("Type", "XObject");
    Attributes().AddItem("Subtype", "Form");
    // Only the size counts: bounds of 200 by 100 starting at (10, 20) give [0 0 200 100].
    Attributes().AddItem("BBox", std::make_unique<TPdfArray>(
                                     aDoc->Xref(), std::initializer_list<int>{0, 0, Size.width(), Size.height()}));
    Attributes().AddItem("Matrix", std::make_unique<TPdfRawText>("[1 0 0 1 0 0]"));
    Attributes().AddItem("Resources", std::move(Resources));
}
