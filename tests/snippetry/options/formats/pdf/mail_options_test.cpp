/*
 * Checks the options of mail conversion: defaults, the settings that follow from the convert type,
 * the text forms used on the command line, and the answers that decide which wizard pages appear.
 * TMailProperties owns nested option groups, and setters on it push values into them, above all
 * into the HTML options that share its logs and convert type. Several tests go through Qt's
 * property system by name, so the property names are part of what is checked. The number of the
 * last processed message lives outside the object, in a desktop store that the fixture replaces
 * through a global hook.
 */
#include "fake_mail_message.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/formats/pdf/eml_properties.h"
#include "snippetry/options/formats/pdf/mail_combine_list.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file-level variable because the hook is a plain function pointer: the lambda that returns it
// can't capture the fixture. While it is null the code under test sees no desktop store.
IXMLIni* TestDesktop = nullptr;

class MailOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks are shared by the whole process, so the former one is saved here and put back
        // in TearDown for tests that run later.
        SavedHook = ConverterKeyHooks().DesktopSettings;
        ConverterKeyHooks().DesktopSettings = [] { return TestDesktop; };
    }
    void TearDown() override
    {
        ConverterKeyHooks().DesktopSettings = SavedHook;
        // A test may point this at a local store, which is already destroyed when TearDown runs,
        // so the pointer must not be left behind.
        TestDesktop = nullptr;
    }
    // Adds made-up paths; the number of sources matters to the tests, not the files.
    static void AddSources(TMailProperties& Props, int Count)
    {
        for (int I = 0; I < Count; ++I)
            Props.List().Add(QStringLiteral("/mail/m%1.eml").arg(I));
    }

    IXMLIni* (*SavedHook)() = nullptr;
    QTemporaryDir Dir;
};

TEST_F(MailOptions, DefaultsAfterCreate)
{
    TMailProperties Props;
    EXPECT_EQ(Props.ConvertType(), mctPDF);
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[nn]. [date] - [subject:150]"));
    EXPECT_EQ(Props.AttachNameTemplate(), QStringLiteral("[mail]\\[attach]"));
    EXPECT_EQ(Props.Attach(), TAttachOptions({aotInfo, aotFitImages}));
    EXPECT_EQ(Props.AttachConvertType(), mctPDF);
    EXPECT_EQ(Props.AttachDefaultExt(), QStringLiteral("pdf"));
    EXPECT_EQ(Props.Fields(), TMailFields({mitSender, mitRecipient, mitDate, mitSubject, mitBody}));
    EXPECT_EQ(Props.FileNameOptions(), TFileNameOptions(fnoClearSubject));
    EXPECT_EQ(Props.CSSStyleName(), QStringLiteral("MAILCSS1"));
    EXPECT_TRUE(Props.UseFileNameTemplate());
    EXPECT_EQ(Props.Counter(), 1);
    EXPECT_EQ(Props.PropertyOptions(), TPropertyOptions(potFileDestination));
    EXPECT_EQ(Props.Title()->Header()->Text(), QStringLiteral("Page [page]"));
    EXPECT_EQ(Props.Title()->Footer()->Text(), QStringLiteral("[date]"));
    // Margins are asked for in a unit, so the expected 0.3 holds for puInches.
    EXPECT_EQ(Props.Paper()->GetMargin(pmLeft, puInches), 0.3);
    EXPECT_EQ(Props.HTMLProperties()->ConvertType(), THTMLConvertProperties::htPDF);
    // The nested HTML options start out with the same target as the mail options, PDF, and with
    // combining off.
    EXPECT_FALSE(Props.HTMLProperties()->CombineFiles());
    EXPECT_FALSE(Props.Filter()->Enabled());
    EXPECT_EQ(Props.ProblemAttach()->Options(), TAttachOptions(aotSave));
    EXPECT_EQ(Props.UnsupportedAttach()->FileNameTemplate(), QStringLiteral("[mail]\\[attach]"));
    // The nested groups must also be reachable by name, so a renamed or unregistered group fails
    // here, with its name in the message.
    for (const char* Group : {"HTMLProperties", "PDF", "Paper", "TIFF", "Title", "Picture", "Text", "Doc", "TOC",
                              "Filter", "Layout", "ProblemAttach", "UnsupportedAttach"})
        EXPECT_NE(Props.FindProperty(QLatin1String(Group)), nullptr) << Group;
    EXPECT_EQ(Props.LastProcessedNumber(), 1) << "no desktop store";

    // The constructor argument changes the defaults: options made for printing start with the
    // summary set of fields.
    TMailProperties Print(pcmCreatePrint);
    EXPECT_EQ(Print.Fields(), TMailFields::fromInt(MailSummaryFields));

    TEMLProperties Eml;
    // The derived class replaces the numbered date-and-subject template with the source's own
    // name, and adds potFiles to the property options.
    EXPECT_EQ(Eml.FileNameTemplate(), QStringLiteral("[name]"));
    EXPECT_EQ(Eml.FileNameTemplateStyle(), fntsKeepOriginal);
    EXPECT_EQ(Eml.PropertyOptions(), TPropertyOptions({potFiles, potFileDestination}));
}

TEST_F(MailOptions, HeaderAndFooterMacrosOfMail)
{
    const TMailProperties Props;
    // Mail adds its two macros after the common list, separated by line breaks. The second check
    // guards against the additions leaking into the HTML options used on their own.
    EXPECT_EQ(Props.Title()->MacroList(),
              TCommentHelper().MacroList() + QStringLiteral("\r\n[attachment]\r\n[received]"));
    EXPECT_EQ(THTMLConvertProperties().Title()->MacroList(), TCommentHelper().MacroList())
        << "the plain list elsewhere";
}

TEST_F(MailOptions, LogsAreLentToTheHTMLOptions)
{
    TMailProperties Props;
    THTMLConvertProperties& HTML = *Props.HTMLProperties();
    EXPECT_EQ(HTML.Log(), nullptr);
    // Creating the log also hands the same pointer to the HTML options. The mail options remain
    // the owner; the HTML options just borrow it.
    Props.EnsureLog();
    ASSERT_NE(Props.Log(), nullptr);
    EXPECT_EQ(HTML.Log(), Props.Log());

    Props.SetLogFileName(Dir.filePath(QStringLiteral("mail.log")));
    EXPECT_EQ(HTML.Log(), Props.Log());
    // An empty name drops the log. On the borrower this may clear its pointer but must not free
    // the object, which Props still uses.
    HTML.SetLogFileName(QString());
    EXPECT_EQ(HTML.Log(), nullptr);
    ASSERT_NE(Props.Log(), nullptr) << "dropping a lent log leaves it to its owner";
    EXPECT_EQ(Props.LogFileName(), Dir.filePath(QStringLiteral("mail.log")));

    // Naming another file lends the log again, which restores the link the HTML options dropped
    // above.
    Props.SetLogFileName(Dir.filePath(QStringLiteral("other.log")));
    EXPECT_EQ(HTML.Log(), Props.Log());
    // When the owner frees its log, the borrower has to be cleared too, or it would keep a
    // dangling pointer.
    Props.SetLogFileName(QString());
    EXPECT_EQ(Props.Log(), nullptr);
    EXPECT_EQ(HTML.Log(), nullptr) << "a freed log is not kept lent";

    Props.SetXMLLogFileName(Dir.filePath(QStringLiteral("mail.xml")));
    EXPECT_EQ(HTML.XMLLog(), Props.XMLLog());
}

TEST_F(MailOptions, ConvertTypeTable)
{
    // One row for a target type: the extension, the type given to the HTML options, whether the
    // fields switch to MailFormatFields, and whether names still come from a template. Types
    // without an HTML counterpart, such as XPS or MSG, leave the HTML options at htPDF. PST and
    // MBox gather messages in one file, so their template is off.
    struct TCase
    {
        TMailConvertType Type;
        const char* Ext;
        THTMLConvertType HTMLType;
        bool MailFields;
        bool Template;
    };
    const TCase Cases[] = {
        {mctPDF, "pdf", THTMLConvertProperties::htPDF, false, true},
        {mctXPS, "xps", THTMLConvertProperties::htPDF, false, true},
        {mctDOC, "docx", THTMLConvertProperties::htDOC, false, true},
        {mctRTF, "rtf", THTMLConvertProperties::htRTF, false, true},
        {mctXLS, "xlsx", THTMLConvertProperties::htXLS, false, true},
        {mctJPEG, "jpg", THTMLConvertProperties::htJPG, false, true},
        {mctEMF, "emf", THTMLConvertProperties::htEMF, false, true},
        {mctTIFF, "tiff", THTMLConvertProperties::htTIFF, false, true},
        {mctEML, "eml", THTMLConvertProperties::htPDF, true, true},
        {mctMSG, "msg", THTMLConvertProperties::htPDF, true, true},
        {mctPST, "pst", THTMLConvertProperties::htPDF, true, false},
        {mctMBox, "mbox", THTMLConvertProperties::htPDF, true, false},
        {mctVCard, "vcf", THTMLConvertProperties::htPDF, false, true},
        {mctHTML, "html", THTMLConvertProperties::htPDF, false, true},
    };
    for (const TCase& Case : Cases) {
        // A new object for each row, so that nothing set by one type carries over to the next.
        TMailProperties Props;
        Props.SetConvertType(Case.Type);
        EXPECT_EQ(Props.DefaultExt, QLatin1String(Case.Ext)) << Case.Ext;
        EXPECT_EQ(Props.AttachDefaultExt(), QLatin1String(Case.Ext)) << Case.Ext;
        EXPECT_EQ(Props.HTMLProperties()->ConvertType(), Case.HTMLType) << Case.Ext;
        EXPECT_EQ(Props.Fields() == TMailFields::fromInt(MailFormatFields), Case.MailFields) << Case.Ext;
        EXPECT_EQ(Props.UseFileNameTemplate(), Case.Template) << Case.Ext;
        // Of the listed types, mbox alone switches combining on.
        EXPECT_EQ(Props.CombineFiles(), Case.Type == mctMBox) << Case.Ext;
    }
    TMailProperties Tiff;
    // Multipage is turned off first to prove that choosing TIFF turns it on again and selects
    // breaking by pages.
    Tiff.TIFF()->SetMultipage(false);
    Tiff.SetConvertType(mctTIFF);
    EXPECT_TRUE(Tiff.TIFF()->Multipage());
    EXPECT_EQ(Tiff.TIFF()->ImageOptions(), iffBreakByPages);
}

TEST_F(MailOptions, AttachmentRuleAndCommitRule)
{
    TMailProperties Props;
    Props.SetConvertType(mctTXT);
    // For text output the two convert bits are exchanged for aotSave, while aotInfo passes through
    // unchanged.
    Props.SetAttach({aotConvertDocuments, aotConvertMsg, aotInfo});
    EXPECT_EQ(Props.Attach(), TAttachOptions({aotSave, aotInfo})) << "text output cannot convert attachments";

    Props.SetConvertType(mctPDF);
    Props.SetAttach({aotConvertDocuments, aotConvertMsg});
    EXPECT_EQ(Props.Attach(), TAttachOptions({aotConvertDocuments, aotConvertMsg}));
    // With documents and messages both converted and no separate files requested, attachments have
    // no names of their own, so committing clears the template.
    Props.CommitCmd();
    EXPECT_TRUE(Props.AttachNameTemplate().isEmpty()) << "everything goes into the target";

    Props.SetAttachNameTemplate(QStringLiteral("[attach]"));
    // aotSeparateMsg means files of their own are written again, so the same commit must keep the
    // template.
    Props.SetAttach({aotConvertDocuments, aotConvertMsg, aotSeparateMsg});
    Props.CommitCmd();
    EXPECT_EQ(Props.AttachNameTemplate(), QStringLiteral("[attach]"));

    EXPECT_TRUE(Props.Attach().testFlag(aotConvertDocuments)) << "PDF converts attachments";
}

TEST_F(MailOptions, BitViews)
{
    TMailProperties Props;
    Props.SetAttach({});
    // Setting this bit also sets the one it depends on, but clearing it removes only itself.
    // Embedding into the PDF and saving behave the same way below.
    Props.SetcmdAttachSeparateMsg(true);
    EXPECT_TRUE(Props.cmdAttachConvertMsg()) << "separate messages are converted messages";
    Props.SetcmdAttachSeparateMsg(false);
    EXPECT_TRUE(Props.cmdAttachConvertMsg()) << "clearing leaves the other bit";
    Props.SetcmdAttachEmbedPDF(true);
    EXPECT_TRUE(Props.cmdAttachSave());
    Props.SetcmdAttachEmbedPDF(false);
    EXPECT_TRUE(Props.cmdAttachSave());

    struct TView
    {
        const char* Name;
        TMailFields Field;
    };
    // Each name is a property that shows one bit of Fields. The fields are emptied before each
    // row, so the equality proves that this bit and no other was set. setProperty returns false
    // for an undeclared property, which stops the test on a misspelled name.
    for (const TView& View : {TView{"cmdSender", mitSender}, TView{"cmdCC", mitCC}, TView{"cmdBCC", mitBCC},
                              TView{"cmdHeaders", mitRFCHeaders}, TView{"cmdDateUTC", mitDateUTC}}) {
        Props.SetFields({});
        ASSERT_TRUE(Props.setProperty(View.Name, true)) << View.Name;
        EXPECT_EQ(Props.Fields(), View.Field) << View.Name;
        EXPECT_TRUE(Props.property(View.Name).toBool()) << View.Name;
    }
    // -1 stands for continuing from the last counter; switching the option off returns the counter
    // to its default of 1.
    Props.SetcmdLastCounter(true);
    EXPECT_EQ(Props.Counter(), -1);
    Props.SetcmdLastCounter(false);
    EXPECT_EQ(Props.Counter(), 1);
    // Giving a file is enough: the switch for using external CSS goes on with it.
    Props.SetcmdExternalCSS(QStringLiteral("/css/mail.css"));
    EXPECT_TRUE(Props.UseExternalCSS());
    EXPECT_EQ(Props.ExternalCSSFile(), QStringLiteral("/css/mail.css"));
    // PDFA is no convert type of its own; the text selects PDF and sets the flag in the PDF
    // options.
    Props.SetConvertTypeStr(QStringLiteral("PDFA"));
    EXPECT_EQ(Props.ConvertType(), mctPDF);
    EXPECT_TRUE(Props.PDF()->PDFA());
}

TEST_F(MailOptions, FilterTextForm)
{
    TMsgFilterProperties Filter;
    Filter.SetCmd(QStringLiteral("sender=bob,attach=exclude"));
    EXPECT_TRUE(Filter.Enabled());
    EXPECT_EQ(Filter.Cmd(), QStringLiteral("sender=bob,attach=exclude"));

    // A second text is merged into the filter, so bob and exclude from the first call remain. The
    // date is read as month/day/year, and the written form has a fixed order that doesn't follow
    // the input.
    Filter.SetCmd(QStringLiteral("from=1/31/2019,subject=report"));
    EXPECT_EQ(DateTimeToQDateTime(Filter.FromDate()).date(), QDate(2019, 1, 31));
    EXPECT_EQ(Filter.Cmd(), QStringLiteral("sender=bob,subject=report,attach=exclude")) << "dates are not written";

    // Unknown names, items without "=", unknown words and bad dates leave
    // the rest alone.
    Filter.SetCmd(QStringLiteral("colour=red,body,attach=some,to=someday,rcpt=ann"));
    EXPECT_EQ(Filter.Sender(), QStringLiteral("bob"));
    EXPECT_EQ(Filter.Recipient(), QStringLiteral("ann"));
    EXPECT_TRUE(Filter.Body().isEmpty());
    EXPECT_EQ(Filter.Attachments(), mfaExclude);
    // 0 means that no date is set; "someday" could not be read and left it so.
    EXPECT_EQ(Filter.ToDate(), 0);

    // Blank text switches the filter off, and its written form is then empty.
    Filter.SetCmd(QStringLiteral("  "));
    EXPECT_FALSE(Filter.Enabled());
    EXPECT_TRUE(Filter.Cmd().isEmpty());
}

TEST_F(MailOptions, DefaultCSSFallsBackToTheFirstStyle)
{
    QFile Style(Dir.filePath(QStringLiteral("MAILCSS1")));
    ASSERT_TRUE(Style.open(QIODevice::WriteOnly));
    Style.write("body { color: black }");
    // Closing flushes the text to disk, since GetDefaultCSS opens the file by itself.
    Style.close();
    const QStringList Saved = QDir::searchPaths(QStringLiteral("rcdata"));
    // Styles are looked up under the "rcdata:" prefix, so pointing it at the temporary folder
    // supplies the style. Search paths are global to the application, hence the restore at the
    // end.
    QDir::setSearchPaths(QStringLiteral("rcdata"), {Dir.path()});

    TMailProperties Props;
    // No file has this name, so the lookup falls back to MAILCSS1.
    Props.SetCSSStyleName(QStringLiteral("MAILCSSMISSING"));
    EXPECT_EQ(Props.GetDefaultCSS(), QStringLiteral("body { color: black }"));
    QDir::setSearchPaths(QStringLiteral("rcdata"), Saved);
}

TEST_F(MailOptions, LastProcessedNumberInTheDesktopStore)
{
    TXMLIni Desktop(Dir.filePath(QStringLiteral("desktop.xml")));
    TestDesktop = &Desktop;
    // A store that exists but lacks the key gives the same 1 as no store at all.
    EXPECT_EQ(TMailProperties().LastProcessedNumber(), 1) << "no Settings key yet";

    TMailProperties Props;
    Props.SetLastProcessedNumber(42);
    // A new object sees 42, so the number is kept in the store and not in the object that set it.
    EXPECT_EQ(TMailProperties().LastProcessedNumber(), 42);
    // A second reader of the same file, opened while Desktop is still alive, finds the value only
    // if the setter wrote it out at once.
    TXMLIni Reread(Dir.filePath(QStringLiteral("desktop.xml")));
    ASSERT_TRUE(Reread.OpenKey(QStringLiteral("Settings"), false)) << "flushed to the file";
    EXPECT_EQ(Reread.ReadInteger(QStringLiteral("LastProcessedNumber"), 0), 42);
}

TEST_F(MailOptions, WizardAnswers)
{
    // True and False hold property names separated by commas. property() returns an invalid
    // QVariant for an unknown name, and that reads as false, so names in the False column must be
    // spelled exactly for their check to mean anything.
    struct TCase
    {
        TMailConvertType Type;
        int Sources;
        const char* True;
        const char* False;
    };
    // The count of sources matters as much as the type: PDF with one source asks for a file, with
    // three it asks for a folder and a template.
    const TCase Cases[] = {
        {mctPDF, 1, "wizardShowFile,wizardShowComment,wizardCanAttachConvert,wizardShowCSS,wizardShowFields",
         "wizardSelectFolder,wizardShowTemplate,wizardSimpleFolder"},
        {mctPDF, 3, "wizardSelectFolder,wizardShowTemplate,wizardShowAttachments,wizardShowHeader",
         "wizardShowFile,wizardSimpleFolder"},
        {mctHTML, 3, "wizardSimpleFolder,wizardShowCSS", "wizardSelectFolder,wizardShowHeader,wizardShowComment"},
        {mctPST, 1, "wizardSelectPST", "wizardShowFile,wizardShowFields,wizardShowAttachments,wizardShowCSS"},
        {mctMBox, 2, "wizardSelectMBox", "wizardShowTemplate,wizardShowAttachments"},
        {mctVCard, 1, "wizardSimpleFolder", "wizardShowFile,wizardShowHeader"},
        {mctXLS, 1, "wizardSelectSimpleFile,wizardShowHeader", "wizardShowFile,wizardShowAttachments"},
        {mctTXT, 2, "wizardSelectFolder,wizardShowAttachSave", "wizardShowCSS,wizardShowAttachConvert"},
    };
    for (const TCase& Case : Cases) {
        TEMLProperties Props;
        Props.SetConvertType(Case.Type);
        AddSources(Props, Case.Sources);
        const QString Label = QStringLiteral("%1/%2").arg(int(Case.Type)).arg(Case.Sources);
        for (const QString& Name : QString::fromLatin1(Case.True).split(u','))
            EXPECT_TRUE(Props.property(Name.toLatin1()).toBool()) << qPrintable(Label + u' ' + Name);
        for (const QString& Name : QString::fromLatin1(Case.False).split(u','))
            EXPECT_FALSE(Props.property(Name.toLatin1()).toBool()) << qPrintable(Label + u' ' + Name);
    }
    TEMLProperties Folder;
    AddSources(Folder, 2);
    EXPECT_TRUE(Folder.wizardShowFolder());
    // Once documents are converted, the page about saving attachments gives way to the one about
    // converting them.
    Folder.SetAttach({aotConvertDocuments});
    EXPECT_TRUE(Folder.wizardShowAttachConvert());
    EXPECT_FALSE(Folder.wizardShowAttachSave());
    EXPECT_TRUE(Folder.wizardShowTextFont());
    // Combined output has one name, so the page for the name template is dropped.
    Folder.SetCombineFiles(true);
    EXPECT_FALSE(Folder.wizardShowTemplate());
    Folder.SetConvertType(mctDOC);
    EXPECT_TRUE(Folder.wizardShowDocCombineOptions());
}

TEST_F(MailOptions, CommandLineDestinationOfOneSource)
{
    struct TCase
    {
        QString Destination;
        bool Template;
    };
    // A plain file name turns the template off. A trailing slash, an existing folder or a wildcard
    // names no single file, so the template stays on.
    const TCase Cases[] = {
        {Dir.filePath(QStringLiteral("sub/../out.pdf")), false},
        {Dir.path() + u'/', true},
        {Dir.path(), true},
        {Dir.filePath(QStringLiteral("*.pdf")), true},
    };
    for (const TCase& Case : Cases) {
        TMailProperties Props;
        AddSources(Props, 1);
        QString Type;
        Props.CmdSetDestination(Case.Destination, Type);
        EXPECT_EQ(Props.UseFileNameTemplate(), Case.Template) << Case.Destination.toStdString();
    }
    // With two sources and no combining, one file name can't serve both, so the template stays on
    // even for a plain name.
    TMailProperties Many;
    AddSources(Many, 2);
    QString Type;
    Many.CmdSetDestination(Dir.filePath(QStringLiteral("out.pdf")), Type);
    EXPECT_TRUE(Many.UseFileNameTemplate());
}

TEST_F(MailOptions, TargetQuestions)
{
    TMailProperties Props;
    EXPECT_TRUE(Props.IsEmbeddImages());
    EXPECT_TRUE(Props.CanCombineAttaches());
    EXPECT_TRUE(Props.CommentInInches());
    Props.SetConvertType(mctHTML);
    EXPECT_FALSE(Props.IsEmbeddImages());
    // PDF output embeds images from the start; HTML does so only after this switch.
    Props.SetcmdHTMLEmbedImages(true);
    EXPECT_TRUE(Props.IsEmbeddImages());
    EXPECT_FALSE(Props.IsMailFormat());
    Props.SetConvertType(mctMSG);
    EXPECT_TRUE(Props.IsMailFormat());
    EXPECT_FALSE(Props.OnlyAttachments());
    // Neither field stands for the sender, recipient, subject or body, so the message counts as
    // reduced to its attachments.
    Props.SetFields({mitRFCHeaders, mitDateUTC});
    EXPECT_TRUE(Props.OnlyAttachments());
}

TEST_F(MailOptions, CombineListDeletesAllButTheDestination)
{
    const QString Kept = Dir.filePath(QStringLiteral("all.pdf"));
    const QString Part = Dir.filePath(QStringLiteral("part.pdf"));
    for (const QString& Name : {Kept, Part}) {
        QFile File(Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    TMailCombineList List;
    List.Add(Part, QStringLiteral("first"));
    List.Add(Kept, QStringLiteral("second"));
    List.Add(Dir.filePath(QStringLiteral("gone.pdf")), QStringLiteral("third"));
    // Removes the entry together with its map name. No such file was created, which shows that the
    // list works on names until Clear.
    List.Remove(Dir.filePath(QStringLiteral("gone.pdf")));
    EXPECT_EQ(List.MapNames(), QStringList({"first", "second"}));
    // The upper-case path must still match the entry, so the comparison ignores case; a
    // case-sensitive one would delete the destination itself. Clear deletes the other listed file
    // from disk and empties the list.
    List.Clear(Kept.toUpper());
    EXPECT_TRUE(List.isEmpty());
    EXPECT_TRUE(List.MapNames().isEmpty());
    EXPECT_TRUE(QFile::exists(Kept));
    EXPECT_FALSE(QFile::exists(Part));
}

}  // namespace
