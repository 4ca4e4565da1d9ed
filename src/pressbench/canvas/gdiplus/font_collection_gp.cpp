/*
 * Loads private fonts into Qt's font database, finds them again by name and style, and keeps one
 * font collection for the whole process. AddFontStream sends a file or a block of data to
 * TGPPrivateFonts, which keeps a TGPPrivateFontData for each successful load; that object's
 * destructor unregisters the font. A custom font entry is then added under a key of name and
 * style. The shared collection is created on first request and freed by a routine that Qt runs
 * when the application object goes away.
 */
#include "pressbench/canvas/gdiplus/font_collection_gp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <mutex>

namespace {

// Face names longer than this are cut, as the platform's face names are.
constexpr qsizetype MaxFaceName = 31;
// Larger font data is refused before it is read.
constexpr qint64 MaxFontDataSize = qint64(128) << 20;

// Lock guards the two fields below, not the contents of the collection.
struct TSharedCollection
{
    std::mutex Lock;
    std::unique_ptr<THtGPFontCollection> Collection;
    bool FreedWithApplication = false;
};

TSharedCollection& Shared()
{
    static TSharedCollection Instance;
    return Instance;
}

void FreeSharedCollection()
{
    // Declared outside the block so that the old collection, with all its fonts, is destroyed
    // after the lock is released.
    std::unique_ptr<THtGPFontCollection> Old;
    {
        std::lock_guard Guard(Shared().Lock);
        Old = std::move(Shared().Collection);
        // Lets a later application object register the routine again.
        Shared().FreedWithApplication = false;
    }
}

// Both flags must match in the same style: a family with only a bold italic face does not satisfy
// a request for plain bold.
bool StyleAvailable(const QString& Family, bool Bold, bool Italic)
{
    const QStringList Styles = QFontDatabase::styles(Family);
    for (const QString& Style : Styles)
        if (QFontDatabase::bold(Family, Style) == Bold && QFontDatabase::italic(Family, Style) == Italic)
            return true;
    return false;
}

}  // namespace

// The style lookup knows only bold or not bold, so semibold and black count as bold.
bool GPStyleBold(THtFontStyles AStyle)
{
    return AStyle.Contains(hfsBold) || AStyle.Contains(hfsSemibold) || AStyle.Contains(hfsBlack);
}

TGPPrivateFontData::TGPPrivateFontData(TGPPrivateFonts* AOwner) : FOwner(AOwner)
{}

TGPPrivateFontData::TGPPrivateFontData(TGPPrivateFonts* AOwner, const QByteArray& AData) : FOwner(AOwner)
{
    if (!FOwner || AData.isEmpty())
        return;
    FFontData = AData;
    const int Id = QFontDatabase::addApplicationFontFromData(FFontData);
    if (Id < 0) {
        Release();
        return;
    }
    // Qt's ids start at 0, so the handle is the id plus one and 0 can mean no font: id 0 is stored
    // as 1 and removed as 0.
    FFontHandle = quint32(Id) + 1;
    AddToCollection(Id);
}

TGPPrivateFontData::TGPPrivateFontData(TGPPrivateFonts* AOwner, const QString& AFontUrl) : FOwner(AOwner)
{
    if (!FOwner)
        return;
    const int Id = QFontDatabase::addApplicationFont(AFontUrl);
    if (Id < 0)
        return;
    FFontHandle = quint32(Id) + 1;
    // Must be set before AddToCollection, which clears it through Release when the font brings no
    // families. AddFont takes an empty file name as failure.
    FFontFile = AFontUrl;
    AddToCollection(Id);
}

TGPPrivateFontData::~TGPPrivateFontData()
{
    Release();
}

void TGPPrivateFontData::AddToCollection(int Id)
{
    const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
    if (Families.isEmpty()) {
        Release();
        return;
    }
    FOwner->FCollection.append(Families);
}

// Resets every field, so a second call, such as the destructor's after a failed load, does nothing
// more.
void TGPPrivateFontData::Release()
{
    // Without a GUI application the font database is gone with it.
    if (FFontHandle != 0 && qGuiApp)
        QFontDatabase::removeApplicationFont(int(FFontHandle - 1));
    FFontHandle = 0;
    FFontData.clear();
    FFontFile.clear();
}

QString TGPFonts::GetFont(const QString& AFontName, THtFontStyles AStyle) const
{
    if (!HasFontName(AFontName.toLower()))
        return {};
    const bool Bold = GPStyleBold(AStyle);
    const bool Italic = AStyle.Contains(hfsItalic);
    const QString N = AFontName.left(MaxFaceName);
    for (const QString& Family : Fonts()) {
        if (Family.compare(N, Qt::CaseInsensitive) != 0 && !Family.toLower().contains(N))
            continue;
        // The first matching family decides. If it lacks the style the answer is empty, and later
        // families are not tried.
        return StyleAvailable(Family, Bold, Italic) ? Family : QString();
    }
    return {};
}

bool TGPFonts::GetFontFamily(const QString& AFontName, QString& FontFamily) const
{
    FontFamily.clear();
    // The name must have been registered with Keep and also be the name of a loaded family; a font
    // registered under another name than its own is not found here.
    if (!HasFontName(AFontName.toLower()))
        return false;
    for (const QString& Family : Fonts())
        if (Family.compare(AFontName, Qt::CaseInsensitive) == 0) {
            FontFamily = Family;
            return true;
        }
    return false;
}

bool TGPFonts::HasFontName(const QString& LowerName) const
{
    return std::any_of(FontNames.begin(), FontNames.end(), [&](const auto& Entry) { return Entry.first == LowerName; });
}

TGPPrivateFontData* TGPPrivateFonts::AddFont(const QString& FontName, THtFontStyles, const QString& FontUrl)
{
    auto Data = std::make_unique<TGPPrivateFontData>(this, FontUrl);
    return Data->FontFile().isEmpty() ? nullptr : Keep(FontName, std::move(Data));
}

TGPPrivateFontData* TGPPrivateFonts::AddFontData(const QString& FontName, THtFontStyles, QIODevice* FontData)
{
    if (!FontData)
        return nullptr;
    QByteArray Bytes;
    // A buffer's bytes are taken whole, whatever its read position. Other devices are checked for
    // size and rewound before reading.
    if (auto* Buffer = qobject_cast<QBuffer*>(FontData))
        Bytes = Buffer->buffer();
    else if (FontData->size() > 0 && FontData->size() <= MaxFontDataSize && FontData->seek(0))
        Bytes = FontData->read(FontData->size());
    if (Bytes.isEmpty() || Bytes.size() > MaxFontDataSize)
        return nullptr;
    auto Data = std::make_unique<TGPPrivateFontData>(this, Bytes);
    // Handle 0 means that loading failed or gave no families; the object is then destroyed here.
    return Data->FontHandle() == 0 ? nullptr : Keep(FontName, std::move(Data));
}

TGPPrivateFontData* TGPPrivateFonts::Keep(const QString& FontName, std::unique_ptr<TGPPrivateFontData> Data)
{
    // Stored in lower case because HasFontName compares exactly. The list owns the object, and the
    // returned pointer is only borrowed.
    FontNames.emplace_back(FontName.toLower(), std::move(Data));
    return FontNames.back().second.get();
}

void THtGPFontCollection::AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style)
{
    if (!PrivateFontList)
        PrivateFontList = std::make_unique<TGPPrivateFonts>();
    // A QFile is loaded through its file name, and its stream is not read here.
    auto* File = qobject_cast<QFile*>(Stream);
    const TGPPrivateFontData* Data = File ? PrivateFontList->AddFont(Family, Style, File->fileName())
                                          : PrivateFontList->AddFontData(Family, Style, Stream);
    if (!Data)
        return;
    auto Custom = std::make_unique<THtCustomFontGP>();
    Custom->FontName = Family;
    Custom->FamilyName = Family;
    Custom->FontStyle = Style;
    // The key joins name and style, so "Foo Sans" with style bits 1 becomes "foo sans|1" and each
    // style has its own entry.
    Custom->FontNameLower = Family.toLower() + u'|' + QString::number(FontStyleBits(Style));
    // Fonts loaded from a file keep no bytes in their entry, so AddFontsFrom skips them.
    if (KeepFontData && !File)
        Custom->FontData = Data->FontData();
    // The key is read from the entry after the unique_ptr has let go of it, hence the plain
    // pointer.
    THtCustomFontGP* Added = Custom.release();
    CustomFonts.AddObject(Added->FontNameLower, Added);
}

void THtGPFontCollection::AddFontsFrom(THtFontCollection* Source)
{
    if (!Source || Source == this)
        return;
    int Pos = 0;
    while (const THtCustomFont* Font = Source->CustomFonts.NextObject(Pos)) {
        if (Font->FontData.isEmpty() || CustomFonts.GetObject(Font->FontNameLower))
            continue;
        // QBuffer needs a byte array it may modify, and the source entry is const. The copy is
        // declared first so that it outlives the stream.
        QByteArray Bytes = Font->FontData;
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadOnly);
        AddFontStream(Font->FontName, &Stream, Font->FontStyle);
    }
}

// AClass matters only to the call that creates the collection; later calls get the existing one.
// The returned pointer is dead once the application's clean-up has run.
THtGPFontCollection* SharedGPFontCollection(THtCanvasClass AClass)
{
    std::lock_guard Guard(Shared().Lock);
    if (!Shared().Collection)
        Shared().Collection = std::make_unique<THtGPFontCollection>(AClass, true);
    // Without an application object yet, the registration is left to a later call that finds one.
    if (!Shared().FreedWithApplication && QCoreApplication::instance()) {
        qAddPostRoutine(&FreeSharedCollection);
        Shared().FreedWithApplication = true;
    }
    return Shared().Collection.get();
}

// Never creates the collection: the answer is null before the first SharedGPFontCollection call
// and after the clean-up.
THtGPFontCollection* ExistingSharedGPFontCollection()
{
    std::lock_guard Guard(Shared().Lock);
    return Shared().Collection.get();
}
