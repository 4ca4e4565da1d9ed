#pragma once
// RTF bodies turned into HTML or text through the rich-text editor.

#include "platform/richtext/rich_view_edit.h"

#include <QString>

// The HTML of RTF as the hidden editor writes it (inline CSS, image sizes,
// checkpoint names); empty when the RTF cannot be loaded.
QString RTFToHTMLViaRichView(const QString& RTF);

class TRTFHelper
{
public:
    // HTML (pictures saved under ImgFolder as prefix, UTF-8 markup) or text
    // at 80 columns. Source shorter than 3 characters gives ""; a non-RTF
    // Source whose third character is a control character is its own HTML.
    // Without hyperlinks in the RTF, text items beginning with "www.",
    // "http://" or "https:/" become links.
    QString RtfExport(const QString& Source, const QString& ImgFolder, bool IsHTML);

    // The hyperlinks met while reading.
    int AnchorCount = 0;

private:
    TRVStyle RVStyle;
};

QString RtfToHtml(const QString& Source, const QString& ImgFolder);
QString RtfToText(const QString& Source);
