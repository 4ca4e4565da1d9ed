#pragma once
// Test PDFs drawn through the kit's canvas, and the outside tools (qpdf,
// pdfinfo) that check what the kit wrote. Header only: the PDF suites of
// both programs use it.

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/pdfkit/pdf_kit_document.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

struct TTestPage
{
    double Width = 595;
    double Height = 842;
    QString Text;      // drawn large near the top left
    int Rotation = 0;  // the page's /Rotate
};

// A5 portrait, A4 landscape, Letter turned by 90 degrees, A4: text "Page N".
inline std::vector<TTestPage> MixedTestPages()
{
    return {{420, 595, "Page 1", 0}, {842, 595, "Page 2", 0}, {612, 792, "Page 3", 90}, {595, 842, "Page 4", 0}};
}

// Pages drawn with their text and a black block (ink a renderer must show).
inline void DrawTestPages(TPdfKitDocument& Doc, const std::vector<TTestPage>& Pages)
{
    TPdfKitCanvas Canvas;
    for (const TTestPage& Page : Pages) {
        QPainter& Painter = Canvas.NewPage(Page.Width, Page.Height);
        Painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        Painter.drawText(QPointF(40, 60), Page.Text);
        Painter.fillRect(QRectF(40, 100, 120, 80), Qt::black);
    }
    ASSERT_TRUE(Canvas.Finish(Doc));
    for (int I = 0; I < int(Pages.size()); ++I) {
        if (Pages[I].Rotation != 0) {
            ASSERT_TRUE(Doc.SetPageRotation(I + 1, Pages[I].Rotation));
        }
    }
}

inline void WriteTestPdf(const QString& FileName, const std::vector<TTestPage>& Pages)
{
    TPdfKitDocument Doc;
    DrawTestPages(Doc, Pages);
    ASSERT_TRUE(Doc.SaveToFile(FileName)) << Doc.LastErrorCode();
}

// Standard output of a tool; fails the test when it does not end well. The
// output goes through a file, so none of it waits in a pipe when the tool ends.
inline QString RunTool(const QString& Program, const QStringList& Arguments)
{
    QTemporaryDir OutputDir;
    EXPECT_TRUE(OutputDir.isValid());
    const QString OutputName = OutputDir.filePath(QStringLiteral("stdout"));
    QProcess Process;
    Process.setStandardOutputFile(OutputName);
    Process.start(Program, Arguments);
    EXPECT_TRUE(Process.waitForFinished(60000)) << Program.toStdString();
    EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit);
    // qpdf ends with 3 after warnings it has recovered from.
    EXPECT_TRUE(Process.exitCode() == 0 || Process.exitCode() == 3)
        << Program.toStdString() << ": " << Process.readAllStandardError().toStdString();
    QFile Output(OutputName);
    EXPECT_TRUE(Output.open(QIODevice::ReadOnly)) << Program.toStdString();
    return QString::fromUtf8(Output.readAll());
}

// qpdf's JSON description of a file (pages, outlines, document information).
inline QJsonObject QpdfJson(const QString& FileName)
{
    const QString Text = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), FileName});
    QJsonParseError Error;
    const QJsonDocument Json = QJsonDocument::fromJson(Text.toUtf8(), &Error);
    EXPECT_EQ(Error.error, QJsonParseError::NoError)
        << Error.errorString().toStdString() << " at " << Error.offset << " of " << Text.size() << ": "
        << Text.mid(std::max(0, Error.offset - 80), 160).toStdString();
    return Json.object();
}

// The header version qpdf reads ("1.7").
inline QString QpdfVersion(const QString& FileName)
{
    return QpdfJson(FileName)["qpdf"].toArray().at(0).toObject()["pdfversion"].toString();
}

// A field of pdfinfo's report ("Producer", "Pages", "Title" ...).
inline QString PdfInfoField(const QString& FileName, const QString& Field)
{
    const QStringList Lines = RunTool(QStringLiteral("pdfinfo"), {FileName}).split(u'\n');
    for (const QString& Line : Lines)
        if (Line.startsWith(Field + u':'))
            return Line.mid(Field.size() + 1).trimmed();
    return {};
}

// Share of pixels that are clearly not white in Rect of Image (0..1).
inline double InkShare(const QImage& Image, const QRect& Rect)
{
    const QRect Area = Rect.intersected(Image.rect());
    if (Area.isEmpty())
        return 0;
    qint64 Ink = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qGray(Image.pixel(X, Y)) < 128)
                ++Ink;
    return double(Ink) / (qint64(Area.width()) * Area.height());
}
