#pragma once
// The style sheet of the mail pages: which sheet the options ask for, with
// the paper size filled in, cached for the last options object.

#include <QPointer>
#include <QString>
#include <QUuid>

class TMailProperties;

class TCSSLoader
{
public:
    // The sheet for Properties: the cached one when Properties is the object
    // asked about last (same identity stamp), else read and filled anew.
    QString Load(TMailProperties& Properties);

private:
    QPointer<TMailProperties> FProperties;
    QUuid FLastGUID;
    QString FSheet;
};

// The process-wide loader.
TCSSLoader& CSSLoader();

// The sheet a source names: "internal:" + text, "res:" + resource name, or a
// file name; resources and files are decoded as Windows-1252. Any failure
// gives the options' default sheet.
QString ReadCSSSource(const QString& Source, const TMailProperties& Properties);

// The sheet with "[pagewidth]" and "[pageheight]" filled from the paper of
// the options' HTML settings (rounded pixels less one); any other bracketed
// text stays as written.
QString FillCSSPlaceholders(const QString& Sheet, const TMailProperties& Properties);

// The text between the first "/*" and the first "*/", trimmed; "Default"
// when that is empty or missing.
QString GetCSSStyleName(const QString& Text);
