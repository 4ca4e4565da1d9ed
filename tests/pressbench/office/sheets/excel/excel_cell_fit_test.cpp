// Numbers wider than their cell: the text kept, a shorter General form, or
// number signs, measured in the cell's face.

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/label_measure.h"
#include "pressbench/office/sheets/excel/excel_cell_fit.h"

#include <gtest/gtest.h>

namespace {

const TCellFont Face{QStringLiteral("DejaVu Sans"), 10, false, false};

double WidthOf(const QString& Text)
{
    return GdiTextWidth(Face.Family, false, false, Text, Face.Points);
}

}  // namespace

TEST(ExcelCellFit, NumbersThatDoNotFitShowAsTheSpreadsheetsShowThem)
{
    ASSERT_GT(WidthOf(QStringLiteral("0")), 0) << "DejaVu Sans must be installed";
    const double Narrow = WidthOf(QStringLiteral("12345678")) + 1;
    const struct
    {
        const char* Text;
        double Value;
        bool General;
        const char* Shown;
    } Cases[] = {
        {"12", 12, true, "12"},                            // fits
        {"12345.678", 12345.678, true, "12345.68"},        // fewer decimals
        {"123456789.25", 123456789.25, true, "1.23E+08"},  // scientific
        {"0.0000001", 0.00000012345, true, "1.235E-07"},   // not cut to nothing
        {"2023-03-15", 45000, false, nullptr},             // number signs
    };
    TCellFitter Fitter;
    for (const auto& C : Cases) {
        const QString Shown = Fitter.Fit(QString::fromLatin1(C.Text), C.Value, C.General, Face, Narrow);
        if (C.Shown) {
            EXPECT_EQ(Shown, QString::fromLatin1(C.Shown)) << C.Text;
        } else {
            EXPECT_EQ(Shown, QString(Shown.size(), u'#')) << C.Text;
            EXPECT_LE(WidthOf(Shown), Narrow) << C.Text;
            EXPECT_GT(WidthOf(Shown + u'#'), Narrow) << C.Text;
        }
    }
    // A cell too narrow even for one sign shows one; a face that is not
    // installed cannot be measured and keeps the text.
    EXPECT_EQ(Fitter.Fit(QStringLiteral("123"), 123, false, Face, 1), QStringLiteral("#"));
    const TCellFont Missing{QStringLiteral("No Such Face 42"), 10, false, false};
    EXPECT_EQ(Fitter.Fit(QStringLiteral("123456789"), 123456789, true, Missing, 5), QStringLiteral("123456789"));
}

TEST(ExcelCellFit, CellFontReadsTheCss)
{
    TCSSStyleSet Set;
    Set.SetValue(QStringLiteral("font-family"), QStringLiteral("'Liberation Sans', sans-serif"));
    Set.SetValue(QStringLiteral("font-size"), QStringLiteral("16px"));
    Set.SetValue(QStringLiteral("font-weight"), QStringLiteral("bold"));
    const TCellFont Font = CellFontOf(Set, Face);
    EXPECT_EQ(Font.Family, QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(Font.Points, 12);
    EXPECT_TRUE(Font.Bold);
    EXPECT_FALSE(Font.Italic);
    const TCellFont Kept = CellFontOf(TCSSStyleSet(), Face);
    EXPECT_EQ(Kept.Family, Face.Family);
    EXPECT_DOUBLE_EQ(Kept.Points, 10);
}
