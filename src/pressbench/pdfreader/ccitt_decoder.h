#pragma once
// CCITT fax decoding (ITU-T T.4 one-dimensional and mixed, T.6
// two-dimensional) of CCITTFaxDecode image data into rows of one bit per
// pixel, 0 black unless BlackIs1.

#include <QByteArray>

class TPDFObject;

class TPDFCCITTFaxDecoder
{
public:
    // DecodeParms: a dictionary or an array holding one; null for defaults.
    // "Incorrect CCITT image in PDF" for columns beyond the reader's limit.
    explicit TPDFCCITTFaxDecoder(TPDFObject* DecodeParms);

    // Replaces Bytes by the decoded rows; "Incorrect CCITT image in PDF"
    // for damaged data.
    void Decode(QByteArray& Bytes);

    int K = 0;
    bool EncodedByteAlign = false;
    bool BlackIs1 = false;
    int Columns = 1728;
    int Rows = 0;

private:
    int ReadBit();
    bool EndOfData() const { return FPos >= FInput.size(); }
    int ReadCode(bool White);
    int ReadRun(bool White);
    int ReadMode();
    bool ReadEOL();
    void Fill(int A0, int A1, bool White);
    bool Finished() const;
    void EmitRow();
    void StartTwoDimensionalRow();
    void FindReferenceElements(bool White);
    bool OneDimensionalRow();
    int TwoDimensionalRows();

    QByteArray FInput;
    qsizetype FPos = 0;
    int FBit = 7;
    int FRowBytes = 0;
    QByteArray FReference;
    QByteArray FCurrent;
    int FA0 = 0;
    int FB1 = 0;
    int FB2 = 0;
    bool FWhite = true;
    int FRowsOut = 0;
    int FMaxRows = 0;
    QByteArray FOutput;
};
