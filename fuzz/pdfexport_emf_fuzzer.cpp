// Enhanced-metafile bytes played onto a PDF page: the records go through
// the metafile layer's bounded reader and the PDF player. Whatever the
// records say, the page's graphics states must stay balanced.

#include "fuzz_support.h"

#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_emf_player.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    TMetafile Metafile;
    try {
        Metafile = TMetafile::FromBytes(fuzz::Bytes(Data, Size));
    } catch (const Exception&) {
        return 0;
    }
    TPdfDocument Doc;
    Doc.AddPage();
    try {
        RenderMetaFile(*Doc.Canvas(), Metafile);
    } catch (const Exception&) {
    }
    const QList<QByteArray> Lines = Doc.Canvas()->Contents()->Writer().ToPDFString().split('\n');
    fuzz::Check(Lines.count("q") == Lines.count("Q"), "unbalanced graphics states");
    return 0;
}
