/*
 * Tests one-shot compression through THtZIP and seekable reading through
 * TFixedZDecompressionStream, both against real zlib data. THtZIP hands its calls to a registered
 * implementation that all tests share, so the HtZip fixture registers the default one before each
 * test. The stream tests place packed data in a QBuffer and compare what they read with slices of
 * the original. Seeded sample data makes failures repeatable.
 */
#include "pressbench/dom/ht_zip.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

constexpr qsizetype MiB = 1048576;

// Text-like content that compresses, but not to nothing.
QByteArray SampleData(qsizetype Size, unsigned Seed = 1)
{
    static const char* Words[] = {"alpha ", "beta ", "gamma ", "delta\n", "epsilon ", "zeta, "};
    // The raw output of mt19937 is fixed by the C++ standard, unlike that of the library's
    // distributions, so taking remainders gives the same numbers everywhere.
    std::mt19937 Rng(Seed);
    QByteArray Data;
    // The loop can pass Size by at most one word and a digit, nine characters, so the extra 16
    // avoid a reallocation. The surplus is cut off afterwards.
    Data.reserve(Size + 16);
    while (Data.size() < Size)
        Data.append(Words[Rng() % 6]).append(char('0' + Rng() % 10));
    Data.truncate(Size);
    return Data;
}

// A deflate stream with the given window bits (raw -15, gzip 31).
QByteArray Deflate(const QByteArray& Data, int WindowBits)
{
    // Zeroed fields make zlib use its own allocation functions, which deflateInit2 looks up in
    // this structure.
    z_stream Z{};
    EXPECT_EQ(deflateInit2(&Z, 6, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream. Its upper limit lets the single deflate call with
    // Z_FINISH complete, as the Z_STREAM_END check requires; total_out then gives the real length.
    QByteArray Out(int(deflateBound(&Z, uLong(Data.size()))), Qt::Uninitialized);
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    Z.avail_in = uInt(Data.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = uInt(Out.size());
    EXPECT_EQ(deflate(&Z, Z_FINISH), Z_STREAM_END);
    Out.truncate(qsizetype(Z.total_out));
    deflateEnd(&Z);
    return Out;
}

// Packs with a zlib header at the fastest level, which makes 0x78 0x01 the first two bytes.
QByteArray ZCompressed(const QByteArray& Data)
{
    QByteArray Out;
    THtZIP::ZCompress(Data, Out, true);
    return Out;
}

// Registration is repeated for every test because one of them leaves no implementation registered.
class HtZip : public testing::Test
{
protected:
    void SetUp() override { RegisterDefaultZipImplementation(); }
};

// Records which operation THtZIP delegated.
class TRecordingZip : public IHtZipImplementation
{
public:
    void Compress(const THtBytes&, THtBytes& Dest, bool) override { Dest = "Compress"; }
    bool Decompress(const THtBytes&, THtBytes& Dest) override
    {
        Dest = "Decompress";
        return true;
    }
    void ZCompress(const THtBytes&, THtBytes& Dest, bool BestSpeed) override
    {
        Dest = BestSpeed ? "ZCompress fast" : "ZCompress";
    }
    // MaxOutput goes into the record so that the test can see which limit THtZIP passes on when
    // the caller gives none.
    void ZDecompress(const THtBytes&, THtBytes& Dest, qint64 MaxOutput) override
    {
        Dest = "ZDecompress " + QByteArray::number(MaxOutput);
    }
};

}  // namespace

TEST_F(HtZip, ZCompressRoundTripAtBothLevels)
{
    struct Case
    {
        const char* Name;
        QByteArray Data;
    };
    const std::vector<Case> Cases = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("a")},
        {"text", SampleData(5000)},
        {"exactly 1 MiB", SampleData(MiB, 2)},  // the final read returns nothing
        {"1 MiB + 1", SampleData(MiB + 1, 3)},
        {"three blocks", SampleData(2 * MiB + 3, 4)},
    };
    for (const Case& C : Cases) {
        for (const bool BestSpeed : {true, false}) {
            SCOPED_TRACE(std::string(C.Name) + (BestSpeed ? " level 1" : " level 9"));
            QByteArray Packed;
            THtZIP::ZCompress(C.Data, Packed, BestSpeed);
            // The zlib header names the level: 01 fastest, DA best.
            ASSERT_GE(Packed.size(), 2);
            EXPECT_EQ(uchar(Packed[0]), 0x78);
            EXPECT_EQ(uchar(Packed[1]), BestSpeed ? 0x01 : 0xDA);
            // Old content must be replaced completely, which matters most in the empty case, where
            // nothing is written over it.
            QByteArray Unpacked = "stale";
            THtZIP::ZDecompress(Packed, Unpacked);
            EXPECT_EQ(Unpacked, C.Data);
        }
    }
}

TEST_F(HtZip, CompressAndDecompressIntoPresetLength)
{
    const QByteArray Data = SampleData(20000);
    QByteArray Packed;
    THtZIP::Compress(Data, Packed, true);  // BestSpeed is ignored: default level
    EXPECT_EQ(uchar(Packed[1]), 0x9C);
    EXPECT_LT(Packed.size(), Data.size());

    // Decompress fills the length that Dest already has, so the caller must know the unpacked size
    // and set it first. Problems come back as false instead of an exception.
    QByteArray Exact(Data.size(), '\0');
    EXPECT_TRUE(THtZIP::Decompress(Packed, Exact));
    EXPECT_EQ(Exact, Data);

    QByteArray Larger(Data.size() + 10, '#');  // the length never changes
    EXPECT_TRUE(THtZIP::Decompress(Packed, Larger));
    EXPECT_EQ(Larger.size(), Data.size() + 10);
    EXPECT_EQ(Larger.left(Data.size()), Data);
    EXPECT_EQ(Larger.right(10), QByteArray(10, '#'));

    QByteArray Smaller(Data.size() - 1, '\0');  // too small: reported, not hidden
    EXPECT_FALSE(THtZIP::Decompress(Packed, Smaller));
    EXPECT_EQ(Smaller.size(), Data.size() - 1);

    // The XOR always changes the byte. Should the damaged data still decode, the Adler-32 checksum
    // at the end of a zlib stream can reveal it.
    QByteArray Corrupt = Packed;
    Corrupt[Corrupt.size() / 2] = char(Corrupt[Corrupt.size() / 2] ^ 0x55);
    QByteArray Out(Data.size(), '\0');
    EXPECT_FALSE(THtZIP::Decompress(Corrupt, Out));
}

TEST_F(HtZip, CorruptAndTruncatedDataRaiseZlibText)
{
    const QByteArray Packed = ZCompressed(SampleData(100000));
    struct Case
    {
        const char* Name;
        QByteArray Data;
        QString Message;
    };
    // The two header bytes, read as one number, must be divisible by 31: 0x7801 = 30721 is 31 *
    // 991, but 0x1201 = 4609 is not.
    QByteArray BadHeader = Packed;
    BadHeader[0] = 0x12;
    // Starting at byte 10 leaves the header intact, so the error arises while the compressed data
    // is decoded. Data that merely ends too early gives "buffer error" instead.
    QByteArray BadBody = Packed;
    for (int I = 10; I < 40; ++I)
        BadBody[I] = char(0xFF);
    const std::vector<Case> Cases = {
        {"bad header", BadHeader, "data error"},
        {"bad body", BadBody, "data error"},
        {"truncated", Packed.left(Packed.size() / 2), "buffer error"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray Out = "kept";
        try {
            THtZIP::ZDecompress(C.Data, Out);
            ADD_FAILURE() << "no exception";
        } catch (const EZDecompressionError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
        EXPECT_EQ(Out, "kept");  // untouched on failure
    }
}

TEST_F(HtZip, DecompressionBombIsCapped)
{
    // Zeros pack so tightly that 32 MiB fit in less than 200000 bytes; the input size therefore
    // says little about the output, and the limit has to apply while unpacking.
    const QByteArray Bomb = ZCompressed(QByteArray(32 * MiB, '\0'));
    ASSERT_LT(Bomb.size(), 200000);
    QByteArray Out;
    try {
        THtZIP::ZDecompress(Bomb, Out, 4 * MiB);
        ADD_FAILURE() << "no exception";
    } catch (const EZDecompressionError& E) {
        EXPECT_EQ(E.Message(), "Decompressed data exceeds the limit of 4194304 bytes");
    }
    EXPECT_TRUE(Out.isEmpty());
    // Content of exactly the limit passes.
    const QByteArray Data = SampleData(MiB);
    // The limit is inclusive: 1048576 bytes pass with a limit of 1048576 and raise with 1048575.
    THtZIP::ZDecompress(ZCompressed(Data), Out, MiB);
    EXPECT_EQ(Out, Data);
    EXPECT_THROW(THtZIP::ZDecompress(ZCompressed(Data), Out, MiB - 1), EZDecompressionError);
}

TEST_F(HtZip, RegisteredImplementationReceivesEveryCall)
{
    // Replaces the default implementation that SetUp registered. Nothing is packed from here on;
    // each result names the method that was reached.
    THtZIP::RegisterImplementation(std::make_shared<TRecordingZip>());
    QByteArray Out;
    THtZIP::Compress("x", Out);
    EXPECT_EQ(Out, "Compress");
    EXPECT_TRUE(THtZIP::Decompress("x", Out));
    EXPECT_EQ(Out, "Decompress");
    THtZIP::ZCompress("x", Out, true);
    EXPECT_EQ(Out, "ZCompress fast");
    THtZIP::ZDecompress("x", Out);
    EXPECT_EQ(Out, "ZDecompress " + QByteArray::number(HtZipDefaultOutputLimit));
    // Without an implementation a call must raise an Exception instead of following a null
    // pointer.
    ReleaseZipImplementation();
    EXPECT_EQ(THtZIP::Implementation(), nullptr);
    EXPECT_THROW(THtZIP::ZCompress("x", Out), Exception);
}

TEST_F(HtZip, BackwardSeekEqualsFreshStreamSkippedForward)
{
    const QByteArray Data = SampleData(300000, 7);
    const QByteArray Packed = ZCompressed(Data);
    QBuffer Source;
    Source.setData(QByteArray("prefix") + Packed);
    Source.open(QIODevice::ReadOnly);
    Source.seek(6);  // the stream starts where the source stands
    TFixedZDecompressionStream Stream(&Source);
    EXPECT_EQ(Stream.read(200000), Data.left(200000));
    // Deflate data can only be decoded forwards, so going back from 200000 to 1000 means starting
    // again. The restart has to return to offset 6 of the source, because offset 0 holds the
    // prefix.
    EXPECT_EQ(Stream.Seek(1000, THtSeekOrigin::soBeginning), 1000);
    const QByteArray Again = Stream.read(5000);

    // The reference stream reaches the same position without going back, from a source without a
    // prefix.
    QBuffer Fresh;
    Fresh.setData(Packed);
    Fresh.open(QIODevice::ReadOnly);
    TFixedZDecompressionStream FreshStream(&Fresh);
    EXPECT_EQ(FreshStream.Seek(1000, THtSeekOrigin::soBeginning), 1000);
    EXPECT_EQ(Again, FreshStream.read(5000));
    EXPECT_EQ(Again, Data.mid(1000, 5000));

    // The position was 1000 + 5000 = 6000 after the last read, so 500 more gives 6500.
    EXPECT_EQ(Stream.Seek(500, THtSeekOrigin::soCurrent), 6500);
    EXPECT_TRUE(Stream.seek(10));  // the device interface goes the same way
    EXPECT_EQ(Stream.pos(), 10);
    EXPECT_EQ(Stream.read(10), Data.mid(10, 10));
}

TEST_F(HtZip, SizeEndAndInvalidOperations)
{
    const QByteArray Data = SampleData(70000, 9);
    QBuffer Source;
    Source.setData(ZCompressed(Data));
    Source.open(QIODevice::ReadOnly);
    TFixedZDecompressionStream Stream(&Source);
    EXPECT_EQ(Stream.read(100), Data.left(100));
    // The zlib format does not store the unpacked length, so finding it takes a pass through the
    // data, after which the old position must be restored.
    EXPECT_EQ(Stream.size(), Data.size());
    EXPECT_EQ(Stream.pos(), 100);  // the size query keeps the position
    EXPECT_EQ(Stream.read(100), Data.mid(100, 100));
    EXPECT_FALSE(Stream.isWritable());

    try {
        // From the end, only offset 0 is accepted by this check and the one further down; from the
        // current position a negative offset is refused, although position 199 exists.
        Stream.Seek(-1, THtSeekOrigin::soEnd);
        ADD_FAILURE() << "no exception";
    } catch (const EZDecompressionError& E) {
        EXPECT_EQ(E.Message(), "Invalid ZStream operation!");
    }
    EXPECT_THROW(Stream.Seek(-1, THtSeekOrigin::soCurrent), EZDecompressionError);
    // Going past the end raises EReadError through Seek, while the QIODevice method seek reports
    // the same case as false.
    EXPECT_THROW(Stream.Seek(Data.size() + 1, THtSeekOrigin::soBeginning), EReadError);
    EXPECT_FALSE(Stream.seek(Data.size() + 1));

    EXPECT_EQ(Stream.Seek(0, THtSeekOrigin::soEnd), Data.size());
    EXPECT_TRUE(Stream.Finished());
    // Reading after the end returns nothing and leaves the source alone.
    Source.seek(3);
    char Byte;
    // The result is 0, not the -1 that QIODevice uses for errors. The source still standing at 3
    // proves that it was neither read nor repositioned.
    EXPECT_EQ(Stream.read(&Byte, 1), 0);
    EXPECT_EQ(Source.pos(), 3);
}

TEST_F(HtZip, SourceMovedByOthersIsRepositioned)
{
    const QByteArray Data = SampleData(400000, 11);
    QBuffer Source;
    Source.setData(ZCompressed(Data));
    Source.open(QIODevice::ReadOnly);
    TFixedZDecompressionStream Stream(&Source);
    QByteArray Out = Stream.read(1000);
    // The stream has to remember its own place in the source and return there before reading.
    // Continuing from offset 0 would feed the header in as compressed data.
    Source.seek(0);
    while (Out.size() < Data.size()) {
        const QByteArray Part = Stream.read(65536);
        // An empty part would keep this loop running for ever, so the test stops here.
        ASSERT_FALSE(Part.isEmpty());
        Out += Part;
        Source.seek(0);
    }
    EXPECT_EQ(Out, Data);
}

TEST_F(HtZip, WindowBitsSelectRawAndGzipStreams)
{
    const QByteArray Data = SampleData(50000, 5);
    // By zlib's convention a negative value means raw deflate without header, here with a window
    // of 2^15 bytes, and adding 16 to 15 asks for gzip. Writer and reader must use the same value.
    for (const int Bits : {-15, 31}) {
        SCOPED_TRACE(Bits);
        auto Source = std::make_unique<QBuffer>();
        Source->setData(Deflate(Data, Bits));
        Source->open(QIODevice::ReadOnly);
        TFixedZDecompressionStream Stream(std::move(Source), Bits);  // owns its source
        EXPECT_EQ(Stream.readAll(), Data);
        EXPECT_TRUE(Stream.Finished());
    }
    QBuffer Zlib;
    Zlib.setData(ZCompressed(Data));
    Zlib.open(QIODevice::ReadOnly);
    // Raw deflate takes the low three bits of 0x78, all zero, for the start of a stored block and
    // the bytes behind it for a length.
    TFixedZDecompressionStream Raw(&Zlib, -15);  // a zlib header is no raw deflate data
    EXPECT_THROW(Raw.readAll(), EZDecompressionError);
    try {
        // A window size that zlib does not accept is reported by the constructor, before any data
        // is read.
        TFixedZDecompressionStream Bad(&Zlib, 99);
        ADD_FAILURE() << "no exception";
    } catch (const EZDecompressionError& E) {
        EXPECT_EQ(E.Message(), "stream error");
    }
}
