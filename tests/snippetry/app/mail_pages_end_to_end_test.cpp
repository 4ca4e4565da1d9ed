// The mail product run through the whole program with a scheme of its own
// (the mail pages without the style-sheet, header and footer pages of the
// conversion subsystem): the pages driven as a user would, and the code
// file they produce.

#include "scheme_walk_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QByteArray MissiveScheme = R"(<?xml version="1.0"?>
<converters wizard="Missive">
  <convert name="PDF" value="PDF" options="noconv"/>
  <convert name="HTML" value="HTML" options="noconv"/>
  <convert name="TEXT" value="TXT" options="noconv"/>
</converters>
<filter>
  <item ext="msg;eml"/>
</filter>
<wizard caption="Missive" width="590" height="520">
  <page class="EMLSelectFile" caption="Destination" if="wizardShowFile=True"/>
  <page class="EMLSelectFolder" caption="Destination" if="wizardShowFolder=True"/>
  <page class="SelectMBox" caption="Destination" if="wizardSelectMBox=True"/>
  <page class="SelectPST" caption="Destination" if="wizardSelectPST=True"/>
  <page class="FileNameTemplate" caption="File name" if="WizardShowTemplate=True"/>
  <page class="MailFilter" caption="Filter"/>
  <page class="MailFields" caption="Fields" if="wizardShowFields=True"/>
  <page class="MailAttachOptions" caption="Attachments\Options" if="WizardShowAttachments=True"/>
  <page class="MailAttachSave" caption="Attachments\Save" if="WizardShowAttachSave=True"/>
  <page class="MailAttachConvert" caption="Attachments\Convert" if="WizardShowAttachConvert=True"/>
  <page class="MailHTMLOptions" caption="HTML options" if="ConvertType=mctHTML"/>
  <page class="MailTextOptions" caption="Text options" if="ConvertType=mctTXT"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd relative_paths="true">
  <include file="MailCmd"/>
</cmd>
)";

class MailPagesEndToEnd : public TSchemeWalkTest
{};

TEST_F(MailPagesEndToEnd, PDFWithFilterAndSavedAttachments)
{
    ASSERT_NO_FATAL_FAILURE(WriteScheme(QStringLiteral("Missive"), MissiveScheme));
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [&](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.filePath(QStringLiteral("out")));
             return true;
         }},
        {"Filter",
         [](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edtSender")->setText(QStringLiteral("bob"));
             EXPECT_TRUE(PageControl<QCheckBox>(Form, "cbEnabled")->isChecked()) << "typing enables the filter";
             return true;
         }},
        {"Fields", [](TCodeWizardForm& Form) { return PageControl<QCheckBox>(Form, "cbCC")->click(), true; }},
        {"Attachments\\Options",
         [](TCodeWizardForm& Form) { return PageControl<QRadioButton>(Form, "rbSave")->click(), true; }},
        {"Attachments\\Save",
         [](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edAttachTemplate")->setText(QStringLiteral("[mail]_[attach]"));
             return true;
         }},
    };
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Missive"), Actions);

    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|Destination|Filter|Fields|Attachments\\Options|Attachments\\Save|Language|Generate")
        << "one source at most: no file-name template page; PDF: no HTML or text options";
    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    for (const char* Part : {"sender=bob", "-cc", "[mail]_[attach]"})
        EXPECT_TRUE(Text.contains(QLatin1String(Part))) << Part << " in\n" << Text.toStdString();
}

}  // namespace
