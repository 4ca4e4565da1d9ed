// Run with the switch set in their own processes (see CMakeLists.txt);
// without it they have nothing to check.

#include "pressbench/office/docx/docx_measures.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

TEST(DocxSwitches, LineUnit)
{
    if (qgetenv("QM_NO_DOCXLINEUNIT") != "1")
        GTEST_SKIP() << "QM_NO_DOCXLINEUNIT is not set";
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("276")), QStringLiteral("13.8pt"));
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("12pt")), QStringLiteral("0pt"));
}

TEST(DocxSwitches, PercentString)
{
    if (qgetenv("QM_NO_DOCXPCTSTRING") != "1")
        GTEST_SKIP() << "QM_NO_DOCXPCTSTRING is not set";
    const auto Node = THtXMLNode::Create(QStringLiteral("<w:tblW w:w=\"50%\" w:type=\"pct\"/>"));
    EXPECT_EQ(DocxWidthToCss(Node.get()), QStringLiteral("0%"));
}
