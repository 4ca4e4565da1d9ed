// Compressed data from documents: the zlib entry points and the inflating
// device in zlib, raw and gzip form, read forwards, sought back and sized.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/ht_zip.h"

#include <QBuffer>

namespace {

// Far above what a harness input can legitimately inflate to in a test
// run, far below the memory limit.
constexpr qint64 OutputLimit = qint64(64) << 20;

void ReadStream(const QByteArray& Bytes, int WindowBits)
{
    QBuffer Source;
    Source.setData(Bytes);
    Source.open(QIODevice::ReadOnly);
    TFixedZDecompressionStream Stream(&Source, WindowBits);
    if (!Stream.isOpen())
        Stream.open(QIODevice::ReadOnly);
    QByteArray Chunk(64 * 1024, Qt::Uninitialized);
    qint64 Total = 0;
    for (qint64 Got; Total < OutputLimit && (Got = Stream.read(Chunk.data(), Chunk.size())) > 0;)
        Total += Got;
    Stream.Finished();
    Stream.seek(0);
    Stream.read(Chunk.data(), 100);
    Stream.Seek(10, THtSeekOrigin::soCurrent);
    Stream.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    try {
        THtBytes Out;
        THtZIP::ZDecompress(Bytes, Out, OutputLimit);
    } catch (const Exception&) {
    }
    try {
        THtBytes Fixed(4096, '\0');
        THtZIP::Decompress(Bytes, Fixed);
    } catch (const Exception&) {
    }
    for (const int WindowBits : {15, -15, 31}) {
        try {
            ReadStream(Bytes, WindowBits);
        } catch (const Exception&) {
        }
    }
    return 0;
}
