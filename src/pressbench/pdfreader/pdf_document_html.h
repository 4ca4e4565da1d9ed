#pragma once
// The document-level half of the PDF reader's HTML: the converter the
// registry serves, and the sanitizers the page and annotation output share.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/pdfreader/pdf_file_structure.h"

#include <QString>

using TPDFConverterInt = TOfficeConverterInt<TPDFDocument>;

// The body of annotation rich text as a positioned div: a few inline
// elements with sanitized styles, scripts and embedded content dropped.
QString RichTextToHTML(const QString& RichText, double Left, double Top);
// The declarations of a style attribute that may reach the output.
QString SanitizePDFStyle(const QString& Style);
QString EscapeFormValue(const QString& Text);
// Text of "-", digits, ASCII letters and "_" only; else empty.
QString SafeCSSName(const QString& Text);
