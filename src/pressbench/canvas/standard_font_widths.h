#pragma once
// The widths of the standard Helvetica and Times faces (the base-14 fonts a
// PDF may name without a program), in 1/1000 em for WinAnsi codes 32 to 255,
// preceded by the family's ascent and descent at positions 0 and 1 (codes
// 30 and 31 to the PDF reader). Shared by the PDF writer and the reader.

#include <QStringView>
#include <QtGlobal>

constexpr int StandardWidthsFirstCode = 30;
constexpr int StandardWidthsCount = 226;

// The widths of that face ("Helvetica", "Arial", "Times-Bold" ...); null
// for any other name.
const qint16* StandardFaceWidths(QStringView BaseFont);
