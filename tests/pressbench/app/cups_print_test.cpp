// End to end: the dialog creates the stand-in component from the library
// beside the program, which prints a real PDF to the test queue of the CUPS
// scheduler; the queue writes the job into a file (scripts/start-cups.sh).

#include "pressbench/app/dialog.h"

#include "common/cups_required.h"
#include "cups_scheduler.h"
#include "pressbench/app/controls.h"
#include "pressbench/app/startup.h"
#include "pressbench_fakes.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const TestQueue = "pressbench-test";

// The file the test queue writes to, from its device URI; empty when the
// queue does not exist or does not write to a file.
QString QueueOutputFile()
{
    cups_dest_t* Dests = nullptr;
    const int Count = cupsGetDests2(CUPS_HTTP_DEFAULT, &Dests);
    QString FileName;
    if (const cups_dest_t* Dest = cupsGetDest(TestQueue, nullptr, Count, Dests)) {
        const QUrl Uri(QString::fromUtf8(cupsGetOption("device-uri", Dest->num_options, Dest->options)));
        if (Uri.scheme() == QLatin1String("file"))
            FileName = Uri.path();
    }
    cupsFreeDests(Count, Dests);
    return FileName;
}

// The newest finished job of the test queue (0 when none).
int LastCompletedJob()
{
    cups_job_t* Jobs = nullptr;
    const int Count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Jobs, TestQueue, 0, CUPS_WHICHJOBS_COMPLETED);
    int Last = 0;
    for (int I = 0; I < Count; ++I)
        Last = std::max(Last, Jobs[I].id);
    cupsFreeJobs(Count, Jobs);
    return Last;
}

QString JobMedia(int JobId)
{
    ipp_t* Request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray JobUri = "ipp://localhost/jobs/" + QByteArray::number(JobId);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, JobUri.constData());
    ipp_t* Response = cupsDoRequest(CUPS_HTTP_DEFAULT, Request, "/");
    QString Media;
    if (ipp_attribute_t* Attribute = ippFindAttribute(Response, "media", IPP_TAG_ZERO))
        Media = QString::fromUtf8(ippGetString(Attribute, 0, nullptr));
    ippDelete(Response);
    return Media;
}

QByteArray WriteSamplePdf(const QString& FileName, const QString& Marker)
{
    {
        QPdfWriter Writer(FileName);
        Writer.setTitle(Marker);
        QPainter Painter(&Writer);
        Painter.drawText(QPointF(100, 100), Marker);
    }
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST(PressbenchDialog, PrintsThroughCupsQueue)
{
    if (!CupsSchedulerAnswers())
        SKIP_OR_FAIL_WITHOUT_CUPS("no CUPS scheduler answers");
    const QString Output = QueueOutputFile();
    ASSERT_FALSE(Output.isEmpty()) << "queue " << TestQueue << " with a file: device is missing; "
                                   << "scripts/start-cups.sh adds it";
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Source = Folder.filePath(QStringLiteral("sample.pdf"));
    const QByteArray Pdf = WriteSamplePdf(Source, QUuid::createUuid().toString());
    ASSERT_TRUE(Pdf.startsWith("%PDF-"));
    const TTestQueueLock QueueLock;
    QFile::remove(Output);
    const int JobBefore = LastCompletedJob();

    // The real start-up and the real printer list; only boxes are recorded.
    TScopedAppPath AppPath(QStringLiteral(PLATENX_STANDIN_FOLDER));
    QStringList Messages;
    SetMessageService(std::make_unique<TMessageLog>(Messages));
    InitializePressbenchUnits();
    {
        TForm1 Form;
        const int QueueIndex = Form.cbDest->findText(QString::fromLatin1(TestQueue));
        ASSERT_GE(QueueIndex, 0) << "the installed printers do not list the test queue";
        Form.cbDest->setCurrentIndex(QueueIndex);
        Form.edSrc->setText(Source);
        // The paper key becomes the job's media; other keys are ignored.
        Form.edParams->setText(QStringLiteral("-psLetter -xyz"));
        Form.bnTest->click();
    }
    SetMessageService(nullptr);

    EXPECT_EQ(Messages, QStringList{QStringLiteral("Complete!")});
    QFile Printed(Output);
    ASSERT_TRUE(Printed.open(QIODevice::ReadOnly)) << Printed.errorString().toStdString();
    EXPECT_EQ(Printed.readAll(), Pdf);
    const int Job = LastCompletedJob();
    ASSERT_GT(Job, JobBefore);
    EXPECT_EQ(JobMedia(Job), QStringLiteral("Letter"));
}

}  // namespace
