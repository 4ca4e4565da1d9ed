#pragma once
// Drawings of binary worksheets: the pictures of the workbook's drawing
// group, and each sheet's drawing (its MSODRAWING pieces with the OBJ and
// TXO records between them) drawn as shapes anchored to cells, as the
// package reader places its drawings.

#include "pressbench/office/base/office_document.h"

#include <QByteArray>

#include <vector>

class TExcelDocument;
class TExcelRecord;
class TExcelSheet;

// The pictures of the drawing group records (0x00EB), in store order;
// nothing without a picture reader.
std::vector<TOfficeImage> ReadExcelPictureStore(const TExcelDocument& Doc);

class TExcelSheetDrawing
{
public:
    // A drawing piece (0x00EC) with its CONTINUE records.
    void AddDrawing(const TExcelRecord& Record);
    // An object record (0x005D) or a text object (0x01B6): they describe
    // the shape whose records end the drawing so far.
    void AddObject(const TExcelRecord& Record);
    void AddText(const TExcelRecord& Record);
    bool Empty() const { return FBytes.isEmpty(); }
    // Draws the shapes into their anchor cells of Sheet, none from row
    // RowLimit on, then forgets the drawing. Budget bounds the markup the
    // drawings of the whole workbook may add.
    void Draw(TExcelDocument& Doc, TExcelSheet& Sheet, int RowLimit, qint64& Budget);

private:
    struct TAttached
    {
        qint64 At;  // drawing bytes before the record
        const TExcelRecord* Record;
    };
    QByteArray FBytes;
    std::vector<TAttached> FObjects;
    std::vector<TAttached> FTexts;
};
