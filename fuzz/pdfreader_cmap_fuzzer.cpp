// CMap programs of PDF fonts: parsed into a map, copied without ligatures,
// used to decode the input as one- and two-byte codes, written back as a
// ToUnicode program; the input also as the Differences array of an
// Encoding dictionary over WinAnsiEncoding.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/pdfreader/pdf_cmaps.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    try {
        auto Map = ParsePDFCMap(Bytes);
        auto Copy = TPDFCMap::CopyWithoutLigatures(*Map);
        TPDFTextRun Run;
        DecodePDFCodes(*Map, Bytes.left(4096), Run, true, 1);
        DecodePDFCodes(*Copy, Bytes.left(4096), Run, false, 2);
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        THtPDFWriter Writer(&Buffer);
        WriteToUnicodeCMap(*Copy, Writer);
    } catch (const Exception&) {
        // damaged programs
    }
    try {
        TPDFTokenizer Tokenizer("<< /BaseEncoding /WinAnsiEncoding /Differences [" + Bytes + "] >>");
        InitPDFCharClasses();
        Tokenizer.Next();
        TPDFObjectPtr Object = ReadPDFObject(Tokenizer, nullptr);
        if (auto* Encoding = dynamic_cast<TPDFDictionary*>(Object.get())) {
            const TPDFEncodingFont Font{Size > 0 ? qint32(Data[0]) * 4 : 0, Size > 1 && (Data[1] & 1), false, nullptr};
            auto Map = TPDFCMap::Create(*Encoding, Font);
            TPDFTextRun Run;
            DecodePDFCodes(*Map, Bytes.left(4096), Run, true, 1);
        }
    } catch (const Exception&) {
    }
    return 0;
}
