#include "pressbench/dom/ht_fast_string.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QString>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// A builder holding Pieces, each appended on its own (Delta 2 makes every
// piece longer than one character start a chunk).
void Fill(TFastString& B, const std::vector<QString>& Pieces)
{
    for (const QString& P : Pieces)
        B.Add(P);
}

QString Number(double Value, int Digits, bool Zero)
{
    TFastString B(16);
    B.Add(Value, Digits, Zero);
    return B.AsString();
}

}  // namespace

TEST(HtFastString, EmptyBuilders)
{
    for (int Delta : {0, 1, 4, 1024}) {
        TFastString B(Delta);
        QString s = "x";
        B.ToString(s);
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(B.LastChar(), QChar(0));
        EXPECT_EQ(B.TotalLength(), 0);
        EXPECT_EQ(B.ChunkCount(), 0);
        B.Add(QString()).Add(u"abc", 0).AddSpaces(0);
        EXPECT_EQ(B.ChunkCount(), 0);
    }
}

TEST(HtFastString, ChunksStartAtDeltaOrThePieceLength)
{
    TFastString B(4);
    B.Add(QStringLiteral("sixsix"));
    EXPECT_EQ(B.ChunkCount(), 1);
    EXPECT_EQ(B.TailCapacity(), 6);
    B.AddChar('!');
    EXPECT_EQ(B.ChunkCount(), 2);
    EXPECT_EQ(B.TailCapacity(), 4);
    // A piece never spans two chunks: the rest of the tail is left.
    B.Add(QStringLiteral("abcd"));
    EXPECT_EQ(B.ChunkCount(), 3);
    B.Add2Char('x', 'y').AddSpaces(2);
    EXPECT_EQ(B.AsString(), "sixsix!abcdxy  ");
    EXPECT_EQ(B.TotalLength(), 15);
    EXPECT_EQ(B.LastChar(), QChar(' '));
}

TEST(HtFastString, RandomAppendsMatchAPlainString)
{
    std::mt19937 Random(7);
    for (int Delta : {1, 3, 16, 200}) {
        SCOPED_TRACE(Delta);
        TFastString B(Delta);
        QString Expected;
        for (int Step = 0; Step < 400; ++Step) {
            switch (Random() % 5) {
            case 0: {
                const QString Piece = QString::number(Random() % 100000) + "ab";
                B.Add(Piece);
                Expected += Piece;
                break;
            }
            case 1: {
                const QChar c(char16_t(u'a' + Random() % 3));
                B.AddChar(c);
                Expected += c;
                break;
            }
            case 2:
                B.Add2Char('b', 'a');
                Expected += "ba";
                break;
            case 3: {
                const auto n = std::int64_t(Random()) - 2000000000;
                B.Add(n);
                Expected += QString::number(n);
                break;
            }
            default: {
                const int n = int(Random() % 4);
                B.AddSpaces(n);
                Expected += QString(n, ' ');
            }
            }
            ASSERT_EQ(B.TotalLength(), Expected.size());
        }
        EXPECT_EQ(B.AsString(), Expected);
        for (int Probe = 0; Probe < 200; ++Probe) {
            const qsizetype Start = Random() % Expected.size();
            const QString Needle = Expected.mid(Start, 1 + Random() % 9);
            EXPECT_EQ(B.PosOf(Needle), Expected.indexOf(Needle) + 1) << Needle.toStdString();
            EXPECT_EQ(B.StartsWith(Needle), Expected.startsWith(Needle));
            EXPECT_EQ(B.EndsWith(Needle), Expected.endsWith(Needle));
        }
        QString From;
        B.ToStringFrom(From, 10);
        EXPECT_EQ(From, Expected.mid(9));
    }
}

TEST(HtFastString, SearchesAcrossChunks)
{
    TFastString B(2);
    Fill(B, {"abc", "de", "fgh", "ij"});
    ASSERT_EQ(B.ChunkCount(), 4);
    struct TCase
    {
        QString Needle;
        qsizetype Pos;
    };
    const std::vector<TCase> Cases = {
        {"a", 1},          {"cd", 3},          {"cdefg", 3}, {"efgh", 5}, {"hi", 8},  {"bcdefghij", 2},
        {"abcdefghij", 1}, {"abcdefghijk", 0}, {"x", 0},     {"", 0},     {"dfe", 0},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(B.PosOf(C.Needle), C.Pos) << C.Needle.toStdString();
    EXPECT_TRUE(B.StartsWith(u"abcdef"));
    EXPECT_FALSE(B.StartsWith(u"abd"));
    EXPECT_TRUE(B.EndsWith(u"ghij"));
    EXPECT_TRUE(B.EndsWith(u"abcdefghij"));
    EXPECT_FALSE(B.EndsWith(u"xabcdefghij"));

    TFastString Abc;
    Abc.Add(QStringLiteral("abc"));
    EXPECT_TRUE(Abc.EndsWith(u""));
    EXPECT_FALSE(Abc.StartsWith(u""));
    TFastString Empty;
    EXPECT_FALSE(Empty.EndsWith(u""));
    EXPECT_FALSE(Empty.StartsWith(u"a"));
}

TEST(HtFastString, IntegerAppends)
{
    const std::vector<std::pair<std::int64_t, QString>> Cases = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {99, "99"},
        {100, "100"},
        {-1, "-1"},
        {1234567, "1234567"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [Value, Text] : Cases) {
        TFastString B(1);
        B.Add(Value);
        EXPECT_EQ(B.AsString(), Text);
        TFastRawString R(1);
        if (Value >= std::numeric_limits<int>::min() && Value <= std::numeric_limits<int>::max()) {
            R.AddInt(int(Value));
            EXPECT_EQ(R.AsBytes(), Text.toLatin1());
        }
    }
}

TEST(HtFastString, CompactNumbers)
{
    struct TCase
    {
        double Value;
        int Digits;
        bool Zero;
        QString Text;
    };
    const std::vector<TCase> Cases = {
        {0.5, 2, false, ".5"},
        {0.5, 2, true, "0.5"},
        {2.0, 2, false, "2"},
        {-0.25, 1, true, "-0.2"},
        {-0.5, 2, false, "-.5"},
        {0.125, 2, false, ".12"},
        {0.375, 2, true, "0.38"},
        {2.5, 0, false, "2"},
        {3.5, 0, false, "4"},
        {-1.5, 0, false, "-2"},
        {3.14159, 3, false, "3.142"},
        {12.3456, 8, false, "12.3456"},
        {100, 2, false, "100"},
        {0.001, 2, false, "0"},
        {-0.001, 2, false, "0"},
        {1.05, 1, false, "1"},
        {0.05, 1, true, "0"},
        {1.0000001, 8, false, "1.0000001"},
        {0.00000001, 8, false, ".00000001"},
        {-1234.5678, 2, false, "-1234.57"},
        {1e20, 2, false, "100000000000000000000"},
        {1e15 + 0.5, 8, false, "1000000000000000"},
        {123456789.123, 8, false, "123456789.123"},
        {std::nan(""), 2, false, "0"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Number(C.Value, C.Digits, C.Zero), C.Text) << C.Value << " " << C.Digits;
}

TEST(HtFastString, JsonEscapes)
{
    struct TCase
    {
        QString Value;
        QString Escaped;
    };
    const std::vector<TCase> Cases = {
        {"\t\n\"", "\\t\\n\\\""},
        {"a/b\\c", "a\\/b\\\\c"},
        {QString(QChar(0x1F)) + QChar(0x0C) + QChar(0x00), "\\u001F\\u000C\\u0000"},
        {QString(QChar(0x08)) + "\r", "\\b\\r"},
        {"\u00E9\u20AC plain", "\u00E9\u20AC plain"},
        {"", ""},
    };
    for (const TCase& C : Cases) {
        TFastString B(3);
        B.AddChar('[').AddJSON(C.Value).AddChar(']');
        EXPECT_EQ(B.AsString(), "[" + C.Escaped + "]");
    }
}

TEST(HtFastString, DeleteAndTrimAtTheEnd)
{
    TFastString B(2);
    Fill(B, {"abc", "de", "fg"});
    B.DeletefromEnd(1);
    EXPECT_EQ(B.AsString(), "abcdef");
    B.DeletefromEnd(3);  // more than the tail holds
    EXPECT_EQ(B.AsString(), "abc");
    B.AddChar('z');
    EXPECT_EQ(B.AsString(), "abcz");
    B.DeletefromEnd(100);
    EXPECT_EQ(B.TotalLength(), 0);
    EXPECT_EQ(B.AsString(), "");

    TFastString Blanks(2);
    Fill(Blanks, {"ab \t", "\r\n", "  "});
    Blanks.TrimTrailingSpaces();
    EXPECT_EQ(Blanks.AsString(), "ab \t\r\n");
    Blanks.TrimTrailingBlanks();
    EXPECT_EQ(Blanks.AsString(), "ab");
    Blanks.TrimTrailingBlanks();
    EXPECT_EQ(Blanks.AsString(), "ab");

    TFastString AllBlank(2);
    Fill(AllBlank, {"  ", " \t"});
    AllBlank.TrimTrailingBlanks();
    EXPECT_EQ(AllBlank.TotalLength(), 0);
    EXPECT_EQ(AllBlank.LastChar(), QChar(0));
}

TEST(HtFastString, Prepend)
{
    TFastString B(8);
    B.Prepend(u"start");
    B.Add(QStringLiteral("-tail"));
    EXPECT_EQ(B.AsString(), "start-tail");
    B.Prepend(u">>");
    B.AddChar('!');
    EXPECT_EQ(B.AsString(), ">>start-tail!");
    EXPECT_EQ(B.TotalLength(), 13);
    EXPECT_EQ(B.PosOf(u"t-t"), 7);
    QString From;
    B.ToStringFrom(From, 3);
    EXPECT_EQ(From, "start-tail!");
}

TEST(HtFastString, Grab)
{
    TFastString Target(4);
    Target.Add(QStringLiteral("ab"));
    TFastString Empty(4);
    Target.Grab(Empty);
    EXPECT_EQ(Target.AsString(), "ab");
    EXPECT_EQ(Target.ChunkCount(), 1);

    // A single chunk, less than half full: copied, the source keeps it.
    TFastString Small(100);
    Small.Add(QStringLiteral("small"));
    Target.Grab(Small);
    EXPECT_EQ(Target.AsString(), "absmall");
    EXPECT_EQ(Small.AsString(), "small");

    // Several chunks: taken over, the source is left empty.
    TFastString Big(2);
    Fill(Big, {"123", "45", "678"});
    Target.Grab(Big);
    EXPECT_EQ(Target.AsString(), "absmall12345678");
    EXPECT_EQ(Target.TotalLength(), 15);
    EXPECT_EQ(Big.TotalLength(), 0);
    EXPECT_EQ(Big.ChunkCount(), 0);
    Big.AddChar('n');
    EXPECT_EQ(Big.ChunkCount(), 1);
    EXPECT_EQ(Big.TailCapacity(), 2);
    EXPECT_EQ(Big.AsString(), "n");

    // The target goes on appending after the taken chunks.
    Target.Add(QStringLiteral("9"));
    EXPECT_EQ(Target.AsString(), "absmall123456789");
    EXPECT_EQ(Target.LastChar(), QChar('9'));
    EXPECT_EQ(Target.PosOf(u"l12"), 7);

    // Into an empty builder.
    TFastString Fresh(4);
    TFastString Full(3);
    Full.Add(QStringLiteral("xyz"));
    Fresh.Grab(Full);
    EXPECT_EQ(Fresh.AsString(), "xyz");
    EXPECT_EQ(Full.TotalLength(), 0);
    Fresh.AddChar('!');
    EXPECT_EQ(Fresh.AsString(), "xyz!");
}

TEST(HtFastString, ClearingAndSaving)
{
    TFastString B(4);
    Fill(B, {"abcd", "efgh"});
    B.ClearandLeaveSpace();
    EXPECT_EQ(B.TotalLength(), 0);
    EXPECT_EQ(B.ChunkCount(), 1);
    B.Add(QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(B.ChunkCount(), 1);

    QBuffer Stream;
    Stream.open(QIODevice::WriteOnly);
    B.SavetoStream(&Stream);
    const QString Text = "\u00E9t\u00E9";
    EXPECT_EQ(Stream.data(), QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2));

    QChar Buffer[3];
    B.SavetoBuffer(Buffer);
    EXPECT_EQ(QString(Buffer, 3), Text);

    QBuffer ReadOnly;
    ReadOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(B.SavetoStream(&ReadOnly), EWriteError);

    B.Clear();
    EXPECT_EQ(B.ChunkCount(), 0);
    EXPECT_EQ(B.AsString(), "");
}

TEST(HtFastString, RawBuilderAndUtf8)
{
    struct TCase
    {
        QString Text;
        QByteArray Bytes;
    };
    const std::vector<TCase> Cases = {
        {"ascii text", "ascii text"},
        {"\u00E9", "\xC3\xA9"},
        {"\u20AC", "\xE2\x82\xAC"},
        {QString::fromUcs4(U"\U0001F600"), "\xF0\x9F\x98\x80"},
        {QString(QChar(0xDC00)), "\xEF\xBF\xBD"},
        {QString(QChar(0xD800)), "\xEF\xBF\xBD"},
        {QString(QChar(0xD800)) + "a", "\xEF\xBF\xBD"
                                       "a"},
        {"a" + QString(QChar(0xDC00)) + "bc", "a\xEF\xBF\xBD"
                                              "bc"},
    };
    for (const TCase& C : Cases) {
        TFastRawString R(2);
        R.Add(QByteArray("<")).AddUTF8(C.Text).AddChar('>');
        EXPECT_EQ(R.AsBytes(), "<" + C.Bytes + ">") << C.Text.toStdString();
    }
    TFastRawString R(2);
    R.Add(QByteArray("abc")).Add("de", 2).Add2Char('f', 'g').AddSpaces(1).AddInt(-42);
    QByteArray Bytes;
    R.ToUTF8String(Bytes);
    EXPECT_EQ(Bytes, "abcdefg -42");
    EXPECT_EQ(R.PosOf("cdef"), 3);
    EXPECT_TRUE(R.StartsWith("abcd"));
    EXPECT_EQ(R.TotalLength(), 11);
}
