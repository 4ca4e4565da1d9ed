// The program as scripts and desktop launchers start it: a start-up that
// fails ends the process with a non-zero exit code, and the reason is on
// standard error.

#include "snippetry/app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

class StartupExitCode : public ::testing::Test
{
protected:
    // A program folder of its own: the program, the batch template and an
    // empty XML folder, so that no scheme file of the build is used.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        App = Dir.filePath(QStringLiteral("app/"));
        for (const char* Folder : {"XML", "Template"})
            ASSERT_TRUE(QDir(App).mkpath(QLatin1String(Folder)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(AXSNIPPETRY_PROGRAM), App + QStringLiteral("axSnippetry")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER "MSCMD.txt"), App + "Template/MSCMD.txt"));
    }

    void WriteScheme(const QString& Name, const QByteArray& Text)
    {
        QFile Scheme(App + QStringLiteral("XML/") + Name + QStringLiteral(".xml"));
        ASSERT_TRUE(Scheme.open(QIODevice::WriteOnly));
        Scheme.write(Text);
    }

    struct TResult
    {
        bool Ended = false;
        int ExitCode = 0;
        QString Errors;
    };

    // Starts the program with a fresh settings home; it must end on its own.
    TResult Start(const QStringList& Arguments)
    {
        QProcess Program;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        const QString Home = Dir.filePath(QStringLiteral("home/") + QString::number(++FRuns));
        EXPECT_TRUE(QDir().mkpath(Home));
        Env.insert(QStringLiteral("HOME"), Home);
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home);
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Program.setProcessEnvironment(Env);
        Program.start(App + QStringLiteral("axSnippetry"), Arguments);
        TResult Result;
        Result.Ended = Program.waitForFinished(20000) && Program.exitStatus() == QProcess::NormalExit;
        if (!Result.Ended) {
            Program.kill();
            Program.waitForFinished();
        }
        Result.ExitCode = Program.exitCode();
        Result.Errors = QString::fromLocal8Bit(Program.readAllStandardError());
        return Result;
    }

    QTemporaryDir Dir;
    QString App;

private:
    int FRuns = 0;
};

TEST_F(StartupExitCode, FailedStartUpsEndWithTheirReasonOnStandardError)
{
    WriteScheme(QStringLiteral("Broken"), "<wizard><page class=\"ConvertType\"");
    WriteScheme(QStringLiteral("Looping"), "<wizard/><include file=\"Looping\"/>");
    struct TCase
    {
        QStringList Arguments;
        QStringList Messages;
    };
    const std::vector<TCase> Cases = {
        {{}, {"Can not determine product"}},
        {{"NoSuchProductXYZ"}, {"Can not load XML NOSUCHPRODUCTXYZXML", "Resource NOSUCHPRODUCTXYZXML not found"}},
        {{"Draftmere", "MSCMD"}, {"Can not find include file CADCmd"}},
        {{"Platen", "NoLang"}, {"Template/NoLang.txt"}},
        {{"Pictova"}, {"Page Watermark not exists"}},
        {{"Broken"}, {}},
        {{"Looping"}, {}},
        {{"axSnippetry"}, {"axSnippetry is not a product"}},
        {{"AXCodeGen"}, {"AXCodeGen is not a product"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(u' ').toStdString());
        const TResult Result = Start(Case.Arguments);
        ASSERT_TRUE(Result.Ended) << "the program did not end";
        EXPECT_EQ(Result.ExitCode, StartupFailureExitCode);
        EXPECT_FALSE(Result.Errors.trimmed().isEmpty());
        for (const QString& Message : Case.Messages)
            EXPECT_TRUE(Result.Errors.contains(Message)) << Result.Errors.toStdString();
    }
}

}  // namespace
