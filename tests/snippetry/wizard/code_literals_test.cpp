// Values that a shell, a script language or the converter's own parser
// would read as code: every delivered template writes them as literals of
// its language, and the converter gets them back unchanged.

#include "code_wizard_fixture.h"
#include "snippetry/options/cmd_parser.h"
#include "snippetry/wizard/code_generator.h"
#include "snippetry/wizard/code_literals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The order of the keys is the order of the arguments in Expected and ExpectedParams below, and
// ConverterParams repeats their names. A change here has to be made in those places too.
const QByteArray LiteralsScheme = R"(<cmd>
  <key name="title" property="Title" desc="Title"/>
  <key name="pw" property="Password" desc="Password"/>
  <key name="ft" property="FileTemplate" desc="File name template"/>
  <key name="-duplex" property="Duplex" desc="Two-sided"/>
</cmd>)";

// The one value with a line break, and so the one for which a batch file's arguments differ from
// the original text. The "[x]" shows that a value put in for a macro is not searched for macros
// again.
const QString Hostile =
    QStringLiteral("Say \"hi\" it's $(id) `id` %PATH% C:\\dir\\ -x; rm -rf /tmp/none & echo [x]\nsecond line");

struct TRun
{
    // Stays -1 when the program does not start, crashes or runs too long, so a check for exit code
    // 0 fails in these cases as well.
    int ExitCode = -1;
    QByteArray Output;
};

TRun RunProgram(const QString& Program, const QStringList& Arguments, const QStringList& Path = {},
                const QByteArray& Input = {})
{
    QProcess Process;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // Path goes in front of the inherited PATH, so a program in it is found before another of the
    // same name.
    if (!Path.isEmpty())
        Env.insert(QStringLiteral("PATH"), Path.join(u':') + u':' + Env.value(QStringLiteral("PATH")));
    Process.setProcessEnvironment(Env);
    // Error text lands in Output together with normal output, and the checks print it when they
    // fail.
    Process.setProcessChannelMode(QProcess::MergedChannels);
    Process.start(Program, Arguments);
    Process.write(Input);
    // Closing the channel gives the program its end of input. Without it, a script that reads all
    // of stdin would wait until the time limit.
    Process.closeWriteChannel();
    TRun Result;
    if (!Process.waitForFinished(20000) || Process.exitStatus() != QProcess::NormalExit)
        return Result;
    Result.ExitCode = Process.exitCode();
    Result.Output = Process.readAll();
    return Result;
}

// The "name=value" lines of the converter's own parser for Line.
QStringList ConverterParams(const QString& Line)
{
    // The names the parser is to know, written as in the scheme. A name with its own dash is a
    // switch and comes back with an empty value, as "-duplex=".
    TCmdParser Parser({QStringLiteral("logmode"), QStringLiteral("title"), QStringLiteral("pw"), QStringLiteral("ft"),
                       QStringLiteral("-duplex")},
                      Line);
    Parser.Execute();
    return Parser.Params();
}

// The argument after "-title" as the converter's own parser reads Line.
QString TitleOf(const QString& Line)
{
    for (const QString& Param : ConverterParams(Line))
        if (Param.startsWith(QLatin1String("title=")))
            return Param.mid(6);
    // A marker instead of an empty string, so that a title read as empty can be told from one that
    // was not found.
    return QStringLiteral("<no title>");
}

// The command line that cmd.exe hands the program it starts for one line of
// a batch file with delayed expansion off: "%%" becomes "%", a lone "%"
// would expand a variable, and outside double quotes "^" escapes the next
// character while "& | < >" end the command or redirect it and "( )" group.
// Any of these outside quotes fails the check, as it is the line's fault.
QString CmdPassedLine(const QString& Line)
{
    // Percent signs are handled in a pass of their own, before quotes are looked at, because
    // cmd.exe expands variables inside quotes as well. The literal "50%% ""off""" becomes "50%
    // ""off""".
    QString Expanded;
    for (int I = 0; I < Line.size(); ++I) {
        if (Line[I] != u'%') {
            Expanded += Line[I];
        } else if (I + 1 < Line.size() && Line[I + 1] == u'%') {
            Expanded += u'%';
            // Steps over the second "%" of the pair, which would otherwise be read as the start of
            // a new one.
            ++I;
        } else {
            ADD_FAILURE() << "cmd.exe expands a variable at " << I << " of " << Line.toStdString();
        }
    }
    QString Result;
    bool bQuoted = false;
    for (int I = 0; I < Expanded.size(); ++I) {
        const QChar C = Expanded[I];
        // A doubled quote flips the state twice and so changes nothing for the text after it: in
        // "a""&b" the "&" still counts as quoted.
        if (C == u'"')
            bQuoted = !bQuoted;
        else if (!bQuoted && QStringLiteral("^&|<>()").contains(C))
            ADD_FAILURE() << "cmd.exe reads '" << QString(C).toStdString() << "' outside quotes at " << I << " of "
                          << Expanded.toStdString();
        // The quotes stay in the result, since cmd.exe passes them on and the program splits its
        // own command line.
        Result += C;
    }
    EXPECT_FALSE(bQuoted) << "an open quote at the end of " << Expanded.toStdString();
    return Result;
}

// The text of a VBScript string expression of "..." runs and ChrW(n) joined by "&".
QString EvaluateVBScript(const QString& Expression)
{
    QString Result;
    int I = 0;
    const auto Blank = [&] {
        while (I < Expression.size() && (Expression[I] == u' ' || Expression[I] == u'&'))
            ++I;
    };
    // Blank runs before each term, the first included, so the body starts at a quote, at ChrW or
    // at something it must reject.
    for (Blank(); I < Expression.size(); Blank()) {
        if (Expression[I] == u'"') {
            for (++I; I < Expression.size(); ++I) {
                // A quote closes the run unless another follows. Of a doubled pair the first is
                // skipped and the second kept, so "say ""hi""" gives say "hi".
                if (Expression[I] == u'"' && (I + 1 >= Expression.size() || Expression[I + 1] != u'"'))
                    break;
                if (Expression[I] == u'"')
                    ++I;
                Result += Expression[I];
            }
            ++I;
        } else if (Expression.mid(I, 5) == QLatin1String("ChrW(")) {
            const int Close = int(Expression.indexOf(u')', I));
            // The number starts after the five characters of "ChrW(" and ends before the bracket:
            // ChrW(233) gives the three digits of U+00E9. Each call stands for one UTF-16 unit.
            Result += QChar(char16_t(Expression.mid(I + 5, Close - I - 5).toUInt()));
            I = Close + 1;
        } else {
            ADD_FAILURE() << "not a string expression: " << Expression.mid(I).toStdString();
            break;
        }
    }
    return Result;
}

// The argument list of a Python tuple, evaluated by Python itself.
QStringList PythonTuple(const QString& Tuple)
{
    // literal_eval takes literals only, so a value that broke out of its quotes makes the run fail
    // instead of being executed. The tuple travels over stdin and needs no further quoting. The
    // answer is JSON, which json.dumps writes in pure ASCII by default, so the output does not
    // depend on the console's encoding.
    const TRun Run =
        RunProgram(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import ast,json,sys; print(json.dumps(ast.literal_eval(sys.stdin.read())))")},
                   {}, Tuple.toUtf8());
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    QStringList Result;
    for (const QJsonValue& Value : QJsonDocument::fromJson(Run.Output).array())
        Result << Value.toString();
    return Result;
}

// The line of Code that matches Pattern; its first capture.
QString CodeLine(const QString& Code, const QString& Pattern)
{
    // With this option "^" and "$" match at each line and not just at the ends of the text. "$"
    // stands before the LF, so patterns that use it allow for a CR first.
    const QRegularExpressionMatch Match = QRegularExpression(Pattern, QRegularExpression::MultilineOption).match(Code);
    EXPECT_TRUE(Match.hasMatch()) << Pattern.toStdString() << " in\n" << Code.toStdString();
    return Match.captured(1);
}

class CodeLiterals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Props.Title = Hostile;
        // The test over all templates sets the three texts anew for each value but relies on this
        // switch staying on.
        Props.Duplex = true;
    }

    QString Generate(const QString& TemplateFile)
    {
        QFile Source(TemplateFile);
        EXPECT_TRUE(Source.open(QIODevice::ReadOnly));
        const QString Id = QFileInfo(TemplateFile).completeBaseName();
        // The delivered template is copied under its own name, so the generator reads it from the
        // test's program folder.
        Folder.WriteTemplate(Id, Source.readAll());
        const TLanguageOptions Options(Folder.Path() + QStringLiteral("Template/") + Id + QStringLiteral(".txt"));
        // A result on the side: the caller picks the check for the code by Ext, so it must read it
        // after this call.
        Ext = Options.Ext();
        return TCodeGenerator(&Props, &Options).Text();
    }

    // Runs a generated Python program against a converter that records its
    // arguments; answers them.
    QStringList RunPython(const QString& Code)
    {
        const QString Bin = Folder.Path() + QStringLiteral("bin/");
        // A small script under the converter's name. The first line and the execute permission
        // make it run as a program, whatever its extension. It writes its arguments without the
        // program name, so the expected list starts at "-logmode".
        Folder.Write(QStringLiteral("bin/PlatenX.exe"),
                     "#!/usr/bin/env python3\nimport json, os, sys\n"
                     "open(os.environ.get('ARGS_OUT', '/dev/null'), 'w').write(json.dumps(sys.argv[1:]))\n");
        QFile::setPermissions(Bin + QStringLiteral("PlatenX.exe"), QFile::ReadOwner | QFile::ExeOwner);
        const QString Program = Folder.Path() + QStringLiteral("code.py");
        Folder.Write(QStringLiteral("code.py"), Code.toUtf8());
        // Compiling comes first, so that a value that breaks the syntax is reported along with the
        // generated code.
        const TRun Compile =
            RunProgram(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("py_compile"), Program});
        EXPECT_EQ(Compile.ExitCode, 0) << Compile.Output.constData() << Code.toStdString();
        // RunProgram passes on the environment of this process, so the variable has to be set
        // before the call and is removed right after it.
        qputenv("ARGS_OUT", QFile::encodeName(Folder.Path() + QStringLiteral("args.json")));
        // With Bin first in PATH, the generated program finds the script by its bare file name.
        const TRun Run = RunProgram(QStringLiteral("python3"), {Program}, {Bin});
        qunsetenv("ARGS_OUT");
        EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
        QFile Args(Folder.Path() + QStringLiteral("args.json"));
        EXPECT_TRUE(Args.open(QIODevice::ReadOnly)) << "the converter was not started";
        QStringList Result;
        for (const QJsonValue& Value : QJsonDocument::fromJson(Args.readAll()).array())
            Result << Value.toString();
        return Result;
    }

    TProgramFolder Folder;
    TCodeTestProject Project{LiteralsScheme, PropertiesClassOf<TCodeTestProperties>()};
    TCodeTestProperties Props;
    QString Ext;
};

// Header texts, passwords and file-name templates that hold what a shell,
// a script language or the converter's parser would read as code.
const std::vector<QString> HostileValues = {
    Hostile,
    QStringLiteral("x&echo.INJECTED"),
    QStringLiteral("p|q>r^s%PATH%"),
    QStringLiteral("[Name]&x.docx"),
    QStringLiteral("a<b>c ^^ (d) | e"),
    QStringLiteral("100% !x! %% %1 ^%"),
    QStringLiteral("\"&\" a\"b&c \"\""),
    QStringLiteral("it's $HOME $(id) `id` ; \\\\srv\\share\\"),
    QStringLiteral("Gr\u00FC\u00DFe \u20AC \u0420\u0443\u0441 \u00E9\u00E8 \u4E2D\u6587"),
    QStringLiteral("-leading dash"),
    QStringLiteral("&|<>^%!()\"'$`;\\"),
};

TEST_F(CodeLiterals, EveryTemplateCarriesHostileValuesUnchanged)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty());
    const QStringList Templates =
        QDir(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER)).entryList({QStringLiteral("*.txt")}, QDir::Files);
    // An empty list would let the test pass without checking a single template.
    ASSERT_FALSE(Templates.isEmpty());
    for (const QString& Value : HostileValues) {
        SCOPED_TRACE(Value.toStdString());
        Props.Title = Value;
        Props.Password = Value;
        // The "[Name]" in front looks like a macro of the generator but belongs to the value, and
        // must arrive as it is.
        Props.FileTemplate = QStringLiteral("[Name] ") + Value + QStringLiteral(".docx");
        const QStringList Expected = {
            QStringLiteral("-logmode"), QStringLiteral("o"), QStringLiteral("-title"), Props.Title,
            QStringLiteral("-pw"),      Props.Password,      QStringLiteral("-ft"),    Props.FileTemplate,
            QStringLiteral("-duplex")};
        // the same arguments as the converter's parser reads them from its
        // command line; NoBreaks: a batch line holds no line break
        const auto ExpectedParams = [&](bool NoBreaks) {
            // S is a copy, so replace, which works in place, leaves the property itself alone.
            const auto Text = [NoBreaks](QString S) { return NoBreaks ? S.replace(u'\n', u' ') : S; };
            return QStringList{QStringLiteral("logmode=o"), QStringLiteral("title=") + Text(Props.Title),
                               QStringLiteral("pw=") + Text(Props.Password),
                               QStringLiteral("ft=") + Text(Props.FileTemplate), QStringLiteral("-duplex=")};
        };
        // How the code of each language is checked: by its own tools where
        // they are at hand, else by reading the code as its interpreter would.
        const std::map<QString, std::function<void(const QString&)>> Checks = {
            {"py", [&](const QString& Code) { EXPECT_EQ(RunPython(Code), Expected); }},
            {"pyx",
             [&](const QString& Code) {
                 // The group is greedy and runs to the last bracket on the line, so brackets
                 // inside a value do not cut the tuple short. The tuple starts with the program
                 // name, unlike what RunPython answers.
                 const QStringList Arguments = PythonTuple(CodeLine(Code, QStringLiteral("command = (\\(.*\\))\\r?$")));
                 EXPECT_EQ(Arguments, QStringList{QStringLiteral("PlatenX.exe")} + Expected);
             }},
            {"bat",
             [&](const QString& Code) {
                 // The line ends are part of the search, so the switch has to fill a whole line
                 // and cannot be found inside a value.
                 const qsizetype Setlocal = Code.indexOf(QLatin1String("\nsetlocal DisableDelayedExpansion\r\n"));
                 EXPECT_GE(Setlocal, 0) << "\"!\" is text only without delayed expansion";
                 EXPECT_FALSE(Code.contains(QLatin1String("EnableDelayedExpansion"), Qt::CaseInsensitive));
                 const QString Line = CmdPassedLine(CodeLine(Code, QStringLiteral("^(\"PlatenX.exe\" [^\\r]*)")));
                 const qsizetype Run = Code.indexOf(QLatin1String("\"PlatenX.exe\""));
                 // Position matters as much as presence: the switch has no effect on a line that
                 // stands before it.
                 EXPECT_LT(Setlocal, Run);
                 // cmd.exe reads the lines after the switch as UTF-8, those before it in the console's code page
                 const qsizetype Utf8 = Code.indexOf(QLatin1String("\nchcp 65001 >nul\r\n"));
                 EXPECT_GE(Utf8, 0);
                 EXPECT_LT(Utf8, Run);
                 const QString Before = Code.left(Utf8);
                 EXPECT_TRUE(std::all_of(Before.begin(), Before.end(), [](QChar C) { return C.unicode() < 0x80; }));
                 EXPECT_EQ(ConverterParams(Line), ExpectedParams(true));
             }},
            {"vbs",
             [&](const QString& Code) {
                 const QString Line =
                     EvaluateVBScript(CodeLine(Code, QStringLiteral("Chr\\(34\\) & \" \" & (.*), 0, True\\)\\r?$")));
                 // The pattern captures what follows the program name, so the name is put back in
                 // front for the parser. Line breaks survive here, because ChrW(10) can carry
                 // them.
                 EXPECT_EQ(ConverterParams(QStringLiteral("\"PlatenX.exe\" ") + Line), ExpectedParams(false));
             }},
        };
        for (const QString& Name : Templates) {
            SCOPED_TRACE(Name.toStdString());
            const QString Code = Generate(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER) + Name);
            // The check is chosen by the extension in the template's header, not by the file name,
            // and the keys must match it exactly. A template for a further language fails here
            // until it has an entry.
            const auto Check = Checks.find(Ext);
            ASSERT_NE(Check, Checks.end()) << "no check for the language of " << Name.toStdString();
            Check->second(Code);
        }
    }
}

TEST_F(CodeLiterals, LiteralsOfEachLanguage)
{
    struct TRow
    {
        const char* Format;
        QString Value;
        QString Literal;
    };
    const std::vector<TRow> Rows = {
        {"py", "it's a \\ \"b\"\n\t$(x)", "'it\\'s a \\\\ \"b\"\\n\\t$(x)'"},
        {"py", QString(QChar(0x1B)) + QString::fromUtf8("\xC3\xA9"), "'\\u001b\xC3\xA9'"},
        {"bat", "50% \"off\"", "\"50%% \"\"off\"\"\""},
        {"bat", "a\r\nb", "\"a b\""},
        {"vbs", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"vbs", "a\nb\xC3\xA9", QString::fromUtf8("\"a\" & ChrW(10) & \"b\" & ChrW(233)")},
        {"vbs", "", "\"\""},
        {"x", "as is \"'", "as is \"'"},
    };
    for (const TRow& Row : Rows)
        EXPECT_EQ(CodeLiteral(LiteralStyleOf(QLatin1String(Row.Format)), Row.Value), Row.Literal)
            << Row.Format << " " << Row.Value.toStdString();
}

TEST_F(CodeLiterals, CommandLineQuotesAreDoubledAndReadBack)
{
    Props.Title = QStringLiteral("Say \"hi\" there");
    const QString Code = Generate(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER "MSCMD.txt"));
    EXPECT_TRUE(Code.contains(QStringLiteral("-title \"Say \"\"hi\"\" there\" -duplex"))) << Code.toStdString();
    EXPECT_EQ(TitleOf(QStringLiteral("p -title \"Say \"\"hi\"\" there\" -duplex")), Props.Title);
    // Two quotes straight after the key are an opening and a closing one, not a doubled quote
    // inside a value.
    EXPECT_EQ(TitleOf(QStringLiteral("p -title \"\" -duplex")), QString()) << "an empty quoted value";
}

}  // namespace
