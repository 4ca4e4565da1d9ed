/*
 * Checks how the style sheet of a mail page is found, filled in and named. A source is resolved by
 * its prefix to a resource, to literal text or to a file, with the default sheet as fallback, and
 * then the page size placeholders are replaced. The loader joins both steps and keeps its result
 * for the options object. The fixture redirects the per-user folder, so that a default.css on the
 * machine cannot change a result and a test can write its own.
 */
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/tasks/css_loader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    // QFile creates no folders, and the per-user folder starts out empty.
    QDir().mkpath(QFileInfo(Name).path());
    QFile File(Name);
    // ASSERT_TRUE leaves only this function, which must return void for it to compile; the calling
    // test goes on.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
}

QString PaperWidthText(const TMailProperties& Props)
{
    // The text is the paper width rounded to whole pixels, less one: 793.7 pixels would give
    // "793".
    return QString::number(std::lround(Props.HTMLProperties()->Paper()->Width(TPaperProperties::puPixels)) - 1);
}

// Points the per-user folder at a fresh temporary folder for one test.
class MailStyleSheets : public testing::Test
{
protected:
    void SetUp() override
    {
        // The environment and ProgramName belong to the whole process, so both old values are kept
        // for TearDown().
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", FConfig.path().toLocal8Bit());
        FOldName = ProgramName;
        // The name is a folder in the per-user path, so it must agree with DefaultSheetPath().
        ProgramName = QStringLiteral("axSnippetry");
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        ProgramName = FOldName;
    }
    QString DefaultSheetPath() const { return FConfig.filePath("Brevanta/axSnippetry/default.css"); }

    QTemporaryDir FConfig;
    QByteArray FOldConfig;
    QString FOldName;
};

TEST_F(MailStyleSheets, BuiltInSheetsByFirstLine)
{
    const std::pair<const char*, const char*> Sheets[] = {
        {"MAILCSS1", "Modern"}, {"MAILCSS2", "Classic"}, {"MAILCSS3", "Elegant"}, {"MAILCSS4", "Simple"}};
    TMailProperties Props;
    for (const auto& [Name, Style] : Sheets) {
        const QString Sheet = ReadCSSSource(QStringLiteral("res:") + Name, Props);
        EXPECT_TRUE(Sheet.startsWith(QStringLiteral("/* %1 */\r\nbody {\r\n").arg(Style))) << Name;
        EXPECT_EQ(GetCSSStyleName(Sheet), Style);
        EXPECT_TRUE(Sheet.contains("#cc_row {\r\n\r\n}\r\n")) << Name;
    }
    // The prefix is matched without regard to case.
    const QString BW = ReadCSSSource(QStringLiteral("RES:MAILCSSBW"), Props);
    EXPECT_TRUE(BW.startsWith("body {\r\n"));
    EXPECT_TRUE(BW.contains("  max-width: 794;\r\n  padding: 8px 8px 8px 8px;"));
    EXPECT_FALSE(BW.contains('['));
    // The sheet opens with a rule and not with a comment, so there is no name to take.
    EXPECT_EQ(GetCSSStyleName(BW), "Default");
}

TEST_F(MailStyleSheets, ModernSheetLayout)
{
    TMailProperties Props;
    const QString Sheet = ReadCSSSource(QStringLiteral("res:MAILCSS1"), Props);
    EXPECT_TRUE(Sheet.contains("a {\r\n        color: #f79122;\r\n}\r\n"));
    EXPECT_TRUE(Sheet.contains("#from_row {\r\n}\r\nheader_row_odd {\r\n"));
    // Reading a source leaves its placeholders in place; filling them is a separate step.
    EXPECT_TRUE(Sheet.contains("@media (min-width: calc([pagewidth]px + 1px))"));
    EXPECT_TRUE(Sheet.contains("  -space: nowrap;\r\n  width: 100%;"));
    const QString Classic = ReadCSSSource(QStringLiteral("res:MAILCSS2"), Props);
    EXPECT_TRUE(Classic.contains("#from_row {}\r\n"));
    EXPECT_FALSE(Classic.contains("\r\na {"));
}

TEST_F(MailStyleSheets, SourcesAndPlaceholders)
{
    TMailProperties Props;
    const QString Width = PaperWidthText(Props);
    // Everything after the prefix is the sheet, up to and including the last brace.
    EXPECT_EQ(FillCSSPlaceholders(ReadCSSSource("INTERNAL:p { width: [pagewidth]px; }", Props), Props),
              "p { width: " + Width + "px; }");
    // Bracketed text other than the two placeholders is kept.
    EXPECT_EQ(FillCSSPlaceholders("a[href^='http:'] td[title] { }", Props), "a[href^='http:'] td[title] { }");
    EXPECT_EQ(FillCSSPlaceholders("[PageHeight]", Props),
              QString::number(std::lround(Props.HTMLProperties()->Paper()->Height(TPaperProperties::puPixels)) - 1));

    QTemporaryDir Dir;
    const QString File = Dir.filePath("sheet.css");
    // The lone byte E9 is é in Latin-1 but not valid UTF-8, so the expected text shows that a
    // sheet file is not simply taken as UTF-8.
    WriteFile(File, "p { content: \"\xe9\"; }");
    EXPECT_EQ(ReadCSSSource(File, Props), QString::fromUtf8("p { content: \"é\"; }"));
    // A missing file and an unknown resource are no errors; both give the default sheet.
    EXPECT_EQ(ReadCSSSource(Dir.filePath("missing.css"), Props), Props.GetDefaultCSS());
    EXPECT_EQ(ReadCSSSource("res:NOSUCHSHEET", Props), Props.GetDefaultCSS());
}

TEST_F(MailStyleSheets, LoaderOrderAndCache)
{
    // The three options objects stay alive to the end of the test, so none can take over the
    // address of an earlier one, and the loader meets a new object each time.
    auto Props = std::make_unique<TMailProperties>();
    Props->SetConvertType(mctHTML);
    const QString Default = CSSLoader().Load(*Props);
    EXPECT_EQ(Default, FillCSSPlaceholders(Props->GetDefaultCSS(), *Props));
    EXPECT_TRUE(Default.contains("max-width: " + PaperWidthText(*Props) + ";"));

    // The per-user default.css wins over the built-in sheet for new options.
    WriteFile(DefaultSheetPath(), "/* Mine */ body {}");
    auto Second = std::make_unique<TMailProperties>();
    EXPECT_EQ(CSSLoader().Load(*Second), "/* Mine */ body {}");

    // Same options object: read once, a changed source is not seen.
    Second->SetUseExternalCSS(true);
    Second->SetExternalCSSFile("internal:external");
    EXPECT_EQ(CSSLoader().Load(*Second), "/* Mine */ body {}");
    auto Third = std::make_unique<TMailProperties>();
    Third->SetUseExternalCSS(true);
    Third->SetExternalCSSFile("internal:external");
    EXPECT_EQ(CSSLoader().Load(*Third), "external");
}

TEST_F(MailStyleSheets, BilevelTiffUsesBlackAndWhiteSheet)
{
    TMailProperties Props;
    Props.SetConvertType(mctTIFF);
    // Group 4 fax compression stores one bit per pixel, so the options count as black and white
    // and the loader picks the sheet for that by itself.
    Props.TIFF()->SetCompression(ioTIFF_G4FAX);
    ASSERT_TRUE(Props.TIFF()->IsBW());
    // The unfilled sheet can be compared with the loaded one because it has no placeholders.
    EXPECT_EQ(CSSLoader().Load(Props), ReadCSSSource("res:MAILCSSBW", Props));
}

TEST_F(MailStyleSheets, StyleNameFromFirstComment)
{
    // Blanks around the name are dropped. An empty comment, one without an end and an empty sheet
    // all give "Default".
    const std::pair<const char*, const char*> Cases[] = {
        {"/*  Fancy  */ body {}", "Fancy"}, {"/* */", "Default"}, {"/* no end", "Default"}, {"", "Default"}};
    for (const auto& [Text, Name] : Cases)
        EXPECT_EQ(GetCSSStyleName(Text), Name) << Text;
}

}  // namespace
