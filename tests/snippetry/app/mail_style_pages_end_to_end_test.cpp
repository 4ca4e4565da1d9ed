// The mail product's appearance, header and footer pages in the running
// program: registered by the conversion subsystem and shown by the scheme.

#include "scheme_walk_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QByteArray MissiveStyleScheme = R"(<?xml version="1.0"?>
<converters wizard="Missive">
  <convert name="PDF" value="PDF" options="noconv"/>
  <convert name="TEXT" value="TXT" options="noconv"/>
</converters>
<filter>
  <item ext="msg;eml"/>
</filter>
<wizard caption="Missive" width="590" height="520">
  <page class="EMLSelectFile" caption="Destination" if="wizardShowFile=True"/>
  <page class="EMLSelectFolder" caption="Destination" if="wizardShowFolder=True"/>
  <page class="MailCSS" caption="Appearance" if="WizardShowCSS=True"/>
  <page class="MailHeader" caption="Header\Text" if="WizardShowComment=True"/>
  <page class="MailFooter" caption="Footer\Text" if="WizardShowComment=True"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd relative_paths="true">
  <include file="MailCmd"/>
</cmd>
)";

class MailStylePagesEndToEnd : public TSchemeWalkTest
{};

TEST_F(MailStylePagesEndToEnd, PDFShowsTheAppearanceHeaderAndFooterPages)
{
    ASSERT_NO_FATAL_FAILURE(WriteScheme(QStringLiteral("Missive"), MissiveStyleScheme));
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [&](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.filePath(QStringLiteral("out")));
             return true;
         }},
        {"Appearance",
         [](TCodeWizardForm& Form) {
             EXPECT_TRUE(
                 PageControl<QLabel>(Form, "lbCurrentStyle")->text().startsWith(QLatin1String("Current style: ")));
             EXPECT_FALSE(PageControl<QLabel>(Form, "imgPreview")->pixmap().isNull()) << "the style's preview";
             return true;
         }},
        {"Header\\Text", [](TCodeWizardForm&) { return true; }},
        {"Footer\\Text", [](TCodeWizardForm&) { return true; }},
    };
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Missive"), Actions);
    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|Destination|Appearance|Header\\Text|Footer\\Text|Language|Generate");
}

}  // namespace
