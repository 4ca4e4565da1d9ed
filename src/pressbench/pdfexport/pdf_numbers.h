#pragma once
// Numbers as PDF syntax writes them, without the C library's formatter:
// the same characters "%d" and "%.Nf" give, rounded from the exact binary
// value (ties to even), which is what the content streams are made of.

#include <QtGlobal>

// Room a formatted number may take in the buffers below.
constexpr int PdfNumberRoom = 40;

// Decimal digits of Value; answers the length.
int FormatPdfInteger(qint64 Value, char* Out);
// Value with Decimals (0..15) digits after the point, as "%.*f" writes it;
// -1 (nothing written) for values that are not finite or 2^53 and more in
// magnitude, which the caller formats the slow way.
int FormatPdfFixed(double Value, int Decimals, char* Out);
