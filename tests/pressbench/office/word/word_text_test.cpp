#include "pressbench/office/word/word_text.h"

#include "platform/core/errors.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

using namespace wordfile;

namespace {

QByteArray ReadFixture(const QString& Name)
{
    QFile F(QStringLiteral(WORD_FIXTURES_DIR "/") + Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
    return F.readAll();
}

// Control characters and runs of white space become one space.
QString Normalised(QString S)
{
    for (QChar& C : S)
        if (C.unicode() < 0x20)
            C = u' ';
    return S.simplified();
}

}  // namespace

TEST(WordText, Word2TextBecomesParagraphs)
{
    EXPECT_EQ(WordHtml(Word2File("One\rTwo & <three>")), QStringLiteral("<p>One<br>Two &amp; &lt;three&gt;</p>"));
    EXPECT_EQ(WordHtml(Word2File("Left\xADRight\xAD")), QStringLiteral("<p>Left</p><p>Right</p><p></p>"));
    EXPECT_EQ(WordText(Word2File("Caf\xE9")), QString::fromUtf8("Café "));
}

// Word 6/95: one preformatted paragraph, controls other than TAB, LF and CR
// removed, pieces in document order.
TEST(WordText, Word95BodyIsOnePreformattedParagraph)
{
    const QByteArray Text("A\x07"
                          "b\tc\x13 field\x15\r");
    EXPECT_EQ(
        WordHtml(TWord6Builder(Text).Build()),
        QStringLiteral("<div class=\"part docbody\"><p style=\"white-space: pre-wrap\">A\tb\tc field\r</p></div>"));
    // A row's cells stay apart, the row ends its line, as a line break does.
    EXPECT_EQ(WordHtml(TWord6Builder(QByteArray("one\x07two\x07\x07next\x0bline")).Build()),
              QStringLiteral(
                  "<div class=\"part docbody\"><p style=\"white-space: pre-wrap\">one\ttwo\t\rnext\rline</p></div>"));
    EXPECT_EQ(WordText(TWord6Builder(Text).Build()), QString::fromLatin1(Text) + u' ');
    // A Macintosh edition's identifier lies above Word 97's: its version
    // number still makes it a Word 6 file, read from the one stream.
    TWord6Builder Mac(Text);
    Mac.PutFibU16(0, 0xA699);
    EXPECT_EQ(WordText(Mac.Build()), QString::fromLatin1(Text) + u' ');
}

TEST(WordText, TextOnlyJoinsBlocksWithSpaces)
{
    TWord97Builder B;
    B.AddPiece(QByteArray("First"));
    B.AddPiece(QStringLiteral("Zweite"));
    EXPECT_EQ(WordText(B.Build()), QStringLiteral("First Zweite "));
    const auto Doc = LoadWord(B.Build(), true);
    QString Text;
    int Calls = 0;
    Doc->GetText(Text, [&](void*, TFastString&) { return ++Calls < 1; });
    EXPECT_EQ(Text, QStringLiteral("First "));
    EXPECT_EQ(Doc->HTML.TotalLength(), 0);
}

// Compressed text is Windows-1252 whatever the document's language.
TEST(WordText, CompressedPiecesAreWindows1252)
{
    TWord97Builder B;
    B.Lid = 1032;
    B.AddPiece(QByteArray("\x80\x93x\x94\x9F"));
    EXPECT_EQ(WordText(B.Build()), QString::fromUtf8("€“x”Ÿ "));
}

TEST(WordText, PiecesOutOfFileOrder)
{
    TWord97Builder B;
    B.ReverseFileOrder = true;
    B.AddPiece(QByteArray("doc-first"));
    B.AddPiece(QByteArray("doc-second"));
    ASSERT_GT(B.PieceFc(0), B.PieceFc(1));
    const auto Doc = LoadWord(B.Build(), true);
    ASSERT_EQ(Doc->Text.Blocks().size(), 2u);
    EXPECT_EQ(Doc->Text.Blocks()[0]->Text, QStringLiteral("doc-second"));
    EXPECT_EQ(Doc->Text.Head->Text, QStringLiteral("doc-first"));
    EXPECT_EQ(Doc->Text.Head->Next->Text, QStringLiteral("doc-second"));
    // The plain text follows the document, not the file.
    QString Text;
    Doc->GetText(Text, nullptr);
    EXPECT_EQ(Text, QStringLiteral("doc-first doc-second "));
}

TEST(WordText, PositionsAndRanges)
{
    TWordText T;
    // Added out of file order: the UTF-16 block at 200..207, then the
    // 8-bit one at 100..104.
    T.AddBlock(200, 208, 4, false, QStringLiteral("WXYZ"), 5);
    T.AddBlock(100, 105, 5, true, QStringLiteral("abcde"), 0);
    EXPECT_EQ(T.Blocks()[0]->Start, 100u);
    EXPECT_EQ(T.Head->Start, 200u);
    EXPECT_EQ(T.AddBlock(300, 303, -1, true, QStringLiteral("tail"), 9)->CharCount, 4);  // (End - Start + 1) >> 0
    EXPECT_EQ(T.PositionOf(100), 1);
    EXPECT_EQ(T.PositionOf(104), 5);
    EXPECT_EQ(T.PositionOf(202), 7);
    EXPECT_EQ(T.PositionOf(900), 13);
    EXPECT_EQ(T.TextOfRange(103, 203), QStringLiteral("deWX"));
    EXPECT_EQ(T.TextOfRange(0, 101), QStringLiteral("ab"));
    EXPECT_EQ(T.TextOfPositions(4, 7), QStringLiteral("deWX"));
    EXPECT_EQ(T.TextOfPositions(6, 20), QStringLiteral("WXYZtail"));
    qint64 First = 0, Last = 0;
    ASSERT_TRUE(T.PositionRange(150, 203, First, Last));
    EXPECT_EQ(First, 6);
    EXPECT_EQ(Last, 7);
    EXPECT_FALSE(T.PositionRange(150, 160, First, Last));
    T.Clear();
    EXPECT_TRUE(T.Blocks().empty());
    EXPECT_EQ(T.TextOfRange(0, 10), QString());
}

// The LibreOffice-made documents give antiword's, catdoc's and wvText's text.
TEST(WordText, FixturesMatchReferenceTexts)
{
    for (const char* Name : {"plain", "unicode", "styles", "lists"}) {
        const QString Base = QLatin1String(Name);
        const QString Ours = Normalised(WordText(ReadFixture(Base + QStringLiteral(".doc"))));
        EXPECT_EQ(Ours, Normalised(QString::fromUtf8(ReadFixture(Base + QStringLiteral(".antiword.txt"))))) << Name;
        EXPECT_EQ(Ours, Normalised(QString::fromUtf8(ReadFixture(Base + QStringLiteral(".catdoc.txt"))))) << Name;
        EXPECT_EQ(Ours, Normalised(QString::fromUtf8(ReadFixture(Base + QStringLiteral(".wvtext.txt"))))) << Name;
    }
}

// Cut and bit-flipped files end in the reader's exceptions or in a result,
// never in a crash or a hang.
TEST(WordText, DamagedFilesFailCleanly)
{
    TWord97Builder Built;
    Built.AddPiece(QByteArray("built text\r"));
    Built.SetTable(fclStshf, StyleSheet({TStyle{0, 1, 4095, QStringLiteral("Normal"), {}, Sprm(0x4A43, U16(22))}}));
    std::vector<QByteArray> Files = {ReadFixture(QStringLiteral("plain.doc")),
                                     ReadFixture(QStringLiteral("styles.doc")), Built.Build(),
                                     TWord6Builder("six\r").Build(), Word2File("two\r")};
    std::mt19937 Random(81);
    for (const QByteArray& File : Files) {
        for (int Round = 0; Round < 150; ++Round) {
            QByteArray Bad = File;
            if (Round % 3 == 0)
                Bad.truncate(qsizetype(Random() % quint32(File.size())));
            for (int Flip = 0; Flip < 1 + Round % 8 && !Bad.isEmpty(); ++Flip)
                Bad[qsizetype(Random() % quint32(Bad.size()))] ^= char(1 << (Random() % 8));
            for (const bool TextOnly : {true, false}) {
                try {
                    const auto Doc = LoadWord(Bad, TextOnly);
                    QString Out;
                    Doc->GetText(Out, nullptr);
                    EXPECT_LE(Out.size(), 2 * Bad.size() + 16);
                } catch (const Exception&) {
                }
            }
        }
    }
}

// A Word 95 piece table: the body follows the pieces' document order, the
// text-only result the file order.
TEST(WordText, Word95PiecesInDocumentOrder)
{
    TWord6Builder B("second|first|");
    const quint32 Fc = TWord6Builder::FibSize;
    const QByteArray Plc = U32(0) + U32(6) + U32(13) + U16(0) + U32(Fc + 7) + U16(0) + U16(0) + U32(Fc) + U16(0);
    B.SetTable(0x160, QByteArray(1, '\x02') + U32(quint32(Plc.size())) + Plc);
    EXPECT_EQ(WordHtml(B.Build()),
              QStringLiteral("<div class=\"part docbody\"><p style=\"white-space: pre-wrap\">first|second|</p></div>"));
    EXPECT_EQ(WordText(B.Build()), QStringLiteral("first| second| "));
}

// A Word 6 format file of the later Macintosh editions (the extended
// character flag of the header) stores its text in 16 bits.
TEST(WordText, Word6FileWithExtendedCharactersIsUtf16)
{
    const QString Body = QStringLiteral("Zoë wrote|");
    TWord6Builder B(QByteArray(reinterpret_cast<const char*>(Body.utf16()), Body.size() * 2));
    B.PutFibU16(10, 0x1000);
    const QString Expected =
        QStringLiteral("<div class=\"part docbody\"><p style=\"white-space: pre-wrap\">Zoë wrote|</p></div>");
    EXPECT_EQ(WordHtml(B.Build()), Expected);
    // Its pieces too: the second word first, from the file's offset 10.
    const quint32 Fc = TWord6Builder::FibSize;
    const QByteArray Plc = U32(0) + U32(4) + U32(10) + U16(0) + U32(Fc) + U16(0) + U16(0) + U32(Fc + 8) + U16(0);
    B.SetTable(0x160, QByteArray(1, '\x02') + U32(quint32(Plc.size())) + Plc);
    EXPECT_EQ(WordText(B.Build()), QStringLiteral("Zoë  wrote| "));
}

// Field instructions are not text: only results stay, nested fields too,
// and a field without a result leaves nothing.
TEST(WordText, TextOnlyDropsFieldInstructions)
{
    const QString Field = QStringLiteral("Go \x13 HYPERLINK \"http://x/\" \x14site\x15 now, page \x13 PAGE \x15.\r");
    const QString Nested = QStringLiteral("\x13 IF \x13 PAGE \x14"
                                          "1\x15 = 1 \x14"
                                          "A\x13 DATE \x14today\x15\x15 \x13 TOC \\o \x14");
    const QString Rest = QStringLiteral("Entry\x15!\r");
    TWord97Builder B;
    B.AddPiece(Field);
    B.AddPiece(Nested);
    B.AddPiece(Rest);
    EXPECT_EQ(WordText(B.Build()), QStringLiteral("Go site now, page .\r Atoday  Entry!\r "));
}
