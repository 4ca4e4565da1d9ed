/*
 * Static calls are forwarded to one process-wide implementation, which has to be registered first
 * or they throw. The default implementation packs whole buffers with zlib's one-call functions,
 * while output of unknown size is pulled in blocks through the inflating device defined at the
 * end. That device keeps its zlib state, unread input and decompressed position together. It can
 * only move forward by inflating, so skipping reads and discards data, and going back resets zlib
 * and the source and starts again.
 */
#include "pressbench/dom/ht_zip.h"

#include <QBuffer>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 InputBufferSize = 65536;
constexpr qint64 ZDecompressBlock = 1048576;
constexpr qint64 SkipBlock = 8192;
// Caps only the first reservation; the output itself may grow past it, up to the caller's limit.
constexpr qint64 InitialGuessLimit = 256 * ZDecompressBlock;

std::shared_ptr<IHtZipImplementation>& Registered()
{
    // A function-local static is built on first use, so registering from another static
    // initializer works in whatever order those run.
    static std::shared_ptr<IHtZipImplementation> Impl;
    return Impl;
}

IHtZipImplementation& Current()
{
    const std::shared_ptr<IHtZipImplementation>& Impl = Registered();
    if (!Impl)
        throw Exception(QStringLiteral("No zip implementation is registered"));
    // The caller gets a plain reference, not a share in the ownership. Replacing the
    // implementation during a call can therefore destroy the object that is still working.
    return *Impl;
}

QString ZlibText(int Code)
{
    return QString::fromLatin1(zError(Code));
}

[[noreturn]] void RaiseInvalidOperation()
{
    throw EZDecompressionError(QStringLiteral("Invalid ZStream operation!"));
}

void CompressAtLevel(const THtBytes& Src, THtBytes& Dest, int Level)
{
    const uLong N = uLong(Src.size());
    // compressBound gives the worst case for N bytes, so compress2 cannot run out of room. DestLen
    // goes in as the capacity and comes back as the real length, to which Dest is cut.
    Dest.resize(qsizetype(compressBound(N)));
    uLongf DestLen = uLongf(Dest.size());
    const int Rc = compress2(reinterpret_cast<Bytef*>(Dest.data()), &DestLen,
                             reinterpret_cast<const Bytef*>(Src.constData()), N, Level);
    if (Rc != Z_OK) {
        // A failed call leaves Dest empty rather than full of partial output.
        Dest.clear();
        throw EZCompressionError(ZlibText(Rc));
    }
    Dest.truncate(qsizetype(DestLen));
}

}  // namespace

// ---------------------------------------------------------------------------
// THtZIP

void THtZIP::Compress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed)
{
    Current().Compress(Src, Dest, BestSpeed);
}

bool THtZIP::Decompress(const THtBytes& Src, THtBytes& Dest)
{
    return Current().Decompress(Src, Dest);
}

void THtZIP::ZCompress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed)
{
    Current().ZCompress(Src, Dest, BestSpeed);
}

void THtZIP::ZDecompress(const THtBytes& Src, THtBytes& Dest, qint64 MaxOutput)
{
    Current().ZDecompress(Src, Dest, MaxOutput);
}

void THtZIP::RegisterImplementation(std::shared_ptr<IHtZipImplementation> AImplementation)
{
    Registered() = std::move(AImplementation);
}

std::shared_ptr<IHtZipImplementation> THtZIP::Implementation()
{
    return Registered();
}

void RegisterDefaultZipImplementation()
{
    THtZIP::RegisterImplementation(std::make_shared<TDefZipImplementation>());
}

void ReleaseZipImplementation()
{
    THtZIP::RegisterImplementation(nullptr);
}

// ---------------------------------------------------------------------------
// TDefZipImplementation

void TDefZipImplementation::Compress(const THtBytes& Src, THtBytes& Dest, bool /*BestSpeed*/)
{
    CompressAtLevel(Src, Dest, Z_DEFAULT_COMPRESSION);
}

bool TDefZipImplementation::Decompress(const THtBytes& Src, THtBytes& Dest)
{
    // The produced length stays in DestLen and is not passed on: a stream of 60 bytes inflated
    // into a Dest of 100 answers true, and the caller must know that 60 count. A stream that needs
    // more than Dest.size() answers false.
    uLongf DestLen = uLongf(Dest.size());
    uLong SrcLen = uLong(Src.size());
    const int Rc = uncompress2(reinterpret_cast<Bytef*>(Dest.data()), &DestLen,
                               reinterpret_cast<const Bytef*>(Src.constData()), &SrcLen);
    return Rc == Z_OK;
}

void TDefZipImplementation::ZCompress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed)
{
    Dest.clear();
    CompressAtLevel(Src, Dest, BestSpeed ? Z_BEST_SPEED : Z_BEST_COMPRESSION);
}

void TDefZipImplementation::ZDecompress(const THtBytes& Src, THtBytes& Dest, qint64 MaxOutput)
{
    // Empty input gives empty output and no error, although it holds no zlib stream; without this
    // exit it would be reported as truncated.
    if (Src.isEmpty()) {
        Dest.clear();
        return;
    }
    MaxOutput = std::max<qint64>(MaxOutput, 0);
    QBuffer Source;
    Source.setData(Src);
    Source.open(QIODevice::ReadOnly);
    TFixedZDecompressionStream Stream(&Source);
    // A first guess of the size saves copies; untouched reserved pages cost
    // nothing, and the rest is given back at the end.
    THtBytes Result;
    // The guess is eight times the input, at least 1 MiB and at most 256 MiB or the limit plus
    // one. An input of 1,000,000 bytes reserves 8,000,000.
    Result.reserve(std::min({MaxOutput + 1, InitialGuessLimit, std::max(ZDecompressBlock, 8 * Src.size())}));
    // Want stays at least 1, because Result never exceeds MaxOutput at the top of the loop. With a
    // limit of 10, a 10-byte result asks for 11, gets 10 and ends; an 11-byte result gets 11 and
    // raises. When data ends exactly on a block, one more read returns 0 and lets zlib see the
    // stream end.
    for (;;) {
        // One byte more than the limit allows shows that the limit is passed.
        const qint64 Want = std::min(ZDecompressBlock, MaxOutput - Result.size() + 1);
        const qsizetype Old = Result.size();
        if (Old + Want > Result.capacity())  // geometric growth: blocks are not copied again and again
            Result.reserve(std::max(2 * Result.capacity(), Old + Want));
        Result.resize(Old + Want);
        const qint64 Got = Stream.read(Result.data() + Old, Want);
        Result.truncate(Old + std::max<qint64>(Got, 0));
        if (Result.size() > MaxOutput)
            throw EZDecompressionError(
                QStringLiteral("Decompressed data exceeds the limit of %1 bytes").arg(MaxOutput));
        if (Got < Want)
            break;
    }
    if (!Stream.Finished())
        throw EZDecompressionError(ZlibText(Z_BUF_ERROR));  // truncated stream
    Result.squeeze();
    // Dest is assigned only here, so an exception above leaves its old content in place.
    Dest = std::move(Result);
}

// ---------------------------------------------------------------------------
// TFixedZDecompressionStream

struct TFixedZDecompressionStream::TState
{
    QIODevice* Source = nullptr;
    qint64 SourceStart = 0;  // source position at creation
    qint64 SourcePos = 0;    // source position read up to
    qint64 Position = 0;     // decompressed position
    // -1 means not yet measured. Reset keeps the value, since the same data is inflated again.
    mutable qint64 CachedSize = -1;
    int LastResult = Z_OK;
    // Zeroed, so that zlib uses its own allocator and starts without input. zlib's state points
    // back to this struct, which must not be copied or moved after inflateInit2.
    z_stream Z{};
    char Input[InputBufferSize];
};

TFixedZDecompressionStream::TFixedZDecompressionStream(QIODevice* Source, int WindowBits)
    : F(std::make_unique<TState>())
{
    F->Source = Source;
    F->SourceStart = Source->pos();
    F->SourcePos = F->SourceStart;
    const int Rc = inflateInit2(&F->Z, WindowBits);
    if (Rc != Z_OK)
        throw EZDecompressionError(ZlibText(Rc));
    // Unbuffered keeps QIODevice from reading ahead, which would move Position past the bytes the
    // caller has received.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TFixedZDecompressionStream::TFixedZDecompressionStream(std::unique_ptr<QIODevice> Source, int WindowBits)
    : TFixedZDecompressionStream(Source.get(), WindowBits)
{
    // Ownership is taken after the delegated constructor succeeds; if that throws, the parameter
    // still frees the device. With the raw pointer constructor the caller must keep the source
    // alive.
    FOwnedSource = std::move(Source);
}

TFixedZDecompressionStream::~TFixedZDecompressionStream()
{
    inflateEnd(&F->Z);
}

bool TFixedZDecompressionStream::Finished() const
{
    return F->LastResult == Z_STREAM_END;
}

qint64 TFixedZDecompressionStream::readData(char* Data, qint64 MaxSize)
{
    TState& S = *F;
    // avail_out is a uInt, so a larger request is served only in part.
    const qint64 Count = std::min<qint64>(MaxSize, std::numeric_limits<uInt>::max());
    S.Z.next_out = reinterpret_cast<Bytef*>(Data);
    S.Z.avail_out = uInt(std::max<qint64>(Count, 0));
    while (S.Z.avail_out > 0) {
        // These results stick: later reads return 0 bytes until Reset puts back Z_OK.
        if (S.LastResult == Z_STREAM_END || S.LastResult == Z_NEED_DICT || S.LastResult == Z_BUF_ERROR)
            break;
        if (S.Z.avail_in == 0) {
            // Someone else may have moved the source meanwhile.
            if (S.Source->pos() != S.SourcePos)
                S.Source->seek(S.SourcePos);
            const qint64 Got = S.Source->read(S.Input, InputBufferSize);
            // End of source and read error both end the loop with what was produced so far.
            // LastResult is then not Z_STREAM_END, which is how Finished exposes a truncated
            // stream.
            if (Got <= 0)
                break;
            S.SourcePos += Got;
            S.Z.next_in = reinterpret_cast<Bytef*>(S.Input);
            S.Z.avail_in = uInt(Got);
        }
        S.LastResult = inflate(&S.Z, Z_NO_FLUSH);
        if (S.LastResult < 0 && S.LastResult != Z_BUF_ERROR)
            throw EZDecompressionError(ZlibText(S.LastResult));
    }
    const qint64 Produced = Count - qint64(S.Z.avail_out);
    S.Position += Produced;
    return Produced;
}

qint64 TFixedZDecompressionStream::writeData(const char*, qint64)
{
    RaiseInvalidOperation();
}

void TFixedZDecompressionStream::Reset()
{
    TState& S = *F;
    const int Rc = inflateReset(&S.Z);
    if (Rc != Z_OK)
        throw EZDecompressionError(ZlibText(Rc));
    // Leftover input belongs to a later place in the source and must not be fed to the restarted
    // inflater.
    S.Z.avail_in = 0;
    S.LastResult = Z_OK;
    S.Source->seek(S.SourceStart);
    S.SourcePos = S.SourceStart;
    S.Position = 0;
}

void TFixedZDecompressionStream::Skip(qint64 Count, bool ToEnd)
{
    char Buffer[SkipBlock];
    while (ToEnd || Count > 0) {
        const qint64 Want = ToEnd ? SkipBlock : std::min(Count, SkipBlock);
        // Calling readData directly leaves QIODevice's own position behind, which Seek corrects
        // afterwards. Skipping 20000 bytes takes reads of 8192, 8192 and 3616.
        const qint64 Got = readData(Buffer, Want);
        if (ToEnd && Got < Want)
            return;
        if (Got < Want)
            throw EReadError(QStringLiteral("Stream read error"));
        Count -= Got;
    }
}

qint64 TFixedZDecompressionStream::Seek(qint64 Offset, THtSeekOrigin Origin)
{
    TState& S = *F;
    // The device position follows the decompressed one, also on failure.
    struct TSync
    {
        TFixedZDecompressionStream& Self;
        // The qualified call reaches the base class; a plain seek would enter the override below
        // and recurse.
        ~TSync() { Self.QIODevice::seek(Self.F->Position); }
    } Sync{*this};
    switch (Origin) {
    case THtSeekOrigin::soBeginning:
        if (Offset < 0)
            RaiseInvalidOperation();
        // From position 100, a seek to 150 inflates 50 more bytes, while a seek to 40 resets and
        // inflates 40 from the start.
        if (Offset < S.Position)
            Reset();
        Skip(Offset - S.Position, false);
        break;
    case THtSeekOrigin::soCurrent:
        if (Offset < 0)
            RaiseInvalidOperation();
        Skip(Offset, false);
        break;
    case THtSeekOrigin::soEnd:
        if (Offset != 0)
            RaiseInvalidOperation();
        Skip(0, true);
        break;
    }
    return S.Position;
}

bool TFixedZDecompressionStream::seek(qint64 Pos)
{
    if (Pos < 0)
        return false;
    // Only running out of data becomes false, with the position left at the end of the data;
    // corrupt data still raises EZDecompressionError.
    try {
        Seek(Pos, THtSeekOrigin::soBeginning);
    } catch (const EReadError&) {
        return false;  // past the end of the data
    }
    return true;
}

qint64 TFixedZDecompressionStream::size() const
{
    if (F->CachedSize < 0) {
        auto* Self = const_cast<TFixedZDecompressionStream*>(this);
        const qint64 Saved = F->Position;
        F->CachedSize = Self->Seek(0, THtSeekOrigin::soEnd);
        // Returning to Saved restarts from the beginning, so the first call costs a full pass plus
        // a second one up to Saved. If the first pass throws, CachedSize stays -1 and the next
        // call tries again.
        Self->Seek(Saved, THtSeekOrigin::soBeginning);
    }
    return F->CachedSize;
}
