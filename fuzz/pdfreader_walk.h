#pragma once
// Loads every object a PDF document's cross-reference data names and
// decodes every stream, as a reader that touches the whole file would.

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"

// Limits small enough for many inputs a second.
inline TPDFReaderLimits SmallPDFReaderLimits()
{
    TPDFReaderLimits Limits;
    Limits.MaxStreamBytes = 4 << 20;
    Limits.MaxDocumentBytes = 16 << 20;
    Limits.MaxXRefEntries = 1 << 16;
    Limits.MaxCCITTRows = 4096;
    Limits.MaxJBIG2PagePixels = 1 << 20;
    Limits.MaxJBIG2RegionPixels = 1 << 20;
    Limits.MaxJBIG2Steps = 1 << 19;
    Limits.MaxImagePixels = 1 << 20;
    Limits.MaxJPXSamples = 1 << 21;
    Limits.MaxJPXTiles = 256;
    Limits.MaxPageOperators = 200000;
    Limits.MaxHtmlLength = 4 << 20;
    Limits.MaxGraphicsStateDepth = 64;
    Limits.MaxClipDepth = 64;
    Limits.MaxFormDepth = 8;
    Limits.MaxTreeNodes = 1 << 14;
    return Limits;
}

inline void WalkPDFDocument(TPDFDocument& Doc)
{
    std::vector<qint32> Numbers;
    for (int Slot = 0; Slot < Doc.XRefOffsets.Capacity(); ++Slot)
        if (!Doc.XRefOffsets.IsEmptySlot(Slot))
            Numbers.push_back(Doc.XRefOffsets.KeyAt(Slot));
    for (const qint32 Number : Numbers)
        if (auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Doc.GetObject(Number))) {
            if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Indirect->Value.get()))
                Stream->EnsureDecoded();
            else if (Indirect->Value)
                Indirect->Value->AsBytes();
        }
}
