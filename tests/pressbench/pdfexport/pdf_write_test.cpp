/*
 * Checks the bytes a TPdfWrite produces for numbers, escaped strings, names, hexadecimal text,
 * colours and dates. Most cases run a short lambda through a helper that saves the writer and
 * hands back the buffer, so the expected value is the whole output. The long-text case keeps its
 * writer open instead, to look at the buffer and the position before a save.
 */
#include "pressbench/pdfexport/pdf_write.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Save has to come before Data is returned, as the writer may still hold bytes back until then.
QByteArray Written(const std::function<void(TPdfWrite&)>& Body)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(nullptr, &Buffer);
    Body(W);
    W.Save();
    return Data;
}

}  // namespace

TEST(PdfExportWrite, RealNumbers)
{
    struct TCase
    {
        double Value;
        const char* Text;
    } Cases[] = {{2.5, "2.5"}, {3, "3"}, {0.1, "0.1"}, {100, "100"}, {12.5, "12.5"}, {0.004, "0"}, {-0.001, "-0"}};
    for (const TCase& C : Cases)
        EXPECT_EQ(Written([&](TPdfWrite& W) { W.Add(C.Value); }), QByteArray(C.Text)) << C.Value;
    // The two real-number forms differ near zero: Add keeps the sign of -0.001 as "-0", while
    // AddWithSpace turns -0.009 into a plain "0".
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddWithSpace(0.009).AddWithSpace(-0.009).AddWithSpace(1.5); }),
              QByteArray("0 0 1.5 "));
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddWithSpace(1.0, 6); }), QByteArray("1.000000 "));
}

TEST(PdfExportWrite, IntegersPaddedAndBinary)
{
    // The second argument is a fixed digit count: 123 is padded with zeros, a negative number
    // becomes zeros, and 123456 in 5 digits loses its leading 1.
    EXPECT_EQ(Written([](TPdfWrite& W) { W.Add(qint64(123), 10).Add(qint64(-5), 10).Add(qint64(123456), 5); }),
              QByteArray("0000000123 0000000000 23456 "));
    EXPECT_EQ(Written([](TPdfWrite& W) { W.Add(-42).AddWithSpace(7); }), QByteArray("-427 "));
    // Binary integers go out high byte first: 65536 is 0x010000, hence 01 00 00.
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddIntegerBin(-1, 1).AddIntegerBin(65536, 3); }),
              QByteArray("\xFF\x01\x00\x00", 4));
}

TEST(PdfExportWrite, EscapesAndNames)
{
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddEscape("\0(\\", 3); }), QByteArray("\\000\\(\\\\"));
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddEscape("\n\r\t\b\f", 5); }), QByteArray("\\n\\r\\t\\b\\f"));
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddEscapeName("A B#C/\xE9"); }), QByteArray("A#20B#23C#2F#E9"));
    quint8 Used[32] = {};
    EXPECT_EQ(Written([&](TPdfWrite& W) { W.AddEscapeText("a(\xA0)", Used); }), QByteArray("a\\( \\)"));
    // Used has one bit per character code. 0xA0 is written as a space but marked under its own
    // code, byte 20, bit 0.
    EXPECT_TRUE(Used[0xA0 >> 3] & (1 << (0xA0 & 7)));
    EXPECT_FALSE(Used['b' >> 3] & (1 << ('b' & 7)));
}

TEST(PdfExportWrite, HexadecimalForms)
{
    const char16_t Text[] = {0x00E9, 0xD83D, 0xDE00};
    EXPECT_EQ(Written([&](TPdfWrite& W) { W.AddUnicodeHex(Text, 1); }), QByteArray("00E9"));
    EXPECT_EQ(Written([&](TPdfWrite& W) { W.AddUnicodeHex(Text + 1, 2); }), QByteArray("D83DDE00"));
    EXPECT_EQ(Written([&](TPdfWrite& W) { W.AddUnicodeHex(Text, 0); }), QByteArray());
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddHex4(0xBEEF).AddHex("\x01\xAB"); }), QByteArray("BEEF01AB"));
    // Byte 0x80 is the euro sign in Windows-1252, U+20AC.
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddToUnicodeHex("\x80"); }), QByteArray("20AC"));
}

TEST(PdfExportWrite, Colours)
{
    // Red is the colour's lowest byte.
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddColorStr(0x0000FF); }), QByteArray("1 0 0 "));
}

TEST(PdfExportWrite, LongTextGoesStraightThrough)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(nullptr, &Buffer);
    W.Add('x');
    W.Add(QByteArray(600, 'a'));
    // No Save has run yet, so the pending 'x' must have been flushed ahead of the long text.
    EXPECT_EQ(Data.size(), 601);
    EXPECT_EQ(W.Position(), 601);
    W.Add("yz");
    EXPECT_EQ(W.Position(), 603);
    EXPECT_EQ(W.ToPDFString(), "x" + QByteArray(600, 'a') + "yz");
}

TEST(PdfExportWrite, IsoDate)
{
    EXPECT_EQ(Written([](TPdfWrite& W) { W.AddIso8601(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))); }),
              QByteArray("2024-02-29T13:05:09"));
}
