#pragma once
// The standard stream filters of PDF (ASCIIHex, ASCII85, LZW, RunLength)
// and the PNG and TIFF predictors. Each output stops at Limit bytes.

#include <QByteArray>

class TPDFDictionary;

QByteArray PDFASCIIHexDecode(const QByteArray& Data);
QByteArray PDFASCII85Decode(const QByteArray& Data);
// EHtOfficeFileCorrupted for a code without meaning or output past Limit.
QByteArray PDFLZWDecode(const QByteArray& Data, qint64 Limit);
// Output past Limit is cut off.
QByteArray PDFRunLengthDecode(const QByteArray& Data, qint64 Limit);
// Undoes the predictor of DecodeParms; data whose rows would pass Limit
// comes back empty.
QByteArray PDFApplyPredictor(const QByteArray& Data, TPDFDictionary* DecodeParms, qint64 Limit);

// The output one filter may produce from Input bytes, within Budget.
qint64 PDFFilterOutputLimit(qint64 Input, qint64 Budget);
