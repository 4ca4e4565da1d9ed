#pragma once
// One page of a PDF document: its size and matrix from MediaBox and Rotate,
// its content streams run into a TPDFOutput, and its HTML: a positioned div
// holding one svg element, with the annotations above the content.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

class THtPDFCanvas;
class TPDFDictionary;
class TPDFDocument;
class TPDFObject;

class TPDFPage : public TOfficeObject
{
public:
    TPDFPage(TPDFDocument* ADocument, TPDFDictionary* APageDictionary);

    // The page's Resources, else its Parent's; null without either.
    TPDFDictionary* GetResources();
    void LoadContents();
    void ReleaseContents();
    void WriteSVG(TFastString& Builder);
    void WriteHTML(TFastString& Builder);

    void GetHTML(QString& HTML) override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    THtOfficeDocument* Document() override;

    // The writing side (pdf_doc_writer.cpp): the page's gradients as shading
    // resources and its links as link annotations.
    void AddShadings();
    void AddLinkAnnotations();

    TPDFDocument* Doc;
    TPDFObject* MediaBox = nullptr;
    TPDFDictionary* PageDictionary;
    TPDFObject* Contents = nullptr;
    int PageIndex = 0;
    QByteArray ContentBytes;
    int Rotation = 0;
    THtMatrixData PageMatrix;
    QString PageImageText;
    // The canvas that draws a page being written; owned by the document.
    THtPDFCanvas* Canvas = nullptr;
};
