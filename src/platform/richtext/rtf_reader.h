#pragma once
// The RTF reader of the rich-text editor stand-in: reads RTF text into a
// document with best effort. Unknown control words are ignored, unbalanced
// groups neither hang nor fail (nesting deeper than MaxRtfGroupDepth is
// read flat), "\bin" data and pictures are bounded by the input.

#include "platform/richtext/rich_text_document.h"

#include <QByteArray>
#include <QString>

#include <functional>

// How "\u" characters are read: mixed (Unicode where given, the fallback
// bytes skipped), only the fallback bytes, or Unicode only.
enum TRVReaderUnicode
{
    rvruMixed,
    rvruNoUnicode,
    rvruOnlyUnicode
};

// How text and paragraph formats become styles: a style is added for every
// new format, or everything keeps the first style.
enum TRVReaderStyleMode
{
    rvrsAddIfNeeded,
    rvrsUseSpecified
};

struct TRVRTFReaderProperties
{
    TRVReaderUnicode UnicodeMode = rvruMixed;
    TRVReaderStyleMode TextStyleMode = rvrsAddIfNeeded;
    TRVReaderStyleMode ParStyleMode = rvrsAddIfNeeded;
    // Page size and margins are read into the document.
    bool ReadDocParameters = false;
};

inline constexpr int MaxRtfGroupDepth = 256;

// Called once per hyperlink field read; Tag starts as the link target and
// becomes the tag of the link's items.
using TRVReadHyperlinkEvent = std::function<void(const QString& Target, QString& Tag)>;

// Reads Source (RTF bytes) into Doc with the styles in Style. False only
// when Source is empty; anything else gives what could be read.
bool ReadRTF(const QByteArray& Source, const TRVRTFReaderProperties& Properties, TRVStyle& Style, TRVDocument& Doc,
             const TRVReadHyperlinkEvent& OnReadHyperlink = {});

// The Windows code page of an RTF font charset ("\fcharset"); 0 for the
// default charset.
int RtfCharsetCodePage(int Charset);
