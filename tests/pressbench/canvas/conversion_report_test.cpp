/*
 * Tests the report that collects what a conversion cut off or dropped, and its one-line text. The
 * report is shared state: cuts accumulate until ResetConversionReport, so the tests that fill it
 * reset it before use and again at the end.
 */
#include "pressbench/canvas/conversion_report.h"

#include <gtest/gtest.h>

TEST(ConversionReport, CountsHaveThousandsSeparators)
{
    const struct
    {
        qint64 Value;
        const char* Text;
    } Cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {10000, "10,000"}, {4194304, "4,194,304"}, {-12345, "-12,345"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(CutCount(Case.Value), QString::fromLatin1(Case.Text)) << Case.Value;
}

TEST(ConversionReport, EachCutOnceInOrderOfArrival)
{
    ResetConversionReport();
    ReportConversionCut(QStringLiteral("truncated at 10,000 pages: page limit"));
    ReportConversionCut(QStringLiteral("truncated at row 1,001 of sheet \"A\": preview cap of 1,000 rows"));
    // Repeats the first cut word for word, so it must not be listed twice.
    ReportConversionCut(QStringLiteral("truncated at 10,000 pages: page limit"));
    // Dropped references are kept apart from the cuts: the list still has 2 entries, and the
    // number appears at the end of the text.
    ReportDroppedReference(2);
    const TConversionReport Report = ConversionReport();
    EXPECT_EQ(Report.Cuts.size(), 2);
    EXPECT_EQ(
        ConversionReportText(Report),
        QStringLiteral("truncated at 10,000 pages: page limit; truncated at row 1,001 of sheet \"A\": preview cap "
                       "of 1,000 rows; 2 references outside the document dropped"));
    ResetConversionReport();
    EXPECT_TRUE(ConversionReportText(ConversionReport()).isEmpty());
}

TEST(ConversionReport, CutsPastTheListedOnesAreCounted)
{
    const struct
    {
        int Cuts;
        const char* Tail;
    } Cases[] = {{10, "cut 10"}, {11, "cut 10; 1 more cut"}, {5000, "cut 10; 4,990 more cuts"}};
    for (const auto& Case : Cases) {
        ResetConversionReport();
        for (int i = 1; i <= Case.Cuts; ++i)
            ReportConversionCut(QStringLiteral("cut %1").arg(i));
        const TConversionReport Report = ConversionReport();
        EXPECT_EQ(Report.Cuts.size(), TConversionReport::MaxListedCuts) << Case.Cuts;
        EXPECT_TRUE(ConversionReportText(Report).endsWith(QString::fromLatin1(Case.Tail)))
            << ConversionReportText(Report).toStdString();
    }
    ResetConversionReport();
}
