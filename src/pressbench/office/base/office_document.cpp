/*
 * Turns an input in an office format into HTML, plain text, a PNG or a saved file through one
 * common base for readers. The loaders end in InstallInput, which records the device and its size
 * and then calls the virtual Parse, so settings such as OnPassword or TextOnly must be in place
 * before loading. Output calls come after that: GetFullHTML joins GetStyles and GetHTML, while
 * GetText strips the markup from GetHTML. The class operations at the top wrap this sequence
 * around a temporary reader. Helpers for embedded OLE pictures, page sizes and header and footer
 * selectors complete the code.
 */
#include "pressbench/office/base/office_document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_hooks.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>

namespace {

// The buffer keeps its own reference to the bytes, so it stays valid after the caller's array is
// gone. It is opened here because readers expect a device that is ready to read.
std::unique_ptr<QBuffer> ByteStream(const QByteArray& Bytes)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Bytes);
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

QByteArray StringBytes(const QString& Text)
{
    // The byte-order mark tells the two encodings apart later. A lone Greek alpha does not fit the
    // code page and becomes the five bytes EF BB BF CE B1.
    if (HtFitsAnsiCodePage(Text))
        return THtCodePage(HtAnsiCodePage).Encode(Text);
    return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
}

// Runs Body on a new instance of Class set up with OnPassword.
template <class TBody>
QString WithInstance(const THtOfficeDocumentClass& Class, const THtPasswordEvent& OnPassword, TBody Body)
{
    // The reader is destroyed when this function returns, so Body must hand back a value that does
    // not point into it. OnPassword is set first because loading inside Body already parses.
    std::unique_ptr<THtOfficeDocument> Doc = Class.Construct();
    Doc->OnPassword = OnPassword;
    return Body(*Doc);
}

QString FullHTML(THtOfficeDocument& Doc)
{
    QString HTML;
    Doc.GetFullHTML(HTML);
    return HTML;
}

// Converts at 96 pixels per inch: 210 mm gives 793.7 and so 794, 297 mm gives 1122.5 and so 1123.
int RoundMmToPixels(float Mm)
{
    return int(std::lround(Mm / 25.4 * 96));
}

bool Near(float A, int B)
{
    return std::fabs(A - float(B)) <= 2;
}

}  // namespace

// --- THtOfficeDocumentClass

QString THtOfficeDocumentClass::FiletoHTML(const QString& AFileName, const THtPasswordEvent& OnPassword) const
{
    return WithInstance(*this, OnPassword, [&](THtOfficeDocument& Doc) {
        Doc.LoadfromFile(AFileName);
        return FullHTML(Doc);
    });
}

QString THtOfficeDocumentClass::StreamtoHTML(QIODevice& Stream, const THtPasswordEvent& OnPassword) const
{
    return WithInstance(*this, OnPassword, [&](THtOfficeDocument& Doc) {
        Doc.LoadfromStream(&Stream);
        return FullHTML(Doc);
    });
}

QString THtOfficeDocumentClass::StringtoHTML(const QString& Text, const THtPasswordEvent& OnPassword) const
{
    // This local owns the buffer and outlives the nested call, whose reader treats it as an
    // external stream and does not free it.
    const auto Stream = ByteStream(StringBytes(Text));
    return StreamtoHTML(*Stream, OnPassword);
}

QString THtOfficeDocumentClass::BytestoHTML(const QByteArray& Bytes, const THtPasswordEvent& OnPassword) const
{
    const auto Stream = ByteStream(Bytes);
    return StreamtoHTML(*Stream, OnPassword);
}

QString THtOfficeDocumentClass::StreamtoText(QIODevice& Stream, const THtPasswordEvent& OnPassword,
                                             const THtTextCallback& OnText) const
{
    return WithInstance(*this, OnPassword, [&](THtOfficeDocument& Doc) {
        // Must come before loading: text-only mode lifts the image converter requirement that
        // LoadfromStream checks, and Parse runs inside that call.
        if (SupportsTextOnly)
            Doc.SetTextOnly(true);
        Doc.SetImagesEnabled(false);
        Doc.EmbedLinkedFonts = false;
        Doc.LoadfromStream(&Stream);
        QString Text;
        Doc.GetText(Text, OnText);
        return Text;
    });
}

// --- TOfficeObject

TOfficeObject::~TOfficeObject() = default;

QString TOfficeObject::PageSectionMarkup() const
{
    // A side under one pixel counts as no size. A 960 by 720 slide gives size="960px 720px".
    if (Width < 1 || Height < 1)
        return QString();
    return QStringLiteral("<doc-section margins=\"0 0 0 0\" size=\"%1px %2px\"></doc-section>")
        .arg(double(Width))
        .arg(double(Height));
}

void TOfficeObject::GetFontName(int, QString& Name)
{
    Name.clear();
}

void TOfficeObject::GetTextBlock(int, TOfficeText& Text)
{
    Text = {};
}

void TOfficeObject::ObjectToHTML(int, int, int, const QString&, QString& HTML)
{
    HTML.clear();
}

void TOfficeObject::MakeTransparent(QByteArray&, QString&, quint32)
{}

void TOfficeObject::GetHTML(QString& HTML)
{
    HTML.clear();
}

// Goes through the virtual GetHTML, so a subclass that renders HTML gets plain text without
// further work. The callback is not used here.
void TOfficeObject::GetText(QString& Text, const THtTextCallback&)
{
    QString Html;
    GetHTML(Html);
    THtmlNode Root;
    Root.Parse(Html);
    Text = Root.GetInnerText();
}

THtOfficeDocument* TOfficeObject::Document()
{
    throw EHtOfficeException(QStringLiteral("Invalid class typecast"));
}

// --- THtOfficeDocument

THtOfficeDocument::THtOfficeDocument() : HTML(1048576)
{}

// Defined here because the owned input is a unique_ptr to QIODevice, which the header merely
// forward-declares; deleting it needs the complete type.
THtOfficeDocument::~THtOfficeDocument() = default;

QString THtOfficeDocument::ClassName() const
{
    const THtOfficeDocumentClass* Class = ClassType();
    return Class ? QString::fromLatin1(Class->ClassName) : QStringLiteral("THtOfficeDocument");
}

void THtOfficeDocument::ReportCut(const QString& AWhat)
{
    Truncated = true;
    ReportConversionCut(AWhat);
}

// Without a registered converter the bytes and extension stay as they were.
void THtOfficeDocument::MakeTransparent(QByteArray& ImageBytes, QString& Extension, quint32 Color)
{
    if (const auto Converter = THtDocumentConverter::Pictova())
        Converter->MakeTransparent(this, ImageBytes, Extension, Color);
}

void THtOfficeDocument::GetHTML(QString& AHTML)
{
    AHTML = HTML.AsString();
}

void THtOfficeDocument::GetText(QString& Text, const THtTextCallback& OnText)
{
    const bool SavedImages = ImagesEnabled;
    const bool SavedEmbedImages = EmbedImages;
    const bool SavedEmbedFonts = EmbedFonts;
    // Images go back through the virtual setter, so an override sees the change both ways; the two
    // embedding flags are plain fields.
    auto Restore = [&] {
        SetImagesEnabled(SavedImages);
        EmbedImages = SavedEmbedImages;
        EmbedFonts = SavedEmbedFonts;
    };
    SetImagesEnabled(false);
    EmbedImages = false;
    EmbedFonts = false;
    try {
        // The qualified call avoids recursion into this override, yet the base still reaches the
        // reader's own GetHTML.
        TOfficeObject::GetText(Text, OnText);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

TOfficeObject* THtOfficeDocument::GetPart(int)
{
    throw EHtOfficeException(QStringLiteral("%1 do not support parts").arg(ClassName()));
}

void THtOfficeDocument::RequireImageConverter() const
{
    if (!TextOnly && !THtDocumentConverter::Pictova())
        throw EHtOfficeException(
            QStringLiteral("No image converter is registered: the image converter unit (Pictova) must be linked in"));
}

// Parse comes last because it may read the three fields set before it. An exception from Parse
// passes to the caller with the input still installed.
void THtOfficeDocument::InstallInput(QIODevice* Stream, bool External)
{
    InputStream = Stream;
    ExternalStream = External;
    StreamSize = Stream->size();
    Parse();
}

void THtOfficeDocument::LoadOwnedInput(std::unique_ptr<QIODevice> Input)
{
    // The member takes ownership before parsing, since InputStream is a bare pointer and the
    // device must live on after the load.
    FOwnedInput = std::move(Input);
    InstallInput(FOwnedInput.get(), false);
}

void THtOfficeDocument::LoadfromFile(const QString& AFileName)
{
    RequireImageConverter();
    FileName = AFileName;
    ShortName = QFileInfo(AFileName).fileName();
    auto File = std::make_unique<QFile>(AFileName);
    if (!File->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File->errorString()));
    LoadOwnedInput(std::move(File));
}

void THtOfficeDocument::LoadfromBytes(const QByteArray& Bytes)
{
    LoadOwnedInput(ByteStream(Bytes));
}

void THtOfficeDocument::LoadfromString(const QString& Text)
{
    LoadOwnedInput(ByteStream(StringBytes(Text)));
}

void THtOfficeDocument::LoadfromStream(QIODevice* Stream)
{
    RequireImageConverter();
    if (!Stream)
        throw EHtOfficeException(QStringLiteral("Input stream is null"));
    // Frees a device kept from an earlier load; from here on the caller must keep the new stream
    // alive while the reader uses it.
    FOwnedInput.reset();
    InstallInput(Stream, true);
}

void THtOfficeDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    bool Ok = false;
    // "12" asks for picture 12, while "img12" fails the conversion and leaves Bytes empty.
    const int Index = Name.toInt(&Ok);
    if (!Ok)
        return;
    if (const TOfficeImage* Image = ImageData(Index))
        Bytes = Image->Bytes;
}

void THtOfficeDocument::GetFullHTML(QString& AHTML)
{
    GetHTML(AHTML);
    QString CSS;
    GetStyles(CSS);
    if (!CSS.isEmpty())
        AHTML = QStringLiteral("<style>") + CSS + QStringLiteral("</style>") + AHTML;
}

bool THtOfficeDocument::ToPNG(QByteArray& Data, int AWidth, int AHeight)
{
    const auto Converter = THtDocumentConverter::Pictova();
    if (!Converter)
        return false;
    QString Html;
    int PageWidth = 0;
    int PageHeight = 0;
    // A document with parts is drawn from its first part alone, with the styles of the whole
    // document placed before it.
    if (PartCount() >= 1) {
        TOfficeObject* Part = GetPart(0);
        Part->GetHTML(Html);
        QString CSS;
        GetStyles(CSS);
        Html = QStringLiteral("<style>") + CSS + QStringLiteral("</style>") + Html;
    } else {
        GetFullHTML(Html);
    }
    Data.clear();
    const bool Fixed = FixedLayout();
    // The page size is passed on for fixed layouts with parts; otherwise both values stay 0.
    if (Fixed && PartCount() >= 1) {
        TOfficeObject* Part = GetPart(0);
        PageWidth = int(std::lround(Part->Width));
        PageHeight = int(std::lround(Part->Height));
    }
    // Resolves image addresses in the HTML as picture indexes, so a source of "3" yields the bytes
    // of picture 3.
    auto OnGetImage = [this](const QString& URL) {
        QByteArray Bytes;
        GetImageBytes(URL, Bytes);
        return Bytes;
    };
    return Converter->HTMLtoPNG(this, Html, AWidth, AHeight, PageWidth, PageHeight, OnGetImage, Data, Fixed);
}

void THtOfficeDocument::SavetoStream(QIODevice& Stream)
{
    QString CSS;
    GetStyles(CSS);
    if (!CSS.isEmpty()) {
        const QString Style = QStringLiteral("<style>") + CSS + QStringLiteral("</style>");
        // Two bytes per UTF-16 code unit, written little-endian on every host. Ten characters of
        // CSS plus 15 of tags make 25 units, or 50 bytes.
        QByteArray Raw(Style.size() * 2, Qt::Uninitialized);
        qToLittleEndian<quint16>(Style.utf16(), Style.size(), Raw.data());
        if (Stream.write(Raw) != Raw.size())
            throw EWriteError(QStringLiteral("Stream write error"));
    }
    HTML.SavetoStream(&Stream);
}

void THtOfficeDocument::SavetoFile(const QString& AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, File.errorString()));
    SavetoStream(File);
}

// Passing false clears TextOnly but does not turn images or linked fonts back on.
void THtOfficeDocument::SetTextOnly(bool Value)
{
    TextOnly = Value;
    if (Value) {
        ImagesEnabled = false;
        EmbedLinkedFonts = false;
    }
}

void THtOfficeDocument::ReadEmbeddedOle(QIODevice& Stream, int AWidth, int AHeight, const QString& Name, QString& AHTML)
{
    // Clearing first makes the result empty on each path that renders nothing: no presentation
    // stream, an unhandled format or an unset hook.
    AHTML.clear();
    TCDFContainer Container(Stream);
    const int Index = Container.IndexOf(QStringLiteral("\x02OlePres000"));
    if (Index < 0)
        return;
    const QByteArray Pres = Container.GetStream(Index);
    QBuffer In;
    In.setData(Pres);
    In.open(QIODevice::ReadOnly);
    // Short reads give zeros, as the container's reads do.
    auto ReadU32 = [&In] {
        char Raw[4] = {};
        In.read(Raw, 4);
        return qFromLittleEndian<quint32>(Raw);
    };
    quint32 Format = ReadU32();
    // Either of these two values is a marker, and the real format number follows it.
    if (Format == 0xFFFFFFFE || Format == 0xFFFFFFFF)
        Format = ReadU32();
    const quint32 TargetDeviceSize = ReadU32();
    if (TargetDeviceSize > 4)
        In.seek(std::min<qint64>(In.pos() + TargetDeviceSize, In.size()));
    // Limited to the end of the data, because a read-only buffer refuses to seek past it; later
    // reads then give zeros.
    In.seek(std::min<qint64>(In.pos() + 16, In.size()));
    ReadU32();  // width
    ReadU32();  // height
    // The size comes from the file, so it is capped below: 5000 declared with 1200 bytes left
    // reads 1200.
    const quint32 DataSize = ReadU32();
    // Never more than the stream really holds.
    const QByteArray Data = In.read(std::min<qint64>(DataSize, In.size() - In.pos()));
    const QRectF Rect(0, 0, AWidth, AHeight);
    const TOfficeHooks& Hooks = OfficeHooks();
    if ((Format == 3 || Format == 14) && Hooks.MetafileToHTML)
        AHTML = Hooks.MetafileToHTML(Data, Rect, Name, !GetImagesEnabled());
    else if (Format == 0x50494354 && Hooks.PictBytesToHTML)
        AHTML = Hooks.PictBytesToHTML(Data, Rect, Name, !GetImagesEnabled());
}

// --- THtOfficeBinaryDocument

THtOfficeBinaryDocument::THtOfficeBinaryDocument() = default;

THtOfficeBinaryDocument::~THtOfficeBinaryDocument() = default;

// Needs InputStream to be set, which InstallInput does before it calls Parse.
void THtOfficeBinaryDocument::Parse()
{
    Container = std::make_unique<TCDFContainer>(*InputStream);
}

// --- page sizes, headers and footers

int EmuToPixels(qint64 Emu)
{
    // 9525 is 914400 / 96, so one inch gives 96 pixels.
    return int(std::nearbyint(double(Emu) / 9525.0));
}

QString PageSizeCSS(float Width, float Height)
{
    // The first matching row wins, and portrait is tried before landscape. For a row of 210 by 297
    // mm, W is 794 and H is 1123, so a page of 1122 by 795 is landscape.
    for (const TPageSize& Row : PageSizes) {
        const int W = RoundMmToPixels(Row.Width);
        const int H = RoundMmToPixels(Row.Height);
        const QString Name = QString::fromUtf16(Row.Name);
        if (Near(Width, W) && Near(Height, H))
            return Name + QStringLiteral(" portrait");
        if (Near(Width, H) && Near(Height, W))
            return Name + QStringLiteral(" landscape");
    }
    return QStringLiteral("%1px %2px").arg(std::lround(Width)).arg(std::lround(Height));
}

// The list owns the item. The returned pointer stays valid as the list grows, because the vector
// moves its unique_ptrs and not the items.
THtPageHeaderFooter* THtHeaderFooterList::Add(std::unique_ptr<THtPageHeaderFooter> Item)
{
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

QString HeaderFooterSlotCSS(const TWordPageHeaderFooter& Item)
{
    // A non-zero section brings its own selector; Kind decides only for section 0, and other kinds
    // give an empty text.
    if (Item.Section != 0)
        return Item.Selector;
    switch (Item.Kind) {
    case 2: return QStringLiteral("page:1;");
    case 3: return QStringLiteral("page:even;");
    case 4: return QStringLiteral("page:odd;");
    default: return {};
    }
}
