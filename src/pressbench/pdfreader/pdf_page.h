#pragma once
// One page of a PDF document: its size and matrix from MediaBox and Rotate,
// its content streams run into a TPDFOutput, and its HTML: a positioned div
// holding one svg element, with the annotations above the content.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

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

    TPDFDocument* Doc;
    TPDFObject* MediaBox = nullptr;
    TPDFDictionary* PageDictionary;
    TPDFObject* Contents = nullptr;
    int PageIndex = 0;
    QByteArray ContentBytes;
    int Rotation = 0;
    THtMatrixData PageMatrix;
    QString PageImageText;
};
