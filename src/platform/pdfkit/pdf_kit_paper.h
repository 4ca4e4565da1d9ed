#pragma once
// Names of the common paper sizes in whole points.

#include <QString>

// The paper name of a Width x Height page in whole points, in either
// orientation ("A4", "Letter", "ANSI C" ...); empty for other sizes.
QString PdfKitPaperName(int Width, int Height);
