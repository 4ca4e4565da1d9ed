/*
 * Compares the built-in PDF encodings with known values in two ways: against short tables held
 * here, and against lists printed by a Python script that lies beside this source. Find gives the
 * row of a code, Decode its Unicode value, and Records is walked where a code or a name may have
 * several rows. The accessors hand out references, so the tests neither build nor copy a map. The
 * interpreter has to be at /usr/bin/python3.
 */
#include "common/source_folder.h"
#include "pressbench/fonts/pdf_encodings.h"

#include "pressbench/canvas/cmap.h"

#include "font_test_support.h"
#include "shaping_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace {

class PdfEncodings : public ::testing::Test
{
protected:
    // Starts the font unit before the first encoding is asked for.
    static void SetUpTestSuite() { shapingtest::StartFontUnit(); }
};

struct TCodeCase
{
    // A reference, so a case binds to the map the accessor hands out.
    THtCMap& Map;
    quint32 Code;
    const char* Name;
    quint32 Value;
};

TEST_F(PdfEncodings, EdgeCodes)
{
    // Codes that are easy to get wrong: 0x81 gives a bullet just as 0x95 does, tilde is U+007E and
    // not U+02DC, PDFDoc's mu is the Greek U+03BC and not the micro sign U+00B5, and the Euro sits
    // at 0x80 in WinAnsi but at 0xA0 in PDFDoc.
    const TCodeCase Cases[] = {
        {TPDFEncoding::WinAnsiEncoding(), 0x95, "bullet", 0x2022},
        {TPDFEncoding::WinAnsiEncoding(), 0x81, "bullet", 0x2022},
        {TPDFEncoding::WinAnsiEncoding(), 0x80, "Euro", 0x20AC},
        {TPDFEncoding::MacRomanEncoding(), 0xDB, "currency", 0xA4},
        {TPDFEncoding::StandardEncoding(), 0x27, "quoteright", 0x2019},
        {TPDFEncoding::StandardEncoding(), 0xC4, "tilde", 0x7E},
        {TPDFEncoding::PDFDocEncoding(), 0x80, "bullet", 0x2022},
        {TPDFEncoding::PDFDocEncoding(), 0xA0, "Euro", 0x20AC},
        {TPDFEncoding::PDFDocEncoding(), 0xB5, "mu", 0x3BC},
        {TPDFEncoding::SymbolEncoding(), 0x41, "Alpha", 0x391},
        {TPDFEncoding::SymbolEncoding(), 0xE2, "registersans", 0xF8E8},
    };
    for (const TCodeCase& C : Cases) {
        const PCMAPRec Rec = C.Map.Find(C.Code);
        // Fatal, because the row is dereferenced next.
        ASSERT_NE(Rec, nullptr) << std::hex << C.Code;
        EXPECT_EQ(Rec->Name, QString::fromLatin1(C.Name)) << std::hex << C.Code;
        EXPECT_EQ(C.Map.Decode(C.Code), C.Value) << std::hex << C.Code;
    }
    // The soft hyphen's code has no row and is not filled with a bullet as other gaps are.
    EXPECT_EQ(TPDFEncoding::WinAnsiEncoding().Find(0xAD), nullptr);
    // Gathers the codes by name. Of the eight, 149 (0x95) is the usual bullet and the other seven
    // repeat it.
    std::set<quint32> Bullets;
    for (const THtCMapRec& Rec : TPDFEncoding::WinAnsiEncoding().Records())
        if (Rec.Name == QStringLiteral("bullet"))
            Bullets.insert(Rec.CStart);
    EXPECT_EQ(Bullets, (std::set<quint32>{127, 129, 141, 143, 144, 149, 157, 160}));
}

TEST_F(PdfEncodings, RowCounts)
{
    EXPECT_EQ(TPDFEncoding::StandardEncoding().Count(), 149);
    EXPECT_EQ(TPDFEncoding::MacRomanEncoding().Count(), 207);
    // The 223 rows match the 224 codes from 32 to 255 less 0xAD. The 7 are the repeated bullets.
    EXPECT_EQ(TPDFEncoding::WinAnsiEncoding().Count(), 216 + 7);
    EXPECT_EQ(TPDFEncoding::PDFDocEncoding().Count(), 229);
    // Rows are counted, not codes. Four Symbol codes have two rows, so 193 rows cover at most 189
    // codes.
    EXPECT_EQ(TPDFEncoding::SymbolEncoding().Count(), 193);
}

TEST_F(PdfEncodings, SymbolDoubleRows)
{
    // The two values stand in ascending order, because the values found are sorted before they are
    // compared.
    const std::tuple<quint32, const char*, quint32, quint32> Cases[] = {
        {68, "Delta", 0x394, 0x2206},
        {87, "Omega", 0x3A9, 0x2126},
        {109, "mu", 0xB5, 0x3BC},
        {164, "fraction", 0x2044, 0x2215},
    };
    for (const auto& [Code, Name, First, Second] : Cases) {
        std::vector<quint32> Values;
        // Decode gives one value for a code, so the rows are walked instead. Code 109 collects
        // 0xB5 and 0x3BC, and a third row would fail the test as a missing one would.
        for (const THtCMapRec& Rec : TPDFEncoding::SymbolEncoding().Records())
            if (Rec.CStart == Code) {
                EXPECT_EQ(Rec.Name, QString::fromLatin1(Name));
                Values.push_back(Rec.CBase);
            }
        std::sort(Values.begin(), Values.end());
        EXPECT_EQ(Values, (std::vector<quint32>{First, Second})) << Name;
    }
}

TEST_F(PdfEncodings, CodesAgreeWithPythonCodecsAndFontTools)
{
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/pdf_encodings_reference.py");
    const fonttest::TToolResult R = fonttest::RunTool(QStringLiteral("/usr/bin/python3"), {Script});
    ASSERT_TRUE(R.Started && R.ExitCode == 0) << R.Output.toStdString();
    // Codes the PDF tables define differently from the codecs: WinAnsi's
    // second space and soft hyphen, MacRoman's symbols outside the Latin set
    // and its currency sign where the codec has the euro.
    const std::set<quint32> WinAnsiAside = {0xA0, 0xAD};
    const std::set<quint32> MacRomanAside = {0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA,
                                             0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0, 0xCA, 0xDB};
    int Checked = 0;
    for (const QString& Line : R.Output.split(u'\n', Qt::SkipEmptyParts)) {
        // The fields are the table, the code in decimal, and then a glyph name for "standard" or a
        // decimal Unicode value for the codecs.
        const QStringList P = Line.split(u' ');
        ASSERT_EQ(P.size(), 3) << Line.toStdString();
        const quint32 Code = P[1].toUInt();
        if (P[0] == QStringLiteral("standard")) {
            const PCMAPRec Rec = TPDFEncoding::StandardEncoding().Find(Code);
            ASSERT_NE(Rec, nullptr) << Code;
            EXPECT_EQ(Rec->Name, P[2]) << Code;
        } else if (Code != 0x7F) {
            // 0x7F is not compared, as WinAnsi has a bullet there where the codec has a control
            // character. A prefix other than cp1252 is taken as Mac Roman.
            const bool Win = P[0] == QStringLiteral("cp1252");
            if ((Win ? WinAnsiAside : MacRomanAside).count(Code))
                continue;
            THtCMap& Map = Win ? TPDFEncoding::WinAnsiEncoding() : TPDFEncoding::MacRomanEncoding();
            // The Latin table gives mu and tilde their own values.
            const quint32 Value = P[2].toUInt();
            const quint32 Expected = Value == 0xB5 ? 0x3BC : (Value == 0x2DC ? 0x7E : Value);
            EXPECT_EQ(Map.Decode(Code), Expected) << P[0].toStdString() << " " << Code;
        }
        // Codes set aside skip this count, while a 0x7F line is included.
        ++Checked;
    }
    // The count must pass 549, so a script that prints little or nothing cannot succeed.
    EXPECT_GT(Checked, 149 + 200 + 200);
}

}  // namespace
