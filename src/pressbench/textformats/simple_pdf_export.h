#pragma once
// The engine's simple paged exporter for "PDF": each laid-out page is
// replayed onto a PDF canvas of a page of a PDF document built for writing,
// and the document is written at the end. The PDF export subsystem
// registers its own exporter for "PDF" later at start-up, which replaces
// this one.

#include "pressbench/canvas/paged_exporter.h"

#include <memory>

class TPDFDocument;
class TPDFPage;

class THtPDFExport : public THtPagedExporter
{
public:
    THtPDFExport();
    ~THtPDFExport() override;

    static QString FileFormat() { return QStringLiteral("PDF"); }
    static THtPagedExporterClass StaticClass() { return HtExporterClassOf<THtPDFExport>(); }

    void BeginDocument() override {}
    void EndDocument() override {}
    bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels) override;
    // Once: saving adds the fonts, images and contents to the document.
    void SavetoStream(QIODevice& AStream) override;

    TPDFDocument& Document() const { return *FDocument; }

private:
    std::unique_ptr<TPDFDocument> FDocument;
    TPDFPage* FPage = nullptr;
};
