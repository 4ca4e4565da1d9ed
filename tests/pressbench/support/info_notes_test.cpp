#include "pressbench/support/info_notes.h"

#include "pressbench/support/html_to_pdf_hook.h"

#include "common/scoped_env.h"
#include "pressbench/support/zip_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TNotes = QList<QPair<QString, QString>>;  // note, target

class InfoNotes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leftovers of other tests go to no one.
        Previous = SetInfoNoteSinks({});
        FlushDeferredInfo();
        SetInfoNoteSinks({[this](const QString& Note, const QString& Target) {
                              Appended.append({Note, Target});
                          },
                          [this](const QString& Note, const QString& Target) {
                              Written.append({Note, Target});
                          }});
    }
    void TearDown() override
    {
        SetInfoNoteSinks({});
        FlushDeferredInfo();
        SetInfoNoteSinks(Previous);
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QString MakeFile(const QString& Name, const QByteArray& Data)
    {
        QFile File(Path(Name));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return File.fileName();
    }

    QTemporaryDir Dir;
    TInfoNoteSinks Previous;
    TNotes Appended;
    TNotes Written;
    const TScopedEnv Switch{"QM_NO_DEFERREDNOAPPINFO", QByteArray()};
};

TEST_F(InfoNotes, SameNoteForSameOutputIsKeptOnce)
{
    const QString A = Path("a.pdf");
    const QString B = Path("b.pdf");
    DeferInfoMessage("first", A);
    DeferInfoMessage("first", Path("A.PDF"));
    DeferInfoMessage("first", B);
    DeferInfoMessage("First", A);
    DeferInfoMessage("second", A);
    DeferInfoMessage("ignored", QString());
    EXPECT_TRUE(Written.isEmpty()) << "deferred notes wait for the flush";
    FlushDeferredInfo();
    EXPECT_EQ(Written, (TNotes{{"first", A}, {"first", B}, {"First", A}, {"second", A}}));
    Written.clear();
    FlushDeferredInfo();
    EXPECT_TRUE(Written.isEmpty()) << "a flush empties the list";
}

TEST_F(InfoNotes, FlushDropsNotesOfValidOutputs)
{
    const QString Valid = MakeFile("valid.pdf", QByteArray(101, 'v'));
    const QString Small = MakeFile("small.pdf", QByteArray(100, 's'));
    const QString Missing = Path("missing.pdf");
    DeferInfoMessage("valid", Valid);
    DeferInfoMessage("small", Small);
    DeferInfoMessage("missing", Missing);
    FlushDeferredInfo();
    EXPECT_EQ(Written, (TNotes{{"small", Small}, {"missing", Missing}}));
}

TEST_F(InfoNotes, SwitchSendsNotesAtOnce)
{
    const QString Missing = Path("missing.pdf");
    {
        const TScopedEnv Off("QM_NO_DEFERREDNOAPPINFO", "1");
        DeferInfoMessage("direct", Missing);
        EXPECT_EQ(Written, (TNotes{{"direct", Missing}}));
    }
    {
        const TScopedEnv Other("QM_NO_DEFERREDNOAPPINFO", "0");
        DeferInfoMessage("deferred", Missing);
        EXPECT_EQ(Written.size(), 1);
    }
    FlushDeferredInfo();
    EXPECT_EQ(Written, (TNotes{{"direct", Missing}, {"deferred", Missing}})) << "the switched note was not kept";
}

TEST_F(InfoNotes, SiblingOutputs)
{
    using zip_fixture::MakeZip;
    struct TCase
    {
        const char* Dest;
        QList<QPair<const char*, QByteArray>> Files;
        bool Present;
    };
    const QByteArray Big(101, 'x');
    const QByteArray Edge(100, 'x');
    const std::vector<TCase> Cases = {
        {"r1.docx", {{"r1.docx", QByteArray(50, 'x')}, {"r1.doc", Big}}, true},
        {"r2.doc", {{"r2.docx", Big}}, true},
        {"r3.XLSX", {{"r3.xls", Big}}, true},
        {"r4.xls", {{"r4.xlsx", Big}}, true},
        {"r5.html", {{"r5.htm", Big}}, true},
        {"r6.htm", {{"r6.html", Big}}, true},
        {"r7.docx", {{"r7.doc", Edge}}, false},
        {"r8.pdf", {{"r8.doc", Big}, {"r8.docx", Big}}, false},
        {"r9.pdf", {{"r9.zip", MakeZip(Big)}}, true},
        {"r10.pdf", {{"r10.zip", MakeZip(Big).chopped(1)}}, false},
        {"r11.pdf", {{"r11.zip", zip_fixture::EmptyZip()}}, false},
        {"r12.docx", {{"r12.zip", MakeZip(Big)}}, true},
    };
    for (const TCase& Case : Cases) {
        for (const auto& [Name, Data] : Case.Files)
            MakeFile(QString::fromLatin1(Name), Data);
        const QString Dest = Path(QString::fromLatin1(Case.Dest));
        EXPECT_EQ(SiblingOutputExists(Dest), Case.Present) << Case.Dest;
        EXPECT_EQ(OutputLooksValid(Dest), Case.Present) << Case.Dest;
    }
    EXPECT_FALSE(SiblingOutputExists(MakeFile("big.pdf", Big)));
    EXPECT_TRUE(OutputLooksValid(Path("big.pdf")));
}

// The conversion time is the time limit of the conversions, at most the
// default asked with; no limit, no budget.
TEST_F(InfoNotes, ConversionTimeFollowsTheTimeLimit)
{
    const THtmlToPdfLimits Saved = HtmlToPdfLimits();
    struct TCase
    {
        qint64 Seconds;
        int Default;
        int Left;
    };
    const TCase Cases[] = {{600, 2147483647, 600000}, {600, 5000, 5000}, {2, 2147483647, 2000},
                           {0, 2147483647, 0},        {-3, 5000, 0},     {qint64(1) << 40, 2147483647, 2147483000}};
    for (const TCase& C : Cases) {
        HtmlToPdfLimits().TimeLimitSeconds = C.Seconds;
        EXPECT_EQ(GetConversionTimeLeft(C.Default), C.Left) << C.Seconds << " " << C.Default;
    }
    HtmlToPdfLimits() = Saved;
    EXPECT_EQ(GetConversionTimeLeft(2147483647), 600000) << "ten minutes by default";
}

TEST_F(InfoNotes, SinksTakeTheNotes)
{
    AppendInfoFile("general", InfoTxtFileName);
    WriteInfoMessage("specific", Path("x.pdf"));
    EXPECT_EQ(Appended, (TNotes{{"general", "!Info.txt"}}));
    EXPECT_EQ(Written, (TNotes{{"specific", Path("x.pdf")}}));

    const TInfoNoteSinks Mine = SetInfoNoteSinks({});
    AppendInfoFile("lost", InfoTxtFileName);
    WriteInfoMessage("lost", Path("x.pdf"));
    SetInfoNoteSinks(Mine);
    EXPECT_EQ(Appended.size(), 1) << "without a host's sinks notes are discarded";
    EXPECT_EQ(Written.size(), 1);
}

}  // namespace
