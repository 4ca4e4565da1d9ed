#pragma once
// Documents of the recording print canvas for the paging tests, parsed from
// an HTML string with a style sheet; body margin 0, 16 px DejaVu Sans.

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/line_pass.h"
#include "style_test_document.h"

#include <QString>

#include <memory>

inline std::unique_ptr<THtDocument> PrintDocument(const QString& Html, const QString& Css = QString())
{
    StartStyleUnits();
    InstallLineLayoutPass();  // tests before may have swapped the pass
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass()->PrintCanvasClass(), false);
    Doc->SharedStyles = false;
    Doc->Parse(QStringLiteral("<html><head><style>%1</style></head>"
                              "<body style=\"margin: 0; font: 16px DejaVu Sans\">%2</body></html>")
                   .arg(Css, Html));
    return Doc;
}

// Text of Count words "w1 w2 ..." for documents that fill pages.
inline QString Words(int Count)
{
    QString Text;
    for (int i = 1; i <= Count; ++i)
        Text += QStringLiteral("w%1 ").arg(i);
    return Text;
}
