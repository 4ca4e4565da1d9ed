#pragma once
// A document with one page for the text tests: the canvas, what it wrote
// into the content stream, and the saved file's extracted text.

#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"

#include "pdf_test_support.h"

#include <QRegularExpression>

struct TTextPage
{
    explicit TTextPage(unsigned CodePage = 0) : Doc(false, CodePage) { Doc.AddPage(); }

    TPdfCanvas& C() { return *Doc.Canvas(); }
    QByteArray Ops() { return Doc.Canvas()->Contents()->Writer().ToPDFString(); }
    // The page font as a TrueType font (null for a standard font).
    TPdfFontTrueType* TrueType() { return dynamic_cast<TPdfFontTrueType*>(Doc.Canvas()->Page()->Font()); }

    // Saves the document, checks it with qpdf and answers pdftotext's text
    // without the trailing form feed and line ends and without the
    // directional embeddings it puts around right-to-left text.
    QString ExtractedText(const QString& Name)
    {
        const QString Path = SaveAndCheck(Doc, Dir, Name);
        const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", Path, "-"});
        EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
        return QString::fromUtf8(Run.Output)
            .remove(QRegularExpression(QStringLiteral("[\\f\\n]+$")))
            .remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    }

    TPdfDocument Doc;
    QTemporaryDir Dir;
};

inline int CountOf(const QByteArray& Haystack, const QByteArray& Needle)
{
    return int(Haystack.count(Needle));
}
