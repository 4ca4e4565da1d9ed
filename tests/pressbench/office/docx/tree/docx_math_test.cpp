/*
 * Runs small Office Math fragments through the full body conversion and looks for the expected
 * MathML in the resulting HTML. Each table row pairs one fragment with its markup.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

TEST(DocxMath, OmmlToMathML)
{
    // Text from a math run lands in <mi> even when it is a digit, so the subscript 2 is expected
    // as <mi>2</mi>.
    const struct
    {
        const char* Omml;
        const char* MathMl;
    } Cases[] = {
        {"<m:oMath><m:r><m:t>x</m:t></m:r></m:oMath>", "<math><mi>x</mi></math>"},
        {"<m:oMath><m:sSub><m:e><m:r><m:t>x</m:t></m:r></m:e><m:sub><m:r><m:t>2</m:t></m:r></m:sub></m:sSub></m:oMath>",
         "<math><msub><mrow><mi>x</mi></mrow><mrow><mi>2</mi></mrow></msub></math>"},
        {"<m:oMath><m:sSup><m:e><m:r><m:t>y</m:t></m:r></m:e><m:sup><m:r><m:t>3</m:t></m:r></m:sup></m:sSup></m:oMath>",
         "<math><msup><mrow><mi>y</mi></mrow><mi>3</mi></msup></math>"},
        {"<m:oMath><m:f><m:num><m:r><m:t>a</m:t></m:r></m:num><m:den><m:r><m:t>b</m:t></m:r></m:den></m:f></m:oMath>",
         "<math><mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></mfrac></math>"},
        {"<m:oMath><m:r><w:rPr><w:rFonts w:ascii=\"Cambria Math\"/></w:rPr><m:t>a&lt;b</m:t></m:r></m:oMath>",
         "<math><mi style=\"font-family:Cambria;\">a&lt;b</mi></math>"},
        {"<m:oMathPara><m:oMath><m:r><m:t>p</m:t></m:r></m:oMath><m:oMath><m:r><m:t>q</m:t></m:r></m:oMath></"
         "m:oMathPara>",
         "<math><mi>p</mi></math><math><mi>q</mi></math>"},
    };
    // This is a substring test, so the markup around the formula is free to change. The second
    // conversion runs just on failure, to print the HTML.
    for (const auto& Case : Cases)
        EXPECT_TRUE(DocxBodyHTML(QByteArray("<w:p>") + Case.Omml + "</w:p>").contains(QString::fromUtf8(Case.MathMl)))
            << Case.Omml << "\n"
            << DocxBodyHTML(QByteArray("<w:p>") + Case.Omml + "</w:p>").toStdString();
}
