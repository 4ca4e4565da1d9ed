// An RTF document through both readings: HTML with embedded and numbered
// pictures, and plain text. Only the documented refusal (groups nested too
// deeply) may escape.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/textformats/rtf/rtf_document.h"

namespace {

template <class TBody>
void QuietlyRTF(TBody Body)
{
    try {
        Body();
    } catch (const EHtOfficeFileCorrupted&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    QuietlyRTF([&] {
        TRTFDocument Doc;
        Doc.EmbedImages = (Size & 1) != 0;
        Doc.LoadfromBytes(Bytes);
        QString Html;
        Doc.GetFullHTML(Html);
        QByteArray Picture;
        Doc.GetImageBytes(QStringLiteral("0"), Picture);
    });
    QuietlyRTF([&] {
        TRTFDocument Doc;
        Doc.SetTextOnly(true);
        Doc.LoadfromBytes(Bytes);
        QString Text;
        Doc.GetText(Text, {});
    });
    return 0;
}
