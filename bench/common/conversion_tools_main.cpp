// The conversion tools' program: the name it is started under picks the
// tool (html_to_pdf_run, doc_to_html_run, doc_to_pdf_run, html_to_docx_run).

#include "common/conversion_tool.h"

int main(int argc, char** argv)
{
    return RunNamedConversionTool(argc, argv);
}
