/*
 * Checks the decoders of PDF stream data at two levels. The first tests hand literal bytes, and
 * where needed an output cap, straight to the single decode and predictor functions. The later
 * ones go through StreamData, which wraps the data in a small document and reads it back through
 * the whole /Filter chain and the reader's limits. LZW input is produced here by small encoders
 * that keep the code width in step with what a decoder expects.
 */
#include "pdf_object_test_support.h"

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_filters.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "common/pdf_builder.h"

#include <gtest/gtest.h>

namespace {

// LZW codes of Bytes, 9 bits wide, one literal code per byte (the table
// grows, so a long input switches width as a decoder expects).
QByteArray LZWLiterals(const QByteArray& Bytes, bool Clear)
{
    QByteArray Out;
    // The last Bits bits of Acc are still to be written; what lies above them has been written
    // already and is masked off.
    quint32 Acc = 0;
    int Bits = 0;
    int Width = 9;
    // Code 256 clears the table and 257 ends the data, so the first free entry is 258.
    int Next = 258;
    const auto Put = [&](int Code) {
        Acc = (Acc << Width) | quint32(Code);
        Bits += Width;
        while (Bits >= 8) {
            Out += char((Acc >> (Bits - 8)) & 0xFF);
            Bits -= 8;
        }
    };
    if (Clear)
        Put(256);
    for (int i = 0; i < Bytes.size(); ++i) {
        Put(quint8(Bytes[i]));
        // A decoder adds an entry from the second code on, as the first has no predecessor; the
        // counter here must follow the same rhythm.
        if (i > 0 && Next < 4096) {
            ++Next;
            // The width grows one code early, when Next reaches 511 and not 512. That happens
            // after the byte at index 253, so the byte at index 254 is the first one written in 10
            // bits.
            if (Next >= (1 << Width) - 1 && Width < 12)
                ++Width;
        }
    }
    Put(257);
    // The leftover bits are moved to the top of a last byte and filled up with zeros.
    if (Bits > 0)
        Out += char((Acc << (8 - Bits)) & 0xFF);
    return Out;
}

TEST(PdfFilters, ASCIIFiltersDecodeTheirExamples)
{
    EXPECT_EQ(PDFASCII85Decode("FCfN8"), QByteArray("test"));
    EXPECT_EQ(PDFASCII85Decode("G^4T~>"), QByteArray("xyz"));
    // The blank ends the data, so the second group is not decoded.
    EXPECT_EQ(PDFASCII85Decode("FCfN8 FCfN8"), QByteArray("test"));
    EXPECT_EQ(PDFASCII85Decode("z"), QByteArray(4, 0));
    EXPECT_EQ(PDFASCIIHexDecode("616263>"), QByteArray("abc"));
    // A missing last digit counts as 0, so a single 4 gives 40.
    EXPECT_EQ(PDFASCIIHexDecode("4>"), QByteArray("\x40"));
}

TEST(PdfFilters, RunLengthAndLZW)
{
    // A length byte above 128 repeats the next byte 257 minus its value times: FE is 254, so A
    // comes three times.
    EXPECT_EQ(PDFRunLengthDecode(QByteArray("\xFE"
                                            "A",
                                            2),
                                 100),
              QByteArray("AAA"));
    // A length byte below 128 copies one byte more than its value: 02 copies abc. The 80 ends the
    // data, so zz is not read.
    EXPECT_EQ(PDFRunLengthDecode(QByteArray("\x02"
                                            "abc\x80"
                                            "zz",
                                            7),
                                 100),
              QByteArray("abc"));
    // 81 asks for 128 copies; the cap cuts the output at 10 bytes and keeps what it has.
    EXPECT_EQ(PDFRunLengthDecode(QByteArray("\x81"
                                            "A",
                                            2),
                                 10),
              QByteArray(10, 'A'));
    // 45 2D and a repeat: the classic example of the standard
    const QByteArray Example("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9);
    EXPECT_EQ(PDFLZWDecode(Example, 100), QByteArray("\x2D\x2D\x2D\x2D\x2D\x41\x2D\x2D\x2D\x42", 10));
    QByteArray Long;
    // 3000 codes bring the table to 3257 entries, past 511, 1023 and 2047, so each change of width
    // up to 12 bits is passed.
    for (int i = 0; i < 3000; ++i)
        Long += char(i * 7 % 256);
    EXPECT_EQ(PDFLZWDecode(LZWLiterals(Long, true), 1 << 20), Long);
}

TEST(PdfFilters, PredictorsUndoTheirRows)
{
    auto Png = Dict("<< /Predictor 12 /Columns 3 >>");
    // Four rows, each a type byte and three data bytes. Type 0 copies 1 2 3; type 2 adds the row
    // above to 1 1 1 and gives 2 3 4; type 7 does not exist; type 1 adds the byte to the left, so
    // 5 1 1 becomes 5 6 7.
    const QByteArray Rows("\x00\x01\x02\x03\x02\x01\x01\x01\x07\x09\x09\x09\x01\x05\x01\x01", 16);
    const QByteArray Decoded = PDFApplyPredictor(Rows, Png.get(), 1000);
    EXPECT_EQ(Decoded.left(6), QByteArray("\x01\x02\x03\x02\x03\x04", 6));
    EXPECT_EQ(Decoded.mid(6, 3), QByteArray("\x05\x06\x07", 3));  // the type-7 row gave nothing
    auto Tiff = Dict("<< /Predictor 2 /Columns 3 >>");
    // This predictor has no type byte: each value is added to its left neighbour, so 1 1 1 becomes
    // 1 2 3.
    EXPECT_EQ(PDFApplyPredictor(QByteArray("\x01\x01\x01", 3), Tiff.get(), 100), QByteArray("\x01\x02\x03", 3));
    auto Wide = Dict("<< /Predictor 2 /Columns 3 /BitsPerComponent 16 >>");
    // Three columns of 16 bits need 6 bytes, so these 3 do not fill a row and come back unchanged.
    EXPECT_EQ(PDFApplyPredictor(QByteArray("\x01\x01\x01", 3), Wide.get(), 100), QByteArray("\x01\x01\x01", 3));
    // A row would take 8000000000 bytes, more than 32 bits can count, so the row size must be
    // bounded before anything is reserved.
    auto Huge = Dict("<< /Predictor 12 /Columns 2000000000 /Colors 4 >>");
    EXPECT_TRUE(PDFApplyPredictor(QByteArray("\x00\x01", 2), Huge.get(), 1 << 20).isEmpty());
}

// The catalog refers to the stream, so the lookup resolves it as a page would. A missing stream
// gives a marker text, because the tests of the limits expect empty data and must not confuse the
// two.
QByteArray StreamData(const QByteArray& Dict, const QByteArray& Data)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /S 2 0 R >>");
    B.SetStream(2, Dict, Data);
    B.Trailer = "/Root 1 0 R";
    TPDFDocument Doc;
    Doc.LoadfromBytes(B.Build());
    auto* S = dynamic_cast<TPDFStreamObject*>(Doc.Catalog->FindValue(QStringLiteral("S")));
    return S ? S->GetData() : QByteArray("<no stream>");
}

TEST(PdfFilters, FilterChainsRunInOrderAndSkipUnknownNames)
{
    const QByteArray Deflated = PdfBuilder::Deflate("hello filters");
    QByteArray A85;
    {
        // ASCII85 of the deflated bytes, written here in full groups
        QByteArray In = Deflated;
        // The last group is filled with zeros and writes 5 - Pad characters: 21 bytes need 3
        // zeros, and their last group writes 2 characters. Digits are taken from the low end, so G
        // is filled backwards.
        const int Pad = (4 - In.size() % 4) % 4;
        In.append(Pad, char(0));
        for (int i = 0; i < In.size(); i += 4) {
            quint32 V = quint32(quint8(In[i])) << 24 | quint32(quint8(In[i + 1])) << 16
                        | quint32(quint8(In[i + 2])) << 8 | quint8(In[i + 3]);
            char G[5];
            for (int k = 4; k >= 0; --k) {
                G[k] = char(V % 85 + 33);
                V /= 85;
            }
            A85.append(G, i + 4 > In.size() - Pad ? 5 - Pad : 5);
        }
        A85 += "~>";
    }
    EXPECT_EQ(StreamData("/Filter [/ASCII85Decode /Foo /FlateDecode]", A85), QByteArray("hello filters"));
    // /Fl is the short name of the same filter.
    EXPECT_EQ(StreamData("/Filter /Fl", Deflated), QByteArray("hello filters"));
}

TEST(PdfFilters, BombsStopAtTheCap)
{
    TPDFReaderLimits Limits;
    Limits.MaxStreamBytes = 1 << 20;
    const TPDFReaderLimitsScope Scope(Limits);
    const QByteArray Zeros(8 << 20, 0);
    // 8 MiB of zeros meet a cap of 1 MiB. Through the stream the result is empty, not cut at the
    // cap.
    EXPECT_TRUE(StreamData("/Filter /FlateDecode", PdfBuilder::Deflate(Zeros)).isEmpty());
    QByteArray Repeated;
    // LZW codes repeating the newest table string: output grows quadratically in the codes
    {
        QByteArray Codes;
        quint64 Acc = 0;
        int Bits = 0;
        int Width = 9;
        int Next = 258;
        const auto Put = [&](int Code) {
            Acc = (Acc << Width) | quint64(Code);
            Bits += Width;
            while (Bits >= 8) {
                Codes += char((Acc >> (Bits - 8)) & 0xFF);
                Bits -= 8;
            }
        };
        Put(65);
        for (int i = 0; i < 3800; ++i) {
            // Each code names the entry the decoder is just about to add, which is the previous
            // string plus its first byte. The strings grow by one byte each, so 3801 codes in less
            // than 6 KB stand for 3801 * 3802 / 2, about 7.2 million bytes.
            Put(Next < 4096 ? Next : 4095);
            if (Next < 4096) {
                ++Next;
                if (Next >= (1 << Width) - 1 && Width < 12)
                    ++Width;
            }
        }
        Repeated = Codes;
    }
    EXPECT_TRUE(StreamData("/Filter /LZWDecode", Repeated).isEmpty());
}

}  // namespace
