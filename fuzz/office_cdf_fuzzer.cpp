// A compound file (Word, Excel, PowerPoint, Outlook files, encrypted
// packages, embedded objects): the container reads every stream, and format
// detection runs over the same bytes. Container faults must be
// EHtOfficeFileCorrupted; detection never raises and keeps the position.

#include "fuzz_support.h"

#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/format_qualifier.h"
#include "pressbench/office/base/office_exceptions.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    try {
        TCDFContainer Container(Buffer);
        qint64 Total = 0;
        for (int i = 0; i < int(Container.Entries().size()); ++i) {
            try {
                Total += Container.GetStream(i).size();
            } catch (const EHtOfficeFileCorrupted&) {
            }
        }
        // Streams are bounded by the data: never more than the file per stream.
        fuzz::Check(Total <= qint64(Size) * qint64(Container.Entries().size() + 1), "stream larger than the file");
        Container.IndexOfChild(QStringLiteral("WordDocument"), Container.IndexOf(QStringLiteral("ObjectPool")));
    } catch (const EHtOfficeFileCorrupted&) {
    }
    Buffer.seek(0);
    DetectFormat(Buffer);
    fuzz::Check(Buffer.pos() == 0, "format detection moved the stream");
    return 0;
}
