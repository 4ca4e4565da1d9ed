#pragma once
// A form XObject recorded from an enhanced metafile through the metafile
// player: the caller registers it (TPdfDocument::RegisterXObject).

#include "platform/metafile/mf_file.h"
#include "pressbench/pdfexport/pdf_objects.h"

class TPdfDocumentGDI;

class TPdfForm : public TPdfXObject
{
public:
    TPdfForm(TPdfDocumentGDI* aDoc, const TMetafile& aMetaFile);

private:
    TPdfDictionary* FFontList = nullptr;  // owned by the resources
};
