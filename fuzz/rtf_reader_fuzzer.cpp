// RTF read by the rich-text editor stand-in and written as HTML (style
// sheet and inline CSS) and as text at 80 columns.

#include "fuzz_support.h"

#include "platform/richtext/rich_view_edit.h"

#include <QBuffer>

namespace {

// Decoding as UTF-8 suits both kinds of save, since ASCII bytes decode to themselves. A byte of
// 0x80 or more gives a character at or above 0x80 (U+FFFD if malformed), so the caller's ASCII
// check still catches it.
QString Html(TRichViewEdit& Edit, TRVSaveOptions Options)
{
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    Edit.SaveHTMLToStreamEx(Out, {}, {}, {}, {}, {}, {}, Options);
    return QString::fromUtf8(Out.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    // The buffer works on Bytes itself, not a copy, so Bytes must outlive it.
    QBuffer In(&Bytes);
    In.open(QIODevice::ReadOnly);
    TRVStyle Style;
    TRichViewEdit Edit(Style);
    Edit.RTFReadProperties.ReadDocParameters = true;
    int Links = 0;
    Edit.OnReadHyperlink = [&Links](const QString&, QString&) { ++Links; };
    Edit.OnWriteHyperlink = [](const TRVItem& Item, QString& Target) { Target = Item.Tag; };
    // No try block surrounds the load or the saves, so an exception from any of them ends the run.
    Edit.LoadRTFFromStream(In);
    for (const QChar C : Html(Edit, rvsoImageSizes | rvsoUseCheckpointsNames | rvsoInlineCSS))
        fuzz::Check(C.unicode() < 0x80, "HTML without UTF-8 is ASCII");
    (void)Html(Edit, rvsoImageSizes | rvsoUTF8);
    // Nothing is reloaded between the three saves: this one starts from the state the two HTML
    // saves left.
    QBuffer Text;
    Text.open(QIODevice::WriteOnly);
    Edit.SaveTextToStream(Text, {}, 80, false, false);
    return 0;
}
