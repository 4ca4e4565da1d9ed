// mail_to_html_run, run as the user runs it: a child process on mail files
// the tests write, judged by exit code, its one line and the file it wrote.

#include "common/test_files.h"
#include "common/tool_run.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString MailToolProgram = QStringLiteral(MAIL_TO_HTML_RUN);

const QByteArray Note =
    "From: Ann <ann@example.com>\r\nTo: undisclosed recipients: ;\r\n"
    "Subject: =?utf-8?q?Quarterly?= =?utf-8?q?_figures?=\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n\r\nThe figures are attached.\r\n--b\r\n"
    "Content-Type: text/csv; name=\"figures.csv\"\r\nContent-Disposition: attachment; "
    "filename=\"figures.csv\"\r\nContent-Transfer-Encoding: base64\r\n\r\nYSxiDQoxLDI=\r\n--b--\r\n";

QByteArray LittleEndian32(quint32 Value)
{
    QByteArray Bytes(4, '\0');
    qToLittleEndian(Value, Bytes.data());
    return Bytes;
}

// A TNEF stream with a subject attribute and a damaged attribute after it.
QByteArray DamagedTnef()
{
    const QByteArray Subject = "Status report";
    return LittleEndian32(0x223E9F78) + QByteArray("\x01\x00", 2) + '\x01' + LittleEndian32(0x00018004)
           + LittleEndian32(quint32(Subject.size())) + Subject + QByteArray("\x00\x00", 2) + '\x01'
           + LittleEndian32(0x0002800C) + LittleEndian32(5000) + "cut short";
}

struct TRun
{
    int ExitCode;
    QString Line;
};

class MailTool : public testing::Test
{
protected:
    QString Write(const QString& Name, const QByteArray& Data)
    {
        WriteTestFile(Folder.filePath(Name), Data);
        return Folder.filePath(Name);
    }
    TRun Run(const QStringList& Arguments)
    {
        QByteArray Output;
        const int Code = RunTool(MailToolProgram, Arguments, Output);
        return {Code, QString::fromLocal8Bit(Output)};
    }

    QTemporaryDir Folder;
};

}  // namespace

TEST_F(MailTool, WritesTheMessagePageAndItsText)
{
    const QString Src = Write("note.eml", Note);
    const QString Page = Folder.filePath("note.html");
    const TRun Html = Run({Src, Page});
    EXPECT_EQ(Html.ExitCode, 0) << Html.Line.toStdString();
    EXPECT_EQ(Html.Line.count(u'\n'), 1) << Html.Line.toStdString();
    EXPECT_TRUE(Html.Line.contains("message of 1 attachments")) << Html.Line.toStdString();
    const QString Rendered = QString::fromUtf8(ReadTestFile(Page));
    EXPECT_TRUE(Rendered.contains("Quarterly figures")) << Rendered.toStdString();
    EXPECT_TRUE(Rendered.contains("The figures are attached.")) << Rendered.toStdString();
    EXPECT_TRUE(Rendered.contains("id=\"date_row\"")) << Rendered.toStdString();

    const QString Text = Folder.filePath("note.txt");
    const TRun AsText = Run({"--text", Src, Text});
    EXPECT_EQ(AsText.ExitCode, 0) << AsText.Line.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(Text)),
              "From: Ann <ann@example.com>\nTo: \nCc: \nSubject: Quarterly figures\nDate: \n"
              "Attachment: figures.csv (8)\n\nThe figures are attached.\r\n");
}

// A TNEF stream damaged after a good attribute is shown with what was read,
// and the line says what was left out.
TEST_F(MailTool, DamagedTnefIsShownWithANote)
{
    const QString Text = Folder.filePath("winmail.txt");
    const TRun AsText = Run({"--text", Write("winmail.dat", DamagedTnef()), Text});
    EXPECT_EQ(AsText.ExitCode, 0) << AsText.Line.toStdString();
    EXPECT_TRUE(AsText.Line.contains("; damaged TNEF data at byte 30: the rest was left out"))
        << AsText.Line.toStdString();
    EXPECT_TRUE(ReadTestFile(Text).contains("Subject: Status report\n"));
}

TEST_F(MailTool, RefusalsLeaveTheDestinationAlone)
{
    const QString Dst = Write("older.html", "older content");
    const QString NotMail = Write("notes.xyz", "plain words");
    const struct
    {
        QStringList Arguments;
        int ExitCode;
        QString Line;
    } Cases[] = {
        {{NotMail, Dst}, 2, NotMail + " is not a mail file: Can not determine format of file " + NotMail},
        {{Folder.filePath("missing.eml"), Dst},
         1,
         "cannot read " + Folder.filePath("missing.eml") + ": No such file or directory"},
        {{NotMail}, 2, "a source and a destination are needed (usage: mail_to_html_run [--text] SRC DST)"},
        {{"--time-limit", "5", NotMail, Dst},
         2,
         "unknown option \"--time-limit\" (usage: mail_to_html_run [--text] SRC DST)"},
    };
    for (const auto& Case : Cases) {
        const TRun Refused = Run(Case.Arguments);
        EXPECT_EQ(Refused.ExitCode, Case.ExitCode) << Refused.Line.toStdString();
        EXPECT_EQ(Refused.Line, Case.Line + u'\n');
        EXPECT_EQ(ReadTestFile(Dst), "older content");
    }
}
