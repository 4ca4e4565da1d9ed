// A ZIP package: the central directory, every entry through the entry
// readers (with the stored-entry repair) as bytes and as a stream, and format
// detection over the same bytes. Faults must be EZipError; inflation stays
// within the reader's limits.

#include "fuzz_support.h"

#include "pressbench/office/base/format_qualifier.h"
#include "pressbench/office/base/zip_entries.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    const TZipLimits Limits;
    try {
        TZipReader Archive(Buffer, Limits);
        for (int i = 0; i < Archive.FileCount(); ++i) {
            try {
                QByteArray Bytes;
                ZipReadEntry(Archive, i, Bytes);
                fuzz::Check(Bytes.size() <= Limits.MaxEntrySize, "entry past the size limit");
                std::unique_ptr<QIODevice> Stream;
                TZipHeader Local;
                ZipReadEntryStream(Archive, i, Stream, Local);
                fuzz::Check(Stream && Stream->size() <= Limits.MaxEntrySize, "stream past the size limit");
            } catch (const EZipError&) {
            }
        }
    } catch (const EZipError&) {
    }
    Buffer.seek(0);
    DetectFormat(Buffer);
    fuzz::Check(Buffer.pos() == 0, "format detection moved the stream");
    return 0;
}
