// CCITT fax data. The first four bytes give K (signed), the columns (two
// bytes) and the flags (byte alignment, BlackIs1, a row count of 40).

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/ccitt_decoder.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 4)
        return 0;
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    const int K = int(qint8(Data[0]));
    const int Columns = std::max(1, (Data[1] << 8 | Data[2]) % 4096);
    const QByteArray Parms = "<< /K " + QByteArray::number(K) + " /Columns " + QByteArray::number(Columns)
                             + ((Data[3] & 1) ? " /EncodedByteAlign true" : "")
                             + ((Data[3] & 2) ? " /BlackIs1 true" : "") + ((Data[3] & 4) ? " /Rows 40" : "") + " >>";
    TPDFTokenizer Tokenizer(Parms);
    Tokenizer.Next();
    TPDFObjectPtr Dict = ReadPDFObject(Tokenizer, nullptr);
    QByteArray Bytes = fuzz::Bytes(Data + 4, Size - 4);
    try {
        TPDFCCITTFaxDecoder Decoder(Dict.get());
        Decoder.Decode(Bytes);
    } catch (const EHtOfficeFileCorrupted&) {
    }
    return 0;
}
