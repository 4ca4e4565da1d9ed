#include "pressbench/support/html_to_pdf_hook.h"

THtmlToPdfProc HtmlToPdfHook = nullptr;
