/*
 * Checks how the cell formats of a built workbook turn into CSS. A test adds format, font or
 * palette records to the globals that SheetBook starts; XfCss then closes the book, loads it and
 * returns what XfToCss writes for one format index. SheetBook already defines formats 0 to 20, so
 * the first one a test adds is 21. The stylesheet and font checks load their books themselves.
 */
#include "excel_test_support.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/sheets/excel/excel_formats_css.h"

#include <gtest/gtest.h>

using namespace biff;

namespace {

// The builder comes by value, so the Eof and the empty worksheet added here stay out of the
// caller's copy.
QString XfCss(TBuilder B, int Xf)
{
    B.Eof().Bof(0x10).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    TCSSStyleSet Set;
    XfToCss(*Doc, Xf, Set);
    return Set.AsString();
}

}  // namespace

TEST(ExcelFormatsCss, Borders)
{
    // Four thin borders in colour 8 (left/right colours 7 bits each, top/bottom likewise).
    const int Thin = 0x1111;
    // Works out to 0x04080408: colour 8 in bits 0, 7, 16 and 23, one for each side.
    const quint32 Colour8 = 8 | (8 << 7) | (quint32(8 | (8 << 7)) << 16);
    TBuilder Plain = SheetBook();
    Plain.Xf(0, 0, 0x20, Thin, Colour8);
    EXPECT_TRUE(XfCss(Plain, 21).contains(QStringLiteral("border:solid 1px #000000;")));

    TBuilder Palette = SheetBook();
    // A palette of one entry replaces colour 8, the first that a palette record can set.
    Palette.Add(0x0092, U16(1) + QByteArray("\x12\x34\x56\x00", 4));
    Palette.Xf(0, 0, 0x20, Thin, Colour8);
    EXPECT_TRUE(XfCss(Palette, 21).contains(QStringLiteral("border:solid 1px #123456;")));

    // A thin left border in the automatic colour 64: no colour at all.
    TBuilder Auto = SheetBook();
    Auto.Xf(0, 0, 0x20, 0x0001, 64);
    const QString Css = XfCss(Auto, 21);
    EXPECT_TRUE(Css.contains(QStringLiteral("border-left-style:solid;")));
    EXPECT_TRUE(Css.contains(QStringLiteral("border-left-width:1px;")));
    EXPECT_FALSE(Css.contains(QStringLiteral("border-left-color")));
}

TEST(ExcelFormatsCss, AlignmentFillAndRules)
{
    TBuilder B = SheetBook();
    // The alignment byte is 0x2C: horizontal code 4 in the low three bits, the wrap bit 8, and
    // vertical code 2 from bit 4 up. The last two arguments give fill pattern 1 in colour 10.
    B.Xf(0, 0, 0x24 | 0x08, 0, 0, 1, 10);
    const QString Css = XfCss(B, 21);
    EXPECT_TRUE(Css.contains(QStringLiteral("text-align:center;;")));
    EXPECT_TRUE(Css.contains(QStringLiteral("white-space:pre-wrap;")));
    EXPECT_TRUE(Css.contains(QStringLiteral("vertical-align:bottom;")));
    EXPECT_TRUE(Css.contains(QStringLiteral("background-color:#ff0000;")));
    // Each horizontal alignment that says something is written, left too:
    // without it a number stands at the right.
    const struct
    {
        int Code;
        const char* Align;
    } Aligns[] = {{0, nullptr}, {1, "text-align:left;"}, {3, "text-align:right;"}, {5, "text-align:justify;"}};
    for (const auto& A : Aligns) {
        TBuilder Each = SheetBook();
        Each.Xf(0, 0, A.Code, 0, 0);
        const QString Written = XfCss(Each, 21);
        EXPECT_EQ(Written.contains(u"text-align"), A.Align != nullptr) << qPrintable(Written);
        if (A.Align) {
            EXPECT_TRUE(Written.contains(QLatin1String(A.Align))) << qPrintable(Written);
        }
    }

    TBuilder Book = SheetBook();
    Book.Eof().Bof(0x10).Eof();
    auto Doc = LoadWorkbook(Book.Workbook());
    QString Sheet;
    Doc->GetStyles(Sheet);
    EXPECT_TRUE(Sheet.startsWith(QStringLiteral(".sheet {font-size: 11px;")));
    EXPECT_EQ(Sheet.count(QStringLiteral(".sheettable .x")), 21 + 6);  // six fixed rules
    EXPECT_TRUE(Sheet.contains(QStringLiteral(".sheettable .x0{")));
    EXPECT_TRUE(Sheet.contains(QStringLiteral(".sheettable .x20{")));
    EXPECT_FALSE(Sheet.contains(QStringLiteral(".sheettable .x21{")));
}

TEST(ExcelFormatsCss, Fonts)
{
    struct TCase
    {
        QString Name;
        int Height, Weight, Underline, Flags;
        std::vector<QString> Expected;
    };
    // Heights are in twentieths of a point: 220 is 11 points, or 14.67 pixels at 96 to the inch,
    // written as 15px. Flags 0x0A join italic (0x02) and strikeout (0x08). In the escaped name the
    // space after 27 ends the escape; without it the F of Font would count as a further hex digit.
    const TCase Cases[] = {
        {QStringLiteral("Arial"),
         220,
         700,
         1,
         0,
         {QStringLiteral("font-size:15px;"), QStringLiteral("font-weight:bold;"),
          QStringLiteral("text-decoration:underline;"), QStringLiteral("font-family:'Arial';")}},
        {QStringLiteral("Odd'Font}"),
         200,
         400,
         0,
         0x0A,
         {QStringLiteral("font-style:italic;"), QStringLiteral("text-decoration:line-through;"),
          QStringLiteral("font-family:'Odd\\27 Font\\7d ';")}},
    };
    for (const TCase& C : Cases) {
        TBuilder B = SheetBook();
        // The file format skips font index 4, so the fifth font, after SheetBook's four, is number
        // 5.
        B.Font(C.Height, C.Weight, C.Underline, C.Name, C.Flags).Xf(5, 0).Eof().Bof(0x10).Eof();
        auto Doc = LoadWorkbook(B.Workbook());
        TCSSStyleSet Set;
        XfToCss(*Doc, 21, Set);
        const QString Css = Set.AsString();
        for (const QString& E : C.Expected)
            EXPECT_TRUE(Css.contains(E)) << Css.toStdString() << " lacks " << E.toStdString();
        // The family text never closes its quote early.
        const qsizetype At = Css.indexOf(QStringLiteral("font-family:'"));
        ASSERT_GE(At, 0);
        EXPECT_EQ(Css.mid(At).count(u'\''), 2);
    }
}
