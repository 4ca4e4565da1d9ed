// The small text readers of the HTML engine that see document content:
// URLs and form encoding, base64 data, numbers, date masks, number formats,
// font keys, charset names and sniffing, code-page decoding and the escape
// routines. Each line is read on its own; the first line also serves as the
// base URL, the mask and the format for the others.

#include "fuzz_support.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_encodings.h"

#include <QStringList>

namespace {

void ReadLine(const QString& First, const QString& Line)
{
    CombineURL(First, Line);
    HasURLScheme(Line);
    IsNotMarkupText(Line);
    DecodeFormURL(Line);
    DecodeURLPercent(Line);
    EncodeFormURL(Line);
    Base64DecodeToBytes(Line);
    FastStrToFloat(Line);
    StrToFloatSep(Line, u',', u'.');
    HexStrToInt(Line);
    int Number = 0;
    HtTryStrToInt(Line, Number);
    HtStrToIntDef(Line, 0);
    int Weight = 0, Style = 0;
    ParseFontKey(Line, Weight, Style);
    HtCharsetToCodepage(Line.toLower());
    for (const double Value : {0.0, -1234.5678, 1e300, 5e-324}) {
        HtFormatFloat(Line, Value, u'.', u',');
        HtFormatFloat(First, Value, u',', u' ');
    }
    try {
        StrToDateTimeFmt(Line, First);
    } catch (const Exception&) {
    }
    try {
        StrToDateTimeFmt(Line, QString());
    } catch (const Exception&) {
    }
    QString Escaped;
    EscapeHTMLText(Line, -1, Escaped);
    EscapeXMLText(Line, -1, Escaped);
    XMLEscapeExtra(Line);
    EscapeHTMLEntities(Line, -1, Escaped);
    // A wrong count of added characters must not write past the result.
    EscapeHTMLEntities(Line, 1, Escaped);
    const qsizetype Amp = Line.indexOf(u'&');
    if (Amp >= 0)
        HtEntityDictionary().FindEntity(Line.constData() + Amp + 1, int(Line.size() - Amp - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    try {
        IsValidUTF8(Bytes.constData(), Bytes.size());
        const int CodePage = DetectMetaCharset(Bytes.constData(), Bytes.size());
        const THtCodePage Decoder(CodePage ? CodePage : HtAnsiCodePage);
        const QString Decoded = Decoder.Valid() ? Decoder.Decode(Bytes) : QString::fromLatin1(Bytes);
        Decoder.Encode(Decoded);
        HtFitsAnsiCodePage(Decoded);
        HtAnsiBytes(Decoded);
        THtRedecoder(heUTF8, 0).Apply(Decoded);
        THtRedecoder(heANSI, 1251).Apply(Decoded);

        const QString Input = fuzz::Text(Data, Size);
        const QStringList Lines = Input.split(u'\n');
        for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
            ReadLine(Lines.first(), Lines[i]);
    } catch (const Exception&) {
    }
    return 0;
}
