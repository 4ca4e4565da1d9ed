#pragma once
// Outputs written under a temporary ".part" name and committed by rename, so
// a half-written file never carries the final name; the completeness check
// of ZIP files by their end record; and moving a PDF page's annotations by an
// offset after its content was moved.

#include "platform/pdfkit/pdf_kit_document.h"

#include <QString>

// Outputs are written as part files first.
constexpr bool PartFilesEnabled = true;

// FileName + ".part"; "" stays "".
QString PartName(const QString& FileName);
// Renames PartFile to FinalFile, replacing it. PartFile empty or equal to
// FinalFile (any case): true when FinalFile is not empty, nothing moves. A
// missing PartFile gives false; a failed rename deletes PartFile and gives false.
bool CommitPart(const QString& PartFile, const QString& FinalFile);
// Deletes FileName when it is a name ending in ".part" (any case) that exists.
void DiscardPart(const QString& FileName);

// True when the file ends with a ZIP end-of-central-directory record whose
// comment reaches exactly the end of the file. Missing, unreadable, short
// (21 bytes or fewer) or cut files give false.
bool IsCompleteZip(const QString& FileName);

// Moves the annotations of Page of Document by DX, DY (in units of Scale
// per PDF unit), as TPdfKitDocument::ShiftPageAnnotations does. Returns true
// when a moved annotation is a form widget, so that the owner reloads its
// form data. A page that does not exist raises EPdfKitError.
bool ShiftPageAnnotations(TPdfKitDocument& Document, int Page, double DX, double DY, double Scale = 1.0);
