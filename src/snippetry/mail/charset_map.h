#pragma once
// The map from GDI charset numbers ("\fcharset" of RTF font tables) to code
// pages. There is no code-page list of the platform to merge here, so the
// table is the 38 built-in rows.

#include "platform/core/system_locales.h"

#include <QString>

#include <vector>

struct TCharsetRec
{
    QString Name;
    QString URLSuffix;
    int CodePage = 0;
    int CharSet = 0;
    QString MIMECharsetName;
    QString CharsetName;
};

// The code page of the "US ASCII" rows and of charsets the table lacks.
inline constexpr int DefaultCharsetCodePage = 20127;

// Builds the charset table once.
void LoadCharsetMap();
const std::vector<TCharsetRec>& CharsetTable();
// Among the rows of CharSet: the first whose name contains "(windows)"
// (any case), else the smallest code page; the default code page when no
// row has CharSet. In a namespace: axPressbench's metafile text has a
// function of this name with rules of its own.
namespace snippetry {
int CharsetToCodePage(int CharSet);
}
using snippetry::CharsetToCodePage;
// The ANSI code page of a locale: 1252 unless its language writes in
// another single-byte Windows code page.
int LocaleAnsiCodePage(TLocaleID LCID);
// The ANSI code page of the user's locale.
int UserLocaleAnsiCodePage();
