/*
 * Turns RTF bytes into the document's HTML or plain text. Parse fetches the bytes and ParseBytes
 * picks the mode; Convert then clears the results of an earlier run, drives one processor through
 * the input and lets BuildText or BuildDocumentHTML fill the shared HTML buffer. GetHTML and
 * GetImageBytes just read back what that run left, so parsing has to come first.
 */
#include "pressbench/textformats/rtf/rtf_document.h"

#include "pressbench/dom/node_model.h"
#include "pressbench/office/docx/tree/docx_nodes.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// RTF readers accept a few bytes of junk before the header.
constexpr qsizetype MaxHeaderOffset = 251;

bool HasRTFHeader(const QByteArray& Bytes)
{
    // The five extra bytes are the length of the header itself, so a header that starts at offset
    // 251 and ends with byte 255 is still found.
    const qsizetype At = Bytes.left(MaxHeaderOffset + 5).indexOf("{\\rtf");
    return At >= 0 && At <= MaxHeaderOffset;
}

// \fromhtml in the header: the document is HTML wrapped in RTF, so its
// text is what that HTML shows, not the tag text of its \htmltag groups.
bool IsEncapsulatedHTML(const QByteArray& Bytes)
{
    constexpr qsizetype HeaderLength = 1024;
    const QByteArray Word = QByteArrayLiteral("\\fromhtml");
    const qsizetype At = Bytes.left(HeaderLength).indexOf(Word);
    if (At < 0)
        return false;
    const qsizetype After = At + Word.size();
    // \fromhtml0 means the wrapping is off. A word that ends exactly at the end of the input
    // counts as on.
    return After >= Bytes.size() || Bytes.at(After) != '0';
}

void BuildText(TRTFProcessor& P, TFastString& Out)
{
    // Section and header/footer markers are layout, not text.
    const TRTFDestination* const Stories[] = {P.Main.get(), P.Notes.get()};
    for (const TRTFDestination* D : Stories)
        for (const auto& Para : D->Paras)
            if (Para->State)
                Out.Add(Para->Text).Add(u"\r\n");
}

void BuildDocumentHTML(TRTFProcessor& P, TFastString& Out)
{
    P.RenderHeaderFooters();
    P.FinishSections();
    for (const auto& D : P.HeaderFooters) {
        if (D->Paras.empty())
            continue;
        Out.Add(u"<div id=\"").Add(D->Name).Add(u"\" class=\"");
        if (D->Name.startsWith(u"header"))
            Out.Add(u"pageheader\" style=\"position:running(heading);left: 0%; width: 100%;");
        else
            Out.Add(u"pagefooter\" style=\"position:running(footer);left: 0%; width: 100%;");
        Out.Add(P.SectionPaddingStyle(D->Name)).Add(u"\">");
        P.RenderParagraphs(*D, Out);
        Out.Add(u"</div>");
    }
    P.RenderParagraphs(*P.Main, Out);
    if (!P.Notes->Paras.empty()) {
        Out.Add(u"<div class=\"footnotes\"><hr>");
        P.RenderParagraphs(*P.Notes, Out);
        Out.Add(u"</div>");
    }
}

}  // namespace

void TRTFDocument::GetHTML(QString& AHTML)
{
    AHTML = HTML.AsString();
}

void TRTFDocument::GetText(QString& Text, const THtTextCallback& OnText)
{
    // In text-only mode the HTML buffer already holds plain text, so it is returned as it is and
    // the callback is not used.
    if (TextOnly)
        Text = HTML.AsString();
    else
        THtOfficeDocument::GetText(Text, OnText);
}

void TRTFDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    bool Ok = false;
    // Images are named by their decimal index. A name that is no number, or an index out of range,
    // leaves Bytes empty.
    const int Index = Name.toInt(&Ok);
    if (Ok && Index >= 0 && Index < int(Images.size()))
        Bytes = Images[std::size_t(Index)];
}

void TRTFDocument::Parse()
{
    // A QBuffer hands over its whole array whatever its read position; other streams are read from
    // where they stand.
    const auto* Buffer = qobject_cast<const QBuffer*>(InputStream);
    const QByteArray Bytes = Buffer ? Buffer->data() : InputStream->readAll();
    ParseBytes(Bytes);
}

void TRTFDocument::ParseBytes(const QByteArray& Bytes)
{
    if (!TextOnly || !IsEncapsulatedHTML(Bytes)) {
        Convert(Bytes);
        return;
    }
    // The flag steers both Convert and the processor, so it is off for this one run to get real
    // HTML, whose inner text then replaces the buffer.
    TextOnly = false;
    try {
        Convert(Bytes);
    } catch (...) {
        // Without this a failed conversion would leave the document in HTML mode.
        TextOnly = true;
        throw;
    }
    TextOnly = true;
    THtmlNode Root;
    Root.Parse(HTML.AsString());
    HTML.Clear();
    HTML.Add(Root.GetInnerText());
}

void TRTFDocument::Convert(const QByteArray& Bytes)
{
    if (AltChunkDepth > 0)
        FragmentMode = true;
    // The processor writes margins straight into this document while it runs, so the defaults must
    // be in place before it starts.
    PaperWidth = 0;
    PaperHeight = 0;
    MarginTop = MarginRight = MarginBottom = MarginLeft = DefaultMargin;
    NotRTF = !HasRTFHeader(Bytes);
    HTML.Clear();
    Images.clear();
    TRTFProcessor Processor(Bytes, this);
    Processor.Process();
    // Input may stop without a closing paragraph word; the paragraph still open is ended before
    // the last section is closed.
    Processor.EndParagraph();
    Processor.CloseLastSection();
    if (TextOnly)
        BuildText(Processor, HTML);
    else {
        Processor.ResolveLists();
        BuildDocumentHTML(Processor, HTML);
    }
    Styles = Processor.DocumentCSS();
}
