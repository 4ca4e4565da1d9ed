#pragma once
// HTML and text output of the rich-text editor stand-in.

#include "platform/richtext/rich_view_edit.h"

#include <QString>

struct THTMLWriteParams
{
    QString Path;
    QString Title;
    QString ImagesPrefix;
    QString ExtraStyles;
    QString ExternalCSS;
    QString CPPrefix;
    TRVSaveOptions Options = 0;
    TRichViewEdit::TWriteHyperlinkEvent OnWriteHyperlink;
    TRichViewEdit::TSaveItemEvent OnSaveItem;
};

// The whole HTML page of Doc.
QString WriteRichTextHTML(const TRVDocument& Doc, const TRVStyle& Style, const THTMLWriteParams& Params);
// The text of Doc; lines longer than LineWidth (above 0) are wrapped at
// blanks.
QString WriteRichTextPlain(const TRVDocument& Doc, int LineWidth);
