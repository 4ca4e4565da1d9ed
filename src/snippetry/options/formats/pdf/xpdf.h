#pragma once
// The program's PDF document object: the kit's document with readable error
// texts, page-size names, page extraction as pictures, version changes that
// keep the outlines, EPS output and picture-only copies.

#include "platform/pdfkit/pdf_kit_document.h"

#include <QString>

// axPressbench has a class of this name with rules of its own; ours lives
// in a namespace so that the two never meet at link time.
namespace snippetry {

class TxPDF : public TPdfKitDocument
{
public:
    TxPDF() = default;

    // The text of the kit's last result code.
    QString LastErrorStr() const;
    // Loads the document (Poppler renders every page; there is no renderer
    // to choose).
    bool LoadFromFileEx(const QString& FileName, const QString& Password);

    // The paper name of a Width x Height page in whole points (either
    // orientation), else "Custom (w x h unit)" in millimetres (Units 0) or
    // inches (Units 1), numbers as "0.##" in the user's locale.
    static QString PageName(int Width, int Height, int Units);

    // Loads SourceFile and writes the pages ExtractPages names (a page
    // range, 1-based) to DestFile, each drawn as a picture of itself on a
    // page of its viewed size. False when the source cannot be loaded, no
    // page is chosen or DestFile cannot be written. A range with words
    // raises EConvertError.
    bool ExtractFilePagesEx2(const QString& SourceFile, const QString& Password, const QString& ExtractPages,
                             const QString& DestFile);

    // "1.4" ...
    QString GetVersion() const;
    // Changes the version to "1." + the number after the first "." of Value
    // by copying the pages into a new document, whose outlines are then
    // rebuilt and which keeps the document information. Nothing happens when
    // Value is the current version or has no minor number above 0.
    void SetVersion(const QString& Value);

    // A one-page document as EPS, a longer one as PostScript of every page,
    // at 300 dpi for what has to be rasterised. False when nothing could be
    // written.
    bool SaveToEPS(const QString& EPSFileName) const;
    // No printer here writes XPS: always false.
    bool SaveToXPS(const QString& XPSFileName) const;

    // Replaces every page by a 300 dpi image of itself (no text is left to
    // search), in a new document that keeps the document information.
    void MakeNonSearchable();
};

}  // namespace snippetry

using snippetry::TxPDF;

// Points in millimetres (Units 0) or inches (Units 1).
double ConvertPageSizeUnits(double Points, int Units);
