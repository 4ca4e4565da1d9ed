// Option texts from the command line: the font, margin, size, render-item,
// version, split-size and colour texts of the output options. Each line of
// the input is written to every text option in turn, the forms are read
// back and written again, and the watermark is painted with what was read.

#include "fuzz_support.h"

#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace {

// The texts a command line sets, by property path below the option set.
const char* const TextOptions[][2] = {
    {"Watermark", "FontCmd"}, {"Watermark", "MarginsCmd"}, {"Watermark", "TopMarginStr"},
    {"Watermark", "Text"},    {"Picture", "SizeCmd"},      {"PDF", "Version"},
    {"PDF", "cmdSplitSize"},  {"", "RenderItemsStr"},      {"", "BackgroundColor"},
    {"", "PageHeader"},       {"Paper", "TopMarginStr"},   {"Paper", "CustomPaperSizeStr"},
};

void WriteText(THTMLConvertProperties& Props, const char* Group, const char* Name, const QString& Text)
{
    QObject* Target = *Group ? Props.FindProperty(QLatin1String(Group)) : &Props;
    try {
        Target->setProperty(Name, Text);
        Target->setProperty(Name, Target->property(Name));
    } catch (const Exception&) {
        // Texts that are no number raise the conversion error.
    }
}

void WriteContentText(TPDFContentProperties& Content, const QString& Text)
{
    Content.SetCmdMargins(Text);
    Content.SetCmdFont(Text);
    Content.SetCmdLineColor(Text);
    try {
        Content.SetLeftMarginStr(Text);
    } catch (const Exception&) {
    }
    Content.SetCmdMargins(Content.CmdMargins());
    Content.SetCmdFont(Content.CmdFont());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    const QString Input = fuzz::Text(Data, Size);
    THTMLConvertProperties Props;
    TPDFContentProperties Content;
    const QStringList Lines = Input.split(u'\n');
    for (qsizetype I = 0; I < Lines.size() && I < 64; ++I) {
        for (const auto& [Group, Name] : TextOptions)
            WriteText(Props, Group, Name, Lines[I]);
        WriteContentText(Content, Lines[I]);
    }
    Props.Watermark()->SetRotate(int(Size % 360));
    QImage Page(64, 48, QImage::Format_ARGB32);
    Page.fill(Qt::white);
    QPainter Painter(&Page);
    Props.Watermark()->PaintTo(Painter, TRect{0, 0, 64, 48}, Input.left(64));
    return 0;
}
