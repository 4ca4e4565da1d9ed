/*
 * Builds font tables, style sheets and FKP pages in memory and checks the font names, CSS families
 * and property lists the reader derives from them. The style and run tests load a whole built file
 * and look at ParaRuns or CharRuns, where a run's Effective list holds its resolved modifiers. The
 * font tests need no file: they give a bare document one table and call ReadFontTable themselves.
 * Lists are compared in order, because the order shows that inherited modifiers come before a
 * paragraph's own.
 */
#include "pressbench/office/word/word_styles_runs.h"

#include "pressbench/canvas/canvas_registry.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

std::vector<QString> FontNames(const std::vector<TFont>& Fonts)
{
    auto Doc = DocWithTable(FontTable(Fonts));
    // The offset is 1 because DocWithTable puts one filler byte before the table; an offset of 0
    // would mean there is no table.
    Doc->Fib.FibRgFcLcb[fclSttbfFfn] = {1, quint32(FontTable(Fonts).size())};
    Doc->ReadFontTable();
    std::vector<QString> Names;
    for (const TWordFont& F : Doc->FontTable)
        Names.push_back(F.Name);
    return Names;
}

// A document with a style sheet and one FKP page of paragraph runs.
std::unique_ptr<TWordDocument> ParagraphDoc(const std::vector<TStyle>& Styles, const std::vector<QByteArray>& Papx)
{
    TWord97Builder B;
    // Each paragraph is four 8-bit characters, so it takes four bytes: paragraph 1 runs from Fc +
    // 4 to Fc + 8, the end being exclusive here.
    B.AddPiece(QByteArray(int(Papx.size()) * 4, 'p'));
    std::vector<TRun> Runs;
    std::vector<quint32> Fcs;
    const quint32 Fc = B.PieceFc(0);
    for (std::size_t i = 0; i < Papx.size(); ++i)
        Runs.push_back({Fc + 4 * quint32(i), Fc + 4 * quint32(i) + 4, Papx[i]});
    // The bin table names FKP pages by number, hence the division of the stream offset by 512.
    const quint32 Page = B.AddMain(Fkp(Runs, true), true) / 512;
    B.SetTable(fclPlcfBtePapx, BinTable({Fc, Fc + 4 * quint32(Papx.size())}, {Page}));
    B.SetTable(fclStshf, StyleSheet(Styles));
    return LoadWord(B.Build(), false);
}

// Leaves the operands out, so a comparison covers which modifiers are present, their order and any
// repeats.
std::vector<quint16> Codes(const TWordPropertyList& List)
{
    std::vector<quint16> C;
    for (const TWordProperty& P : List.Items)
        C.push_back(P.Code);
    return C;
}

// Filled by RecordingHook and overwritten at each call, so the values describe the last font it
// was asked about. The -1 defaults show when no call was made.
QString HookName;
int HookGeneric = -1;
int HookMode = -1;
int HookCharset = -1;
QByteArray HookPanose;

void RecordingHook(const QString& Family, int GenericCode, int Mode, QString& Result, int Script, void* ExtraData)
{
    HookName = Family;
    HookGeneric = GenericCode;
    HookMode = Mode;
    HookCharset = Script;
    // Copies ten bytes, the length of a PANOSE number, so the record does not depend on the
    // caller's buffer after the call.
    HookPanose = QByteArray(static_cast<const char*>(ExtraData), 10);
    Result = QStringLiteral("Fallback Sans");
}

}  // namespace

TEST(WordStyles, FontNames)
{
    // Each entry is a name and its alternate. The _GB2312 suffix goes, and the Chinese KaiTi name
    // becomes the Latin one. A Chinese name gives way to a Latin alternate but not to a Chinese
    // one, and a Latin name stays whatever its alternate.
    const std::vector<QString> Names = FontNames({
        {QStringLiteral("KaiTi_GB2312"), {}},
        {QString::fromUtf8("楷体_GB2312"), {}},
        {QString::fromUtf8("宋体"), QStringLiteral("SimSun")},
        {QString::fromUtf8("宋体"), QString::fromUtf8("新宋体")},
        {QStringLiteral("Arial"), QStringLiteral("Helvetica")},
        {QStringLiteral("K"), {}},
    });
    EXPECT_EQ(Names, (std::vector<QString>{"KaiTi", "KaiTi", "SimSun", QString::fromUtf8("宋体"), "Arial", "K"}));
}

TEST(WordStyles, FontFamilyCssAndFallbackHook)
{
    const auto Saved = FamilySubstituteHook;
    FamilySubstituteHook = RecordingHook;
    const QByteArray Panose("\x02\x0B\x06\x04\x02\x02\x02\x02\x02\x04", 10);
    const std::vector<TFont> Fonts = {{QStringLiteral("Odd;Font"), QStringLiteral("Alt"), 5, 2, 0, Panose},
                                      {QStringLiteral("Arial"), {}, 2, 2, 0}};
    auto Doc = DocWithTable(FontTable(Fonts));
    Doc->Fib.FibRgFcLcb[fclSttbfFfn] = {1, quint32(FontTable(Fonts).size())};
    Doc->ReadFontTable();
    // Restored before the first check, since a failed ASSERT leaves the test at once and would
    // keep the hook set for later tests. The families below still show the substitute, so it was
    // stored while the table was read.
    FamilySubstituteHook = Saved;
    EXPECT_EQ(HookName, QStringLiteral("Arial"));
    EXPECT_EQ(HookGeneric, 2);
    EXPECT_EQ(HookMode, FontSubstitutionPanoseMode | 2);
    ASSERT_EQ(Doc->FontTable.size(), 2u);
    EXPECT_EQ(Doc->FontTable[0].Panose(), Panose);
    // The semicolon is written as a CSS escape, and the space after 3b ends it; without the space
    // the F of Font would be read as another hex digit.
    EXPECT_EQ(Doc->FontFamilyCss(0), QStringLiteral("'Odd\\3b Font', 'Alt', 'Fallback Sans'"));
    EXPECT_EQ(Doc->FontFamilyCss(1), QStringLiteral("'Arial', Arial, sans-serif"));
    EXPECT_EQ(Doc->FontFamilyCss(2), QString());
    QString Name;
    Doc->GetFontName(1, Name);
    EXPECT_EQ(Name, QStringLiteral("Arial"));
    // Name still holds Arial here, so this also checks that an index past the table clears the
    // string.
    Doc->GetFontName(7, Name);
    EXPECT_EQ(Name, QString());
    EXPECT_EQ(HookCharset, 0);
}

// A paragraph in a style based on style 0 gets style 0's character
// properties and spacing, not its justification or indents.
TEST(WordStyles, StyleZeroInheritance)
{
    const QByteArray Normal0Para = Sprm(0x2403, Byte(1)) + Sprm(0x840F, U16(720)) + Sprm(0xA413, U16(120))
                                   + Sprm(0x6412, U32(0x00010168)) + Sprm(0xA414, U16(60));
    const QByteArray Normal0Char = Sprm(0x4A43, U16(22)) + Sprm(0x2A42, Byte(6));
    const std::vector<TStyle> Styles = {{0, 1, 4095, "Normal", Normal0Para, Normal0Char},
                                        {62, 1, 0, "Based", Sprm(0x2405, Byte(1)), {}}};
    const auto Doc = ParagraphDoc(Styles, {U16(1) + Sprm(0x2407, Byte(1)), U16(0)});
    ASSERT_EQ(Doc->ParaRuns.size(), 2u);
    const TWordPropertyList& Based = Doc->ParaRuns[0].Style->Effective;
    // Style 0's spacing comes first, then its character properties, then the style's own 0x2405
    // and last the paragraph's 0x2407. Style 0's 0x2403 and 0x840F are missing, and the next list
    // shows they are dropped for a paragraph in style 0 itself too.
    EXPECT_EQ(Codes(Based), (std::vector<quint16>{0xA413, 0x6412, 0xA414, 0x4A43, 0x2A42, 0x2405, 0x2407}));
    EXPECT_EQ(Doc->ParaRuns[0].Style->Props.istd, 1);
    const TWordPropertyList& Normal = Doc->ParaRuns[1].Style->Effective;
    EXPECT_EQ(Codes(Normal), (std::vector<quint16>{0xA413, 0x6412, 0xA414, 0x4A43, 0x2A42}));
    EXPECT_FALSE(Doc->NeedsDefaultSize());
    EXPECT_EQ(Doc->DefaultFontSize(), 22);
    // FcEnd is inclusive in the reader: a four-byte paragraph ends at its start plus 3, though the
    // run was built with an exclusive end.
    EXPECT_EQ(Doc->ParaRuns[0].FcEnd, Doc->ParaRuns[0].FcStart + 3);
}

TEST(WordStyles, MissingNormalSizeGivesTwentyHalfPoints)
{
    // Base 4095 means no base style, so neither style can inherit a size and the default has to
    // reach both lists.
    const std::vector<TStyle> Styles = {{0, 1, 4095, "Normal", {}, {}}, {62, 1, 4095, "Free", {}, {}}};
    const auto Doc = ParagraphDoc(Styles, {U16(1), U16(0)});
    EXPECT_TRUE(Doc->NeedsDefaultSize());
    EXPECT_EQ(Doc->DefaultFontSize(), 20);
    for (const TWordPara& Run : Doc->ParaRuns) {
        const TWordProperty* Size = FindSprm(Run.Style->Effective, 0x4A43);
        ASSERT_NE(Size, nullptr);
        EXPECT_EQ(SprmOperandU16(*Size), 20);
    }
}

// The chain stops after six styles; a style based on itself stops at once.
TEST(WordStyles, StyleChainDepth)
{
    // Style 0 has a size, so no default size is added to the lists and the item counts below stay
    // exact.
    std::vector<TStyle> Styles = {{0, 1, 4095, "Normal", {}, Sprm(0x4A43, U16(20))}};
    // Style 1 is based on itself and style i on i - 1, each with its own number as operand. From
    // style 8 the six styles are 8, 7, 6, 5, 4 and 3, listed base first, so the operands run from
    // 3 to 8 and the repeated code is kept.
    for (int i = 1; i <= 8; ++i)
        Styles.push_back({62, 1, i == 1 ? 1 : i - 1, "S", Sprm(0x2403, Byte(i)), {}});
    const auto Doc = ParagraphDoc(Styles, {U16(8), U16(1)});
    const TWordPropertyList& Deep = Doc->ParaRuns[0].Style->Effective;
    ASSERT_EQ(Deep.Items.size(), 6u);
    EXPECT_EQ(Deep.Items[0].Operand[0], 3);
    EXPECT_EQ(Deep.Items[5].Operand[0], 8);
    EXPECT_EQ(Codes(Doc->ParaRuns[1].Style->Effective), (std::vector<quint16>{0x2403}));
    EXPECT_EQ(Doc->StyleByIstd(9), -1);
    EXPECT_EQ(Doc->StyleByIstd(8), 8);
}

TEST(WordStyles, RunsShareObjectsPerPageAndFlagDeletedText)
{
    TWord97Builder B;
    B.AddPiece(QByteArray(12, 'c'));
    const quint32 Fc = B.PieceFc(0);
    const QByteArray Deleted = Sprm(0x0800, Byte(0x81));
    // Two equal runs go on one page and a third equal run on another, so only the page can explain
    // a difference between their Style pointers.
    const quint32 P1 = B.AddMain(Fkp({{Fc, Fc + 4, Deleted}, {Fc + 4, Fc + 8, Deleted}}, false), true) / 512;
    const quint32 P2 = B.AddMain(Fkp({{Fc + 8, Fc + 12, Deleted}}, false), true) / 512;
    B.SetTable(fclPlcfBteChpx, BinTable({Fc, Fc + 8, Fc + 12}, {P1, P2}));
    const auto Doc = LoadWord(B.Build(), false);
    ASSERT_EQ(Doc->CharRuns.size(), 3u);
    EXPECT_EQ(Doc->CharRuns[0].Style, Doc->CharRuns[1].Style);
    EXPECT_NE(Doc->CharRuns[1].Style, Doc->CharRuns[2].Style);
    EXPECT_TRUE(Doc->HasDeletedText);
    // The deletion modifier ends up as a flag and is not kept in the list.
    EXPECT_TRUE(Doc->CharRuns[0].Style->Effective.Items.empty());
}

// A paragraph's properties stored in the Data stream become its own, and
// the style chain goes in front of them.
TEST(WordStyles, HugePapxFromDataStream)
{
    TWord97Builder B;
    B.AddPiece(QByteArray("para"));
    const quint32 Fc = B.PieceFc(0);
    const QByteArray Own = Sprm(0x2461, Byte(2)) + Sprm(0x840F, U16(300));
    // The eight filler bytes put the length word at offset 8, the operand of 0x6646 below. Own is
    // 3 + 4 = 7 bytes long, so the length word holds 7.
    B.ExtraStreams = {{QStringLiteral("Data"), QByteArray(8, '\0') + U16(quint16(Own.size())) + Own}};
    const quint32 Page = B.AddMain(Fkp({{Fc, Fc + 4, U16(1) + Sprm(0x6646, U32(8))}}, true), true) / 512;
    B.SetTable(fclPlcfBtePapx, BinTable({Fc, Fc + 4}, {Page}));
    B.SetTable(fclStshf, StyleSheet({{0, 1, 4095, "Normal", {}, Sprm(0x4A43, U16(24))},
                                     {62, 1, 4095, "Heading", Sprm(0x2405, Byte(1)), {}}}));
    const auto Doc = LoadWord(B.Build(), false);
    ASSERT_EQ(Doc->ParaRuns.size(), 1u);
    // The style index comes from the FKP entry, as the Data stream holds modifiers alone. In the
    // list, 0x6646 is replaced by the modifiers it points to.
    EXPECT_EQ(Doc->ParaRuns[0].Style->Props.istd, 1);
    EXPECT_EQ(Codes(Doc->ParaRuns[0].Style->Effective), (std::vector<quint16>{0x2405, 0x2461, 0x840F}));
}
