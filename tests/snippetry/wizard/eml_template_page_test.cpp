/*
 * Checks a mail wizard page whose radio buttons each stand for a way to build a file name
 * template. Opening the page splits a stored template into its edits, and Save puts the chosen
 * button's template and style back into the mail options. The tests run this in both directions,
 * then check that focus in an edit moves the choice and that the macro help depends on the target
 * format.
 */
#include "snippetry/wizard/pages/eml_template_page.h"

#include "mail_pages_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class EmlTemplatePage : public TMailPagesTest
{};

TEST_F(EmlTemplatePage, AddedTextRoundTrip)
{
    Options.SetFileNameTemplateStyle(fntsAddPostfix);
    Options.SetFileNameTemplate(QStringLiteral("pre_[name]_post"));
    Options.SetcmdClearSubject(false);
    const auto Page = OpenMailPage<TEMLWizardTemplateFrame>(Options);
    EXPECT_TRUE(Page->rbAdd->isChecked());
    EXPECT_EQ(Page->edInsertBefore->text(), QStringLiteral("pre_"));
    EXPECT_EQ(Page->edInsertAfter->text(), QStringLiteral("_post"));
    EXPECT_FALSE(Page->cbClearSubject->isChecked());
    // The stored template is emptied first, so the next check passes only if Save joins the two
    // edits around [name] again.
    Options.SetFileNameTemplate(QString());
    Page->Save();
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("pre_[name]_post"));
    EXPECT_EQ(Options.FileNameTemplateStyle(), fntsAddPostfix);
}

TEST_F(EmlTemplatePage, EachChoiceStoresItsTemplate)
{
    const auto Page = OpenMailPage<TEMLWizardTemplateFrame>(Options);
    struct TCase
    {
        QRadioButton* Button;
        const char* Template;
        TFileNameTemplateStyle Style;
    };
    Page->edTemplate->setText(QStringLiteral("   "));
    // The blank template text is saved as [name] but keeps the fntsTemplate style. The Bates case
    // stands before it, so the stored value is [page]-[last page] at that point and a leftover
    // [name] cannot pass the check.
    for (const TCase& Case : {TCase{Page->rbKeepOriginal, "[name]", fntsKeepOriginal},
                              TCase{Page->rbReplaceBates, "[page]-[last page]", fntsBates},
                              TCase{Page->rbTemplate, "[name]", fntsTemplate}}) {
        Case.Button->click();
        Page->Save();
        EXPECT_EQ(Options.FileNameTemplate(), QLatin1String(Case.Template)) << Case.Template;
        EXPECT_EQ(Options.FileNameTemplateStyle(), Case.Style) << Case.Template;
    }
    Page->edTemplate->setText(QStringLiteral("[nn] [subject]"));
    Page->cbClearSubject->setChecked(false);
    Page->Save();
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("[nn] [subject]"));
    EXPECT_FALSE(Options.cmdClearSubject());
}

TEST_F(EmlTemplatePage, EnteringAnEditChoosesItsButton)
{
    const auto Page = OpenMailPage<TEMLWizardTemplateFrame>(Options);
    ASSERT_TRUE(Page->rbKeepOriginal->isChecked());
    // The event is sent directly, so the page needs no real focus, and one object on the stack
    // serves both calls because sendEvent does not take ownership.
    QFocusEvent Focus(QEvent::FocusIn);
    QApplication::sendEvent(Page->edInsertAfter, &Focus);
    EXPECT_TRUE(Page->rbAdd->isChecked());
    EXPECT_TRUE(Page->edTemplate->isEnabled()) << "controls stay enabled, only their colour changes";
    EXPECT_NE(Page->edTemplate->palette().color(QPalette::Text), Page->edInsertAfter->palette().color(QPalette::Text));
    QApplication::sendEvent(Page->edTemplate, &Focus);
    EXPECT_TRUE(Page->rbTemplate->isChecked());
}

TEST_F(EmlTemplatePage, PageMacrosOnlyForPagedTargets)
{
    Options.SetConvertType(mctHTML);
    EXPECT_FALSE(OpenMailPage<TEMLWizardTemplateFrame>(Options)->lblHelp->text().contains(QStringLiteral("[page]")));
    // A new page is opened after the change of target to get its help text.
    Options.SetConvertType(mctTIFF);
    const QString Help = OpenMailPage<TEMLWizardTemplateFrame>(Options)->lblHelp->text();
    EXPECT_TRUE(Help.startsWith(QStringLiteral("Available macro:")));
    EXPECT_TRUE(Help.contains(QStringLiteral("   [page] - first document page number")));
    EXPECT_TRUE(Help.contains(QStringLiteral("   [last page] - last document page number")));
    EXPECT_FALSE(Help.contains(QStringLiteral("[name]"))) << "no command-key table names it";
}

}  // namespace
