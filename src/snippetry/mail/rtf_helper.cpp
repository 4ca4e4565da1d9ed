/*
 * Converts RTF to HTML or plain text by loading it into a rich-text editor built for the call and
 * saving the content in the other format. Both conversions share the reader settings and the
 * loading step. The export method also has the editor report hyperlinks while it reads; that count
 * is complete only after loading and decides whether plain text items are turned into links.
 */
#include "snippetry/mail/rtf_helper.h"

#include <QBuffer>

namespace {

constexpr int TextLineWidth = 80;

void SetupReader(TRichViewEdit& Editor)
{
    Editor.RTFReadProperties.UnicodeMode = rvruMixed;
    Editor.RTFReadProperties.TextStyleMode = rvrsAddIfNeeded;
    Editor.RTFReadProperties.ParStyleMode = rvrsAddIfNeeded;
    Editor.RTFReadProperties.ReadDocParameters = true;
}

bool LoadRTF(TRichViewEdit& Editor, const QString& RTF)
{
    // The buffer reads straight from Bytes, so Bytes has to stay alive until the load returns.
    QByteArray Bytes = RtfTextToBytes(RTF);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    return Editor.LoadRTFFromStream(Stream);
}

// The markup of a text item that looks like a link; false for others.
bool AutoLink(const TRVItem& Item, const TFontInfo&, QString& Output)
{
    const QString& Text = Item.Text;
    QString Target;
    // Only the link target gets the scheme put in front; the shown text stays as it was.
    if (Text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        Target = QStringLiteral("http://") + Text;
    else if (Text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
             || Text.startsWith(QStringLiteral("https:/"), Qt::CaseInsensitive))
        Target = Text;
    else
        return false;
    // the text comes from the message: escaped, it cannot add markup
    Output = QStringLiteral("<A HRef=\"") + Target.toHtmlEscaped() + QStringLiteral("\">") + Text.toHtmlEscaped()
             + QStringLiteral("</A>");
    return true;
}

}  // namespace

QString RTFToHTMLViaRichView(const QString& RTF)
{
    TRVStyle Style;
    TRichViewEdit Editor(Style);
    SetupReader(Editor);
    if (!LoadRTF(Editor, RTF))
        return {};
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    Editor.SaveHTMLToStreamEx(Out, {}, {}, {}, {}, {}, {}, rvsoImageSizes | rvsoUseCheckpointsNames | rvsoInlineCSS);
    return QString::fromUtf8(Out.data());
}

QString TRTFHelper::RtfExport(const QString& Source, const QString& ImgFolder, bool IsHTML)
{
    AnchorCount = 0;
    if (Source.size() < 3)
        return {};
    // The length test above keeps index 2 valid. Text output never takes this shortcut.
    if (!Source.startsWith(QStringLiteral("{\\rtf1"), Qt::CaseInsensitive) && Source[2].unicode() < 0x20 && IsHTML)
        return Source;
    // The reader may add styles while loading, so each export starts from a fresh style instead of
    // one filled by an earlier call.
    RVStyle = TRVStyle();
    TRichViewEdit Editor(RVStyle);
    SetupReader(Editor);
    // Has to be set before loading, because the counting happens while the reader runs.
    Editor.OnReadHyperlink = [this](const QString&, QString&) { ++AnchorCount; };
    Editor.OnWriteHyperlink = [](const TRVItem& Item, QString& Target) { Target = Item.Tag; };
    LoadRTF(Editor, Source);
    if (AnchorCount == 0)
        Editor.OnSaveItemToHTML = AutoLink;
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    if (IsHTML)
        Editor.SaveHTMLToStreamEx(Out, {}, {}, ImgFolder, {}, {}, {},
                                  rvsoImageSizes | rvsoUseCheckpointsNames | rvsoUTF8);
    else
        Editor.SaveTextToStream(Out, {}, TextLineWidth, false, false);
    return QString::fromUtf8(Out.data());
}

QString RtfToHtml(const QString& Source, const QString& ImgFolder)
{
    return TRTFHelper().RtfExport(Source, ImgFolder, true);
}

QString RtfToText(const QString& Source)
{
    return TRTFHelper().RtfExport(Source, {}, false);
}
