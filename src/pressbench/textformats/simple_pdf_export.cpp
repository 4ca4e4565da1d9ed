/*
 * Builds a PDF by replaying each page's recorded drawing onto the canvas of a new document page.
 * RenderPage adds pages in call order, and SavetoStream writes the document after the last one.
 */
#include "pressbench/textformats/simple_pdf_export.h"

#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/script/pdf/pdf_canvas.h"

THtPDFExport::THtPDFExport() : FDocument(std::make_unique<TPDFDocument>())
{
    FDocument->CreateForWriting();
    FDocument->NonEmbeddedFonts =
        QStringLiteral("Arial\r\nCourier New\r\nGeorgia\r\nImpact\r\nLucida Console\r\nRoman\r\nSymbol\r\nSegoe "
                       "UI\r\nTahoma\r\nTimes New Roman\r\nTrebuchet\r\nVerdana\r\nWingDings");
}

THtPDFExport::~THtPDFExport() = default;

bool THtPDFExport::RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels)
{
    const bool Result = THtPagedExporter::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
    // Converts pixels at 96 per inch to millimetres: a width of 794 becomes about 210.1.
    FPage = FDocument->AddPage(float(APageWidthPixels) * 25.4f / 96, float(APageHeightPixels) * 25.4f / 96);
    THtCanvasScene Scene;
    Scene.Init({0, 0, APageWidthPixels, APageHeightPixels}, nullptr);
    FPage->Canvas->BeginScene(Scene);
    // Playback has to lie between BeginScene and EndScene, while the local Scene still exists.
    AMeta.Play(*FPage->Canvas, 1);
    FPage->Canvas->EndScene();
    return Result;
}

void THtPDFExport::SavetoStream(QIODevice& AStream)
{
    FDocument->SavetoStream(AStream);
}
