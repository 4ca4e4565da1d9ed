#pragma once
// Outputs written under a temporary ".part" name and committed by rename, so
// a half-written file never carries the final name; the completeness check
// of ZIP files by their end record; and moving a PDF page's annotations by an
// offset after its content was moved.

#include <QString>

class QPDFObjectHandle;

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

// Moves the annotations of Page by DX, DY (in units of Scale per PDF unit):
// every number at an even index of "Rect", "QuadPoints", "L", "Vertices",
// "CL" and of each "InkList" stroke gets DX / Scale, at an odd index DY /
// Scale. Annotations whose "Rect" is not an array of four items, or is
// [0 0 0 0], stay. Returns true when a moved annotation is a form widget, so
// that the owner reloads its form data.
bool ShiftPageAnnotations(const QPDFObjectHandle& Page, double DX, double DY, double Scale = 1.0);
