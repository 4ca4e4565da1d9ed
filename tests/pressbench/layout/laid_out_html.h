#pragma once
// A document parsed from an HTML string with a measuring canvas and laid
// out continuously, for end-to-end layout tests.

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/line_pass.h"
#include "style_test_document.h"

#include <QString>

#include <functional>
#include <memory>

// Body (margin 0, 16 px DejaVu Sans) holds Html; the viewport is Width wide.
// Setup may change the document's settings before it parses.
inline std::unique_ptr<THtDocument> LaidOutHtml(const QString& Html, int Width = 400,
                                                const std::function<void(THtDocument&)>& Setup = {})
{
    StartStyleUnits();
    InstallLineLayoutPass();  // tests before may have swapped the pass
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Doc->SharedStyles = false;
    if (Setup)
        Setup(*Doc);
    Doc->Parse(QStringLiteral("<html><body style=\"margin: 0; font: 16px DejaVu Sans\">%1</body></html>").arg(Html));
    Doc->CalcSize(Width, 600);
    return Doc;
}
