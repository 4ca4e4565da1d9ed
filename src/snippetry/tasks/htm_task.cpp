/*
 * Turns HTML into a parsed document and lays it out as pages. InternalConvert gets the text from a
 * callback or the file, applies the emoji and image options, parses it and leaves the output to
 * WritePages of the subclass. PreparePages paginates the parsed document, after which PageCount
 * and GetPageHolder read the result. FCurrentHTML is kept so that MakePages can parse the same
 * text again for a second layout, and resources cached in FURLs serve both documents.
 */
#include "snippetry/tasks/htm_task.h"

#include "platform/charset/char_decoder.h"
#include "platform/htmlrender/html_document.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/tasks/emoji_images.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QStringDecoder>

#include <cmath>

namespace {

constexpr unsigned AnsiCodePage = 1252;

bool IsValueEnd(QChar C)
{
    return C.isSpace() || C == u'"' || C == u'\'' || C == u';' || C == u'>' || C == u'/';
}

// The value after a name at Pos in Tag: blanks, ":", "=" and quotes
// skipped; its start and length.
std::pair<qsizetype, qsizetype> ValueAfter(const QString& Tag, qsizetype Pos)
{
    // Accepts attribute and style spellings alike. In <img width="300" the name ends at 10, the
    // equals sign and quote are skipped, and the answer is start 12, length 3. The length is 0
    // when no value follows.
    while (Pos < Tag.size()
           && (Tag[Pos].isSpace() || Tag[Pos] == u':' || Tag[Pos] == u'=' || Tag[Pos] == u'"' || Tag[Pos] == u'\''))
        ++Pos;
    qsizetype End = Pos;
    while (End < Tag.size() && !IsValueEnd(Tag[End]))
        ++End;
    return {Pos, End - Pos};
}

// A length in pixels: "10in" at 96 per inch, else a whole number (0 when
// it is none).
int Pixels(const QString& Value)
{
    // The search starts at index 1 so that something must precede the unit: "1.5in" gives 144.
    const qsizetype Inch = Value.indexOf(QLatin1String("in"), 1, Qt::CaseInsensitive);
    if (Inch > 0)
        return int(std::lround(Value.left(Inch).toDouble() * 96));
    bool Ok = false;
    // Values such as "50%" or "100px" do not parse as whole numbers and give 0, which FitImages
    // treats as nothing to shrink.
    const int Result = Value.toInt(&Ok);
    return Ok ? Result : 0;
}

// HTML text of a file, and its encoding: UTF-16 or UTF-8 by byte-order mark
// or valid UTF-8, else the ANSI code page.
QString DecodeHTML(const QByteArray& Bytes)
{
    // The decoder reads the byte order from the mark itself, so both orders share one path.
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16)(Bytes);
    QStringDecoder UTF8(QStringDecoder::Utf8);
    const QString Text = UTF8(Bytes);
    // Errors are known only after decoding. Plain ASCII passes as UTF-8, while a lone byte E9
    // before a space is invalid and sends the whole text through the code page.
    return UTF8.hasError() ? DecodeCodePage(Bytes, AnsiCodePage) : Text;
}

}  // namespace

QString FitImages(const QString& HTML, int MaxWidth)
{
    QString Result = HTML;
    qsizetype Start = 0;
    while ((Start = Result.indexOf(QLatin1String("<img "), Start, Qt::CaseInsensitive)) >= 0) {
        const qsizetype Close = Result.indexOf(u'>', Start);
        // A tag that is never closed is taken to reach the end of the text. The ">" itself stays
        // outside Tag.
        const qsizetype End = Close < 0 ? Result.size() : Close;
        QString Tag = Result.mid(Start, End - Start);
        const qsizetype Width = Tag.indexOf(QLatin1String("width"), 0, Qt::CaseInsensitive);
        if (Width < 0) {
            // 5 is the length of "<img ", so the style goes in before the existing attributes.
            Tag.insert(5, QStringLiteral(" style=\"max-width: %1\" ").arg(MaxWidth));
        } else {
            const auto [WidthAt, WidthLength] = ValueAfter(Tag, Width + 5);
            const int Current = Pixels(Tag.mid(WidthAt, WidthLength));
            // With MaxWidth 700, a tag of width 1200 and then height 600 becomes 700 by 350.
            // Images that already fit keep their text.
            if (Current > MaxWidth) {
                Tag.replace(WidthAt, WidthLength, QString::number(MaxWidth));
                // Looked up after the width was replaced, because going from "1200" to "700" moves
                // what follows by one character.
                const qsizetype Height = Tag.indexOf(QLatin1String("height"), WidthAt, Qt::CaseInsensitive);
                if (Height >= 0) {
                    const auto [HeightAt, HeightLength] = ValueAfter(Tag, Height + 6);
                    const int H = Pixels(Tag.mid(HeightAt, HeightLength));
                    if (H > 0)
                        Tag.replace(HeightAt, HeightLength,
                                    QString::number(std::lround(double(MaxWidth) * H / Current)));
                }
            }
        }
        Result.replace(Start, End - Start, Tag);
        // Continues behind the rewritten tag, whose length may differ from the old one, so it is
        // not processed twice.
        Start += Tag.size();
    }
    return Result;
}

void THTMState::Save(std::unique_ptr<THtmlDocument> Document)
{
    FList.push_back(std::move(Document));
}

std::unique_ptr<THtmlDocument> THTMState::Restore()
{
    if (FList.empty())
        return nullptr;
    // Last in, first out; ownership passes to the caller.
    std::unique_ptr<THtmlDocument> Last = std::move(FList.back());
    FList.pop_back();
    return Last;
}

ThtHTMTask::ThtHTMTask(THTMLConvertProperties* Properties) : TCustomHTMLTask(Properties)
{}

// Defined here because destroying the unique_ptr member needs the complete THtmlDocument, which
// the header only declares.
ThtHTMTask::~ThtHTMTask() = default;

std::unique_ptr<THtmlDocument> ThtHTMTask::NewDocument()
{
    // The loader captures this task, so a document must not outlive it.
    return std::make_unique<THtmlDocument>([this](const QString& URL) { return LoadResource(URL); });
}

void ThtHTMTask::SetupDocument()
{
    // The resource loader is the document's from its creation on.
}

int ThtHTMTask::GetMaxImageWidth() const
{
    return int(std::lround(HTMLProperties()->Paper()->RealWidth(TPaperProperties::puPixels)));
}

QByteArray ThtHTMTask::LoadResource(const QString& URL)
{
    // The cache is asked before DisableINet, so bytes loaded earlier are still served. An answer
    // refused below is not cached, and the URL can be loaded once the option is off.
    const auto Cached = FURLs.constFind(URL);
    if (Cached != FURLs.constEnd())
        return *Cached;
    if (URL.startsWith(QLatin1String("cid:"), Qt::CaseInsensitive) || HTMLProperties()->DisableINet())
        return {};
    QByteArray Bytes;
    try {
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadWrite);
        LoadToStream(ResolveURL(URL, false), Stream);
    } catch (const Exception&) {
        // Drops whatever arrived before the failure, so that a partial resource is not cached.
        Bytes.clear();
    }
    // also a failure, so that it is not asked for again
    FURLs.insert(URL, Bytes);
    return Bytes;
}

QString ThtHTMTask::ApplyViewOptions(const QString& HTML) const
{
    QString Result = HTML;
    const auto Options = HTMLProperties()->ViewOptions();
    // The emoji pass works on UTF-8 bytes, hence the conversion there and back. It is asked for
    // BMP pictures when the output is PDF and for PNG otherwise.
    if (Options.testFlag(THTMLConvertProperties::htvGoogleEmoji))
        Result = QString::fromUtf8(THTMLGoogleEmo::SetEmoIcons(Result.toUtf8(), HTMLProperties()->ConvertType()
                                                                                    == THTMLConvertProperties::htPDF));
    if (Options.testFlag(THTMLConvertProperties::htvFitImages)) {
        try {
            Result = FitImages(Result, GetMaxImageWidth());
        } catch (const std::exception&) {
            // the text stays as it was before fitting
        }
    }
    return Result;
}

TTaskResult ThtHTMTask::InternalConvert(const QString& FileName, const QString& Dest)
{
    if (!Dest.isEmpty())
        SetDestination(Dest);
    HTMLProperties()->AddLog(liDebug, FileName, QStringLiteral("ThtHTMTask.InternalConvert begin"));
    HTDoc = NewDocument();
    SetupDocument();
    QString HTML;
    // Sources are tried in order: lines, stream, then the file itself; a callback that is unset or
    // returns null passes to the next. Lines are already text and skip DecodeHTML.
    if (const QStringList* Lines = FOnGetStrings ? FOnGetStrings(*this, FileName) : nullptr) {
        HTML = Lines->join(QStringLiteral("\r\n"));
    } else if (std::unique_ptr<QIODevice> Stream = FOnGetStream ? FOnGetStream(*this, FileName) : nullptr) {
        Stream->seek(0);
        HTML = DecodeHTML(Stream->readAll());
    } else {
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
        HTML = DecodeHTML(File.readAll());
    }
    FCurrentHTML = ApplyViewOptions(HTML);
    HTDoc->Parse(FCurrentHTML);
    HTDoc->ResetImageCache();
    return WritePages(FileName);
}

QString ThtHTMTask::PageMarginRule() const
{
    const TPaperProperties& Paper = *HTMLProperties()->Paper();
    QStringList Margins;
    // This is the order of the CSS margin shorthand. Margins of 10, 15, 10 and 20 give "@page
    // {margin: 10mm 15mm 10mm 20mm}"; fractions are rounded, so 12.7 becomes 13mm.
    for (const auto Side :
         {TPaperProperties::pmTop, TPaperProperties::pmRight, TPaperProperties::pmBottom, TPaperProperties::pmLeft})
        Margins << QString::number(std::lround(Paper.GetMargin(Side, TPaperProperties::puMM))) + QStringLiteral("mm");
    return QStringLiteral("@page {margin: ") + Margins.join(u' ') + u'}';
}

int ThtHTMTask::WidestNode() const
{
    // Meaningful only after a layout, so callers run LayoutAtWidth or Paginate first.
    return std::max(HTDoc->Width(), HTDoc->MaxNodeWidth());
}

void ThtHTMTask::PreparePages()
{
    HTMLProperties()->AddLog(liDebug, {}, QStringLiteral("ThtHTMTask.PreparePages begin"));
    TPaperProperties& Paper = *HTMLProperties()->Paper();
    const auto Type = HTMLProperties()->ConvertType();
    bool Rotated = false;
    // Paper belongs to the properties and outlives this call, so portrait is put back on leaving,
    // even by an exception. Otherwise the next document would start in landscape.
    const auto RestoreOrientation = qScopeGuard([&] {
        if (Rotated)
            Paper.SetOrientation(TPaperProperties::poPortrait);
    });
    if ((Type == THTMLConvertProperties::htDOC || Type == THTMLConvertProperties::htPDF)
        && Paper.Options().testFlag(TPaperProperties::ppoAutoRotate)
        && Paper.Orientation() == TPaperProperties::poPortrait) {
        const double RealWidth = Paper.RealWidth(TPaperProperties::puPixels);
        // A trial layout just to measure the content. With a printable width of 700.5 it is laid
        // out at 699, and a widest node of 701 turns the page while 700 does not.
        HTDoc->LayoutAtWidth(int(RealWidth - 1));
        if (WidestNode() > RealWidth) {
            Paper.SetOrientation(TPaperProperties::poLandscape);
            Rotated = true;
        }
    }
    // Must follow the rotation, since MakePages reads the paper's width and height afresh.
    MakePages();
    HTMLProperties()->AddLog(liDebug, {}, QStringLiteral("ThtHTMTask.PreparePages end"));
}

void ThtHTMTask::MakePages()
{
    HTMLProperties()->AddLog(liDebug, {}, QStringLiteral("ThtHTMTask.InternalPreparePages begin"));
    const TPaperProperties& Paper = *HTMLProperties()->Paper();
    const double Width = Paper.Width(TPaperProperties::puMM);
    const double Height = Paper.Height(TPaperProperties::puMM);
    BeforePagination();
    HTDoc->AddStyleSheet(PageMarginRule());
    HTDoc->Paginate(Width, Height, false);
    // A second layout is tried when FitToPage is set and the text takes exactly two pages, or when
    // content is wider than the full paper, margins included.
    if ((HTMLProperties()->FitToPage() && HTDoc->PageCount() == 2)
        || WidestNode() > Paper.Width(TPaperProperties::puPixels)) {
        THTMState State;
        // Moves the first layout out and leaves HTDoc null until NewDocument below, so an override
        // of BeforePagination must not rely on Document() in this second call.
        SaveState(State);
        BeforePagination();
        HTDoc = NewDocument();
        SetupDocument();
        HTDoc->Parse(FCurrentHTML);
        HTDoc->AddStyleSheet(PageMarginRule());
        HTDoc->Paginate(Width, Height, true);
        // The shrunk layout is kept only if it needs fewer than two pages; otherwise the first one
        // returns. Whichever is dropped is freed here.
        if (HTDoc->PageCount() >= 2)
            RestoreState(State);
    }
    HTMLProperties()->AddLog(liDebug, {}, QStringLiteral("ThtHTMTask.PreparePages end"));
}

void ThtHTMTask::SaveState(THTMState& State)
{
    State.Save(std::move(HTDoc));
}

void ThtHTMTask::RestoreState(THTMState& State)
{
    // Destroys the current document; restoring from an empty state would leave HTDoc null.
    HTDoc = State.Restore();
}

int ThtHTMTask::PageCount() const
{
    return HTDoc ? HTDoc->PageCount() : 0;
}

QPicture ThtHTMTask::GetPageHolder(int Index) const
{
    QPicture Picture;
    const QSize Size = HTDoc ? HTDoc->PageSize().toSize() : QSize();
    {
        // The inner scope ends the painter, which completes the recording before the picture is
        // used.
        QPainter Painter(&Picture);
        if (HTDoc)
            HTDoc->DrawPage(Painter, Index);
    }
    // Set to the whole page so that the picture's size does not depend on how much was drawn.
    Picture.setBoundingRect(QRect(QPoint(), Size));
    return Picture;
}
