#pragma once
// The base encodings of PDF simple fonts and PDFDocEncoding as ready-made
// code maps: each record maps one code to its glyph name and Unicode value.
// Built once at font start-up and shared read-only; callers neither change
// nor free them.

class THtCMap;

class TPDFEncoding
{
public:
    TPDFEncoding() = delete;

    // Each raises EHtFontException before start-up and after shut-down.
    static THtCMap& StandardEncoding();
    static THtCMap& WinAnsiEncoding();
    static THtCMap& MacRomanEncoding();
    static THtCMap& PDFDocEncoding();
    // The built-in encoding of the Symbol font.
    static THtCMap& SymbolEncoding();
};

// Font unit start-up and shut-down.
void BuildPDFEncodings();
void ReleasePDFEncodings();
