#pragma once
// The rich-text editor stand-in: a document with its style that reads RTF
// and writes HTML or plain text, with the hyperlink read and write events
// and the save-item hook of the HTML writer.

#include "platform/richtext/rtf_reader.h"

#include <QIODevice>
#include <QString>

#include <functional>

// HTML save options.
enum TRVSaveOption
{
    rvsoImageSizes = 1,           // pictures get width and height attributes
    rvsoUseCheckpointsNames = 2,  // checkpoints are anchors named as in the document
    rvsoInlineCSS = 4,            // formats in style attributes instead of a style sheet
    rvsoUTF8 = 8,                 // characters written as UTF-8 (else as character references)
};
using TRVSaveOptions = int;

class TRichViewEdit
{
public:
    // Target receives the link target of a hyperlink item (its tag by
    // default); without a handler links are written as plain text.
    using TWriteHyperlinkEvent = std::function<void(const TRVItem& Item, QString& Target)>;
    // Called for every text item written as HTML: true when Output replaces
    // the item's default markup.
    using TSaveItemEvent = std::function<bool(const TRVItem& Item, const TFontInfo& Font, QString& Output)>;

    explicit TRichViewEdit(TRVStyle& Style) : FStyle(Style) {}

    TRVRTFReaderProperties RTFReadProperties;
    TRVReadHyperlinkEvent OnReadHyperlink;
    TWriteHyperlinkEvent OnWriteHyperlink;
    TSaveItemEvent OnSaveItemToHTML;

    // Reads the whole stream as RTF, replacing the document.
    bool LoadRTFFromStream(QIODevice& Stream);
    // Writes the document as HTML. Pictures are saved as Path + ImagesPrefix
    // + a number + their extension; with neither given they are embedded
    // as data URLs, so that nothing is written into the working folder.
    bool SaveHTMLToStreamEx(QIODevice& Stream, const QString& Path, const QString& Title, const QString& ImagesPrefix,
                            const QString& ExtraStyles, const QString& ExternalCSS, const QString& CPPrefix,
                            TRVSaveOptions Options);
    // Writes the text of the document, lines wrapped at LineWidth columns
    // (0: no wrapping), paragraphs ended by CR LF.
    bool SaveTextToStream(QIODevice& Stream, const QString& Path, int LineWidth, bool SelectionOnly, bool TextOnly);

    const TRVDocument& Document() const { return FDoc; }
    TRVStyle& Style() const { return FStyle; }

private:
    TRVStyle& FStyle;
    TRVDocument FDoc;
};

// RTF text as the bytes the reader takes: characters up to U+00FF as
// single bytes, others as "\u" control words.
QByteArray RtfTextToBytes(const QString& RTF);
