/*
 * Checks that a document collects its named inputs as name=value strings and writes such strings
 * back into them.
 */
#include "form_test_document.h"
#include "pressbench/elements/forms/input_element.h"
#include "pressbench/layout/document_queries.h"

#include <gtest/gtest.h>

TEST(DocumentQueries, FormValuesOfTheFormElements)
{
    // The second input has an empty name and must add no entry.
    auto Doc = FormDocument(QStringLiteral("<input id=a name=a value=1><input name=\"\" value=skip>"
                                           "<input id=c name=C value=x>"));
    Doc->FormValues.Refresh();
    EXPECT_TRUE(Doc->FormValues.contains(QStringLiteral("a=1"))) << Doc->FormValues.join(u'|').toStdString();
    EXPECT_TRUE(Doc->FormValues.contains(QStringLiteral("C=x"))) << Doc->FormValues.join(u'|').toStdString();
    EXPECT_FALSE(Doc->FormValues.join(u'|').contains(u"skip"));

    // The lower-case c must reach the input named C, so names match regardless of case.
    Doc->SetFormValues({QStringLiteral("a=5"), QStringLiteral("c=y")});
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("a")).GetValue(), u"5");
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("c")).GetValue(), u"y");
    EXPECT_TRUE(FormValid(*Doc));
}
