/*
 * Registers the HTML and EML mail tasks twice and checks that the converter manager finds them
 * under 0 and 9 and that their creators make objects of the right classes.
 */
#include "snippetry/options/converter_manager.h"
#include "snippetry/tasks/mail_eml_task.h"
#include "snippetry/tasks/mail_html_task.h"

#include <gtest/gtest.h>

namespace {

TEST(MailTaskRegistry, BothConvertTypesAreRegistered)
{
    RegisterMailHTMLTask();
    RegisterMailEMLTask();
    // A second start of the program in the same process registers nothing twice.
    RegisterMailHTMLTask();
    RegisterMailEMLTask();
    ASSERT_NE(ConverterManager().GetTask(0), nullptr);
    ASSERT_NE(ConverterManager().GetTask(9), nullptr);
    EXPECT_EQ(ConverterManager().GetTask(0)->ClassName, "TMailHTMLTask");
    EXPECT_EQ(ConverterManager().GetTask(9)->ClassName, "TMailEMLTask");
    ASSERT_TRUE(EMLTaskClass);
    TMailProperties Props;
    // The returned pointer owns the task until the end of the full expression, long enough for the
    // cast.
    EXPECT_NE(dynamic_cast<TMailEMLTask*>(EMLTaskClass(&Props).get()), nullptr);
    EXPECT_NE(dynamic_cast<TMailHTMLTask*>(ConverterManager().GetTask(0)->Create(&Props).get()), nullptr);
}

}  // namespace
