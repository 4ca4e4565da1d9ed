#pragma once
// Puts several pages of a document on one sheet, cell by cell, for n-up
// printing. Each sheet is a recorded picture of the work area.

#include "platform/core/graphics_types.h"

#include <QPicture>

#include <memory>

class TPdfKitDocument;

// The n-up layout: cells across and down and the gaps between them in inches.
struct TPDFMultiPageLayout
{
    int Cols = 1;
    int Rows = 1;
    double XSpace = 0.5;
    double YSpace = 0.5;
};

class TPDFMultiPage
{
public:
    // Workspace is the sheet's work area in device pixels at DPI. Fewer than
    // one column or row count as one.
    TPDFMultiPage(const TPDFMultiPageLayout& Properties, const TRect& Workspace, int DPI, const TPdfKitDocument& PDF);

    // Every page has been placed (the classic name EOF is a C macro).
    bool Eof() const;
    // The next sheet, its bounding rectangle the work area's size; null when
    // every page has been placed. Rendering failures propagate.
    std::unique_ptr<QPicture> Next();

    int LastPage() const { return FLastPage; }

private:
    TPDFMultiPageLayout FProperties;
    TRect FWorkspace;
    int FDPI;
    const TPdfKitDocument& FPDF;
    int FLastPage = 0;
};
