#pragma once
// The engine's compression entry points. THtZIP delegates to one registered
// IHtZipImplementation; the default one works over zlib and writes zlib
// streams (RFC 1950). TFixedZDecompressionStream inflates a zlib, raw or
// gzip stream read from a source device.

#include "pressbench/dom/ht_text.h"

#include "platform/core/errors.h"

#include <QIODevice>

#include <memory>

// Corrupt or truncated compressed data, an output past its limit, or an
// unsupported stream operation.
DECLARE_EXCEPTION(EZDecompressionError, Exception)
DECLARE_EXCEPTION(EZCompressionError, Exception)

// Output limit of ZDecompress unless the caller gives one (1 GiB).
constexpr qint64 HtZipDefaultOutputLimit = qint64(1) << 30;

class IHtZipImplementation
{
public:
    virtual ~IHtZipImplementation() = default;
    // zlib stream at the default level; BestSpeed is ignored.
    virtual void Compress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed) = 0;
    // Inflates into Dest, whose length is the capacity and stays unchanged;
    // answers whether the whole stream was inflated without error.
    virtual bool Decompress(const THtBytes& Src, THtBytes& Dest) = 0;
    // zlib stream at level 1 (BestSpeed) or 9.
    virtual void ZCompress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed) = 0;
    // Inflates a zlib stream of unknown size; raises EZDecompressionError on
    // corrupt or truncated data and when the output would pass MaxOutput.
    virtual void ZDecompress(const THtBytes& Src, THtBytes& Dest, qint64 MaxOutput) = 0;
};

class THtZIP
{
public:
    THtZIP() = delete;

    static void Compress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed = false);
    static bool Decompress(const THtBytes& Src, THtBytes& Dest);
    static void ZCompress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed = false);
    static void ZDecompress(const THtBytes& Src, THtBytes& Dest, qint64 MaxOutput = HtZipDefaultOutputLimit);

    // Replaces the registered implementation (nullptr releases it). Not to be
    // called while other threads compress.
    static void RegisterImplementation(std::shared_ptr<IHtZipImplementation> AImplementation);
    static std::shared_ptr<IHtZipImplementation> Implementation();
};

class TDefZipImplementation : public IHtZipImplementation
{
public:
    void Compress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed) override;
    bool Decompress(const THtBytes& Src, THtBytes& Dest) override;
    void ZCompress(const THtBytes& Src, THtBytes& Dest, bool BestSpeed) override;
    void ZDecompress(const THtBytes& Src, THtBytes& Dest, qint64 MaxOutput) override;
};

// Start-up registration of TDefZipImplementation, and its release at shutdown.
void RegisterDefaultZipImplementation();
void ReleaseZipImplementation();

enum class THtSeekOrigin
{
    soBeginning,
    soCurrent,
    soEnd
};

// Read-only device over a compressed source. Positions count decompressed
// bytes; seeking backwards restarts decompression from the source position
// the stream had at creation. Window bits as zlib's inflateInit2 (15 zlib,
// -15 raw, 31 gzip).
class TFixedZDecompressionStream : public QIODevice
{
public:
    explicit TFixedZDecompressionStream(QIODevice* Source, int WindowBits = 15);
    explicit TFixedZDecompressionStream(std::unique_ptr<QIODevice> Source, int WindowBits = 15);
    ~TFixedZDecompressionStream() override;

    // Raises EZDecompressionError "Invalid ZStream operation!" for a seek
    // from the end other than by 0 and for a negative seek from the current
    // position; running out of data raises EReadError.
    qint64 Seek(qint64 Offset, THtSeekOrigin Origin);
    // True once the compressed stream's end was reached.
    bool Finished() const;

    bool isSequential() const override { return false; }
    bool seek(qint64 Pos) override;
    qint64 size() const override;  // decompresses once to find it, then cached

protected:
    qint64 readData(char* Data, qint64 MaxSize) override;
    qint64 writeData(const char* Data, qint64 MaxSize) override;

private:
    struct TState;
    void Reset();
    void Skip(qint64 Count, bool ToEnd);

    std::unique_ptr<QIODevice> FOwnedSource;
    std::unique_ptr<TState> F;
};
