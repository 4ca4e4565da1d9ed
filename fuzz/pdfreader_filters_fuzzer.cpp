// The stream filters and predictors. The first byte picks the filter, the
// second the predictor and the third its columns; the rest is the data.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/pdfreader/pdf_filters.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 3)
        return 0;
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    const QByteArray Input = fuzz::Bytes(Data + 3, Size - 3);
    // The same ceiling, derived from the input size and 16 MiB, bounds the LZW and run-length
    // output and the predictor.
    const qint64 Limit = PDFFilterOutputLimit(Input.size(), 16 << 20);
    QByteArray Out;
    try {
        switch (Data[0] % 5) {
        case 0: Out = PDFASCIIHexDecode(Input); break;
        case 1: Out = PDFASCII85Decode(Input); break;
        case 2: Out = PDFLZWDecode(Input, Limit); break;
        case 3: Out = PDFRunLengthDecode(Input, Limit); break;
        default: Out = Input; break;
        }
    } catch (const Exception&) {
        return 0;
    }
    // PDF defines 1 as no prediction, 2 as TIFF and 10 to 15 as PNG.
    static const int Predictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
    // The second byte carries three choices. For 139: 139 % 8 = 3 picks predictor 11, 17 % 4 + 1
    // gives 2 colours, and 1 << 4 gives 16 bits. Columns range from 1 to 256.
    const QByteArray Parms = "<< /Predictor " + QByteArray::number(Predictors[Data[1] % 8]) + " /Columns "
                             + QByteArray::number(Data[2] + 1) + " /Colors " + QByteArray::number(Data[1] / 8 % 4 + 1)
                             + " /BitsPerComponent " + QByteArray::number(1 << (Data[1] / 32 % 5)) + " >>";
    TPDFTokenizer Tokenizer(Parms);
    Tokenizer.Next();
    TPDFObjectPtr Dict = ReadPDFObject(Tokenizer, nullptr);
    // This call stands outside the try, so an exception from the predictor counts as a failure.
    PDFApplyPredictor(Out, FirstPDFDictionary(Dict.get()), Limit);
    return 0;
}
