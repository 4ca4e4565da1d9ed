// An Outlook message: the compound file, its properties, the bodies
// (compressed RTF through the RTF reader) and the header block. Container
// damage is reported as the reader's corrupted-file error.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/textformats/msg/outlook_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();
    try {
        TOutlookMessage Doc;
        Doc.EmbedImages = (Size & 1) != 0;
        Doc.LoadfromBytes(fuzz::Bytes(Data, Size));
        QString Html;
        Doc.GetFullHTML(Html);
        QByteArray Picture;
        Doc.GetImageBytes(QStringLiteral("0"), Picture);
    } catch (const EHtOfficeFileCorrupted&) {
    }
    return 0;
}
