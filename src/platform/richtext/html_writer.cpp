/*
 * Turns a rich-text document into an HTML 4.01 page or into plain text. For HTML, a THTMLWriter
 * lives for one call and appends head, paragraphs and items in document order to a single string.
 * Formats go out either as numbered classes backed by a style sheet in the head or as style
 * attributes, and both ways draw on the same CSS helpers. Pictures become separate files unless
 * neither path nor prefix is given. Plain text needs no writer object, just a line buffer and a
 * wrapping helper.
 */
#include "platform/richtext/html_writer.h"

#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace {

// 1440 twips to the inch over 96 CSS pixels to the inch.
constexpr int TwipsPerPixel = 15;

QString ColorText(const QColor& Color)
{
    return Color.name(QColor::HexRgb);
}

// A font name from the document as a CSS string body: anything but plain
// ASCII letters, digits, spaces and dashes becomes a CSS escape, so the name
// can neither end the string nor the attribute and stays ASCII.
QString CSSFontName(const QString& Name)
{
    // Taken by code point, so a character beyond U+FFFF gives one escape instead of two halves.
    // The blank ends the escape: U+00C4 before a b is written as \c4 b, which without the blank
    // would read as \c4b.
    QString Result;
    for (const char32_t C : Name.toUcs4()) {
        if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u' ' || C == u'-')
            Result += QChar(C);
        else
            Result += QStringLiteral("\\%1 ").arg(uint(C), 0, 16);
    }
    return Result;
}

// The result also lands inside a double-quoted style attribute, hence the single quotes around the
// font name. The size is written every time, so the result is not empty.
QString FontCSS(const TFontInfo& Font)
{
    QStringList Parts;
    if (!Font.FontName.isEmpty())
        Parts << QStringLiteral("font-family: '%1'").arg(CSSFontName(Font.FontName));
    Parts << QStringLiteral("font-size: %1pt").arg(Font.SizePt);
    if (Font.Bold)
        Parts << QStringLiteral("font-weight: bold");
    if (Font.Italic)
        Parts << QStringLiteral("font-style: italic");
    if (Font.Underline || Font.StrikeOut)
        Parts << QStringLiteral("text-decoration:%1%2")
                     .arg(Font.Underline ? QStringLiteral(" underline") : QString(),
                          Font.StrikeOut ? QStringLiteral(" line-through") : QString());
    if (Font.Color.isValid())
        Parts << QStringLiteral("color: ") + ColorText(Font.Color);
    if (Font.BackColor.isValid())
        Parts << QStringLiteral("background-color: ") + ColorText(Font.BackColor);
    return Parts.join(QStringLiteral("; "));
}

QString ParaCSS(const TParaInfo& Para)
{
    static const char* const Align[] = {"left", "center", "right", "justify"};
    QStringList Parts;
    if (Para.Alignment != rvaLeft)
        Parts << QStringLiteral("text-align: ") + QLatin1String(Align[Para.Alignment]);
    // Whole pixels, cut toward zero: 720 twips give 48px, -360 give -24px and 10 give 0px. Zero
    // distances are left out.
    const auto Px = [&](const char* Name, int Twips) {
        if (Twips != 0)
            Parts << QStringLiteral("%1: %2px").arg(QLatin1String(Name)).arg(Twips / TwipsPerPixel);
    };
    Px("margin-left", Para.LeftIndent);
    Px("margin-right", Para.RightIndent);
    Px("text-indent", Para.FirstIndent);
    Px("margin-top", Para.SpaceBefore);
    Px("margin-bottom", Para.SpaceAfter);
    return Parts.join(QStringLiteral("; "));
}

// Builds one page: the output string and both counters are not reset, so each page needs a fresh
// object. The constructor arguments are held by reference and have to outlive it.
class THTMLWriter
{
public:
    THTMLWriter(const TRVDocument& Doc, const TRVStyle& Style, const THTMLWriteParams& Params)
        : FDoc(Doc), FStyle(Style), FParams(Params), FInline(Params.Options & rvsoInlineCSS),
          FUTF8(Params.Options & rvsoUTF8)
    {}

    QString Write();

private:
    void WriteHead();
    void WriteParagraph(const TRVParagraph& Para);
    void WriteItem(const TRVItem& Item);
    void WriteText(const TRVItem& Item);
    void WritePicture(const TRVItem& Item);
    QString Escape(const QString& Text) const;
    QString StyleAttr(const QString& Class, int No, const QString& CSS) const;
    QString PictureSource(const TRVItem& Item);

    const TRVDocument& FDoc;
    const TRVStyle& FStyle;
    const THTMLWriteParams& FParams;
    const bool FInline;
    const bool FUTF8;
    QString Out;
    int FCheckpointNo = 0;
    int FPictureNo = 0;
};

QString THTMLWriter::Write()
{
    Out += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n");
    WriteHead();
    Out += QStringLiteral("<body>\r\n");
    for (const TRVParagraph& Para : FDoc.Paragraphs)
        WriteParagraph(Para);
    Out += QStringLiteral("</body></html>\r\n");
    return Out;
}

void THTMLWriter::WriteHead()
{
    Out += QStringLiteral("<head>\r\n<title>") + Escape(FParams.Title) + QStringLiteral("</title>\r\n");
    if (FUTF8)
        Out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    if (!FParams.ExternalCSS.isEmpty())
        Out += QStringLiteral("<link type=\"text/css\" href=\"%1\" rel=\"stylesheet\">\r\n")
                   .arg(Escape(FParams.ExternalCSS));
    if (FInline && FParams.ExtraStyles.isEmpty()) {
        Out += QStringLiteral("</head>\r\n");
        return;
    }
    Out += QStringLiteral("<style type=\"text/css\">\r\n<!--\r\n");
    if (!FInline) {
        // The rule numbers are style indexes, the same ones StyleAttr puts into the class names:
        // TextStyles[3] becomes span.ts3.
        for (size_t i = 0; i < FStyle.TextStyles.size(); ++i)
            Out += QStringLiteral("span.ts%1 { %2; }\r\n").arg(i).arg(FontCSS(FStyle.TextStyles[i]));
        // The zero margin comes first so that margins from ParaCSS, later in the same rule,
        // override it.
        for (size_t i = 0; i < FStyle.ParaStyles.size(); ++i)
            Out += QStringLiteral("p.ps%1 { margin: 0px; %2 }\r\n").arg(i).arg(ParaCSS(FStyle.ParaStyles[i]));
    }
    Out += FParams.ExtraStyles + QStringLiteral("\r\n-->\r\n</style>\r\n</head>\r\n");
}

// Class mode writes the index unchecked: a number beyond the style list names a class without a
// rule. Inline mode ignores the index and writes nothing for empty CSS, as for a left-aligned
// paragraph without distances.
QString THTMLWriter::StyleAttr(const QString& Class, int No, const QString& CSS) const
{
    if (!FInline)
        return QStringLiteral(" class=%1%2").arg(Class).arg(No);
    return CSS.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(CSS);
}

void THTMLWriter::WriteParagraph(const TRVParagraph& Para)
{
    const bool Known = Para.ParaNo >= 0 && Para.ParaNo < int(FStyle.ParaStyles.size());
    const QString CSS = Known ? ParaCSS(FStyle.ParaStyles[Para.ParaNo]) : QString();
    Out += QStringLiteral("<p") + StyleAttr(QStringLiteral("ps"), Para.ParaNo, CSS) + u'>';
    bool Visible = false;
    for (const TRVItem& Item : Para.Items) {
        WriteItem(Item);
        Visible = Visible || Item.Kind != rvikText || !Item.Text.isEmpty();
    }
    // A paragraph without items, or with nothing but empty text runs, would have no height in a
    // browser and its blank line would vanish.
    if (!Visible)
        Out += QStringLiteral("<br>");
    Out += QStringLiteral("</p>\r\n");
}

void THTMLWriter::WriteItem(const TRVItem& Item)
{
    if (!Item.Checkpoint.isEmpty()) {
        const QString Name = (FParams.Options & rvsoUseCheckpointsNames)
                                 ? Item.Checkpoint
                                 : FParams.CPPrefix + QString::number(FCheckpointNo);
        // Counted even when the document's names are used. Generated names start at 0: the prefix
        // cp gives cp0, then cp1.
        ++FCheckpointNo;
        Out += QStringLiteral("<a name=\"%1\"></a>").arg(Escape(Name));
    }
    switch (Item.Kind) {
    case rvikText: WriteText(Item); break;
    case rvikTab: Out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"); break;
    case rvikLineBreak: Out += QStringLiteral("<br>"); break;
    case rvikPicture: WritePicture(Item); break;
    }
}

void THTMLWriter::WriteText(const TRVItem& Item)
{
    if (Item.Text.isEmpty())
        return;
    const bool Known = Item.StyleNo >= 0 && Item.StyleNo < int(FStyle.TextStyles.size());
    const TFontInfo Font = Known ? FStyle.TextStyles[Item.StyleNo] : TFontInfo();
    QString Custom;
    // The hook comes before the link handling: when it returns true, its output goes in unescaped
    // and the hyperlink event is not raised for this item.
    if (FParams.OnSaveItem && FParams.OnSaveItem(Item, Font, Custom)) {
        Out += Custom;
        return;
    }
    QString Target;
    if (Item.IsJump && FParams.OnWriteHyperlink)
        FParams.OnWriteHyperlink(Item, Target);
    if (!Target.isEmpty())
        Out += QStringLiteral("<a href=\"%1\">").arg(Escape(Target));
    Out += QStringLiteral("<span") + StyleAttr(QStringLiteral("ts"), Item.StyleNo, FontCSS(Font)) + u'>'
           + Escape(Item.Text) + QStringLiteral("</span>");
    if (!Target.isEmpty())
        Out += QStringLiteral("</a>");
}

void THTMLWriter::WritePicture(const TRVItem& Item)
{
    Out += QStringLiteral("<img src=\"%1\"").arg(Escape(PictureSource(Item)));
    if (FParams.Options & rvsoImageSizes) {
        // The size stored with the item wins. If either side is missing, the size is read from the
        // image data, and if that fails too, no attributes are written.
        QSize Size(Item.Width, Item.Height);
        if (Size.width() <= 0 || Size.height() <= 0) {
            QBuffer Buffer;
            OpenPictureBuffer(Buffer, Item.ImageData);
            Size = QImageReader(&Buffer).size();
        }
        if (Size.isValid())
            Out += QStringLiteral(" width=%1 height=%2").arg(Size.width()).arg(Size.height());
    }
    Out += QStringLiteral(" alt=\"\">");
}

QString THTMLWriter::PictureSource(const TRVItem& Item)
{
    const QString Prefix = FParams.Path + FParams.ImagesPrefix;
    if (Prefix.isEmpty()) {
        const QString Type = Item.ImageExt == QStringLiteral(".png") ? QStringLiteral("png") : QStringLiteral("jpeg");
        return QStringLiteral("data:image/%1;base64,").arg(Type) + QString::fromLatin1(Item.ImageData.toBase64());
    }
    QString Name;
    // Numbers start at 1 and run on from picture to picture, passing over names already on disk.
    // With pic1.png present, the first PNG becomes pic2.png and the next one tries pic3.png.
    do
        Name = Prefix + QString::number(++FPictureNo) + Item.ImageExt;
    while (QFileInfo::exists(Name));
    // The prefix may name a folder that does not exist yet, and opening a file does not create it.
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile File(Name);
    if (File.open(QIODevice::WriteOnly))
        File.write(Item.ImageData);
    return Name;
}

QString THTMLWriter::Escape(const QString& Text) const
{
    QString Result;
    Result.reserve(Text.size());
    // Browsers collapse runs of blanks, so within a run plain and non-breaking blanks alternate:
    // three blanks between words become plain, non-breaking, plain, which keeps the width and
    // still lets the line break. A blank at either end of the text is non-breaking.
    bool PrevSpace = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        const bool Space = C == u' ';
        if (Space && (PrevSpace || i == 0 || i + 1 == Text.size()))
            Result += QStringLiteral("&nbsp;");
        else if (C == u'&')
            Result += QStringLiteral("&amp;");
        else if (C == u'<')
            Result += QStringLiteral("&lt;");
        else if (C == u'>')
            Result += QStringLiteral("&gt;");
        else if (C == u'"')
            Result += QStringLiteral("&quot;");
        else if (C.unicode() < 0x20 && C != u'\t')
            continue;
        else if (C.unicode() < 0x80 || FUTF8)
            Result += C;
        else if (C.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            // A surrogate pair makes one reference to its code point, 128512 for U+1F600; the
            // extra step passes over the low half.
            Result += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(C, Text[i + 1]));
            ++i;
        } else
            Result += QStringLiteral("&#%1;").arg(C.unicode());
        PrevSpace = Space && !PrevSpace;
    }
    return Result;
}

// Appends Text to Lines, breaking at blanks before LineWidth columns (a
// longer word stays whole).
void WrapLine(const QString& Text, int LineWidth, QStringList& Lines)
{
    qsizetype Start = 0;
    while (LineWidth > 0 && Text.size() - Start > LineWidth) {
        // The search starts one past the last allowed column, as a blank there still leaves a full
        // line: with width 7, "one two three" breaks at index 7 into "one two" and "three".
        qsizetype Break = Text.lastIndexOf(u' ', Start + LineWidth);
        // No usable blank within the width: the line runs on to the next blank, or to the end of
        // the text.
        if (Break <= Start)
            Break = Text.indexOf(u' ', Start + LineWidth);
        if (Break < 0)
            break;
        Lines << Text.mid(Start, Break - Start);
        Start = Break + 1;
    }
    // Reached for empty text too, so an empty paragraph still yields a line.
    Lines << Text.mid(Start);
}

}  // namespace

QString WriteRichTextHTML(const TRVDocument& Doc, const TRVStyle& Style, const THTMLWriteParams& Params)
{
    return THTMLWriter(Doc, Style, Params).Write();
}

QString WriteRichTextPlain(const TRVDocument& Doc, int LineWidth)
{
    QStringList Lines;
    for (const TRVParagraph& Para : Doc.Paragraphs) {
        QString Line;
        for (const TRVItem& Item : Para.Items) {
            if (Item.Kind == rvikText)
                Line += Item.Text;
            else if (Item.Kind == rvikTab)
                Line += u'\t';
            else if (Item.Kind == rvikLineBreak)
                WrapLine(std::exchange(Line, {}), LineWidth, Lines);
        }
        // Adds what is left after the last line break, even if that is nothing. Pictures leave no
        // trace in the text.
        WrapLine(Line, LineWidth, Lines);
    }
    return Lines.join(QStringLiteral("\r\n"));
}
