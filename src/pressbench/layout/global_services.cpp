/*
 * Keeps one shared THtGlobal, handed out by GetHtGlobal, through which documents get text files,
 * images and a common style sheet. GlobalLock covers the creation and release of that instance,
 * FLock its style sheet and its list of virtual image sources. StartLayoutServices registers the
 * "_resource" source; GetImage then splits a Url at the first slash and passes the rest to the
 * source named before it. LayoutUnitShutdown clears the shared services and gives up the module's
 * own reference.
 */
#include "pressbench/layout/global_services.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/image_loader.h"
#include "pressbench/layout/local_files.h"
#include "pressbench/layout/self_styles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Serialises the creation of the one instance.
std::mutex GlobalLock;
THtGlobal* Instance = nullptr;  // registered by the constructor
TComPtr<IHtGlobal> ModuleReference;

QString ProgramFolder()
{
    // applicationDirPath needs an application object; without one the folder is empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

}  // namespace

THtGlobal::THtGlobal()
{
    const std::lock_guard Guard(FLock);
    // A second instance is refused here, so new instances must come from GetHtGlobal, which
    // creates one only while none is registered.
    if (Instance)
        throw Exception(QStringLiteral("Only single instance of THtGlobal is allowed"));
    Instance = this;
    FScriptAdapterClass = [] { return std::make_unique<THtScriptAdapter>(); };
}

THtGlobal::~THtGlobal()
{
    if (Instance == this)
        Instance = nullptr;
}

THtScriptAdapterFactory THtGlobal::GetScriptAdapterClass() const
{
    return Read(FScriptAdapterClass);
}

void THtGlobal::SetScriptAdapterClass(THtScriptAdapterFactory Value)
{
    Write(FScriptAdapterClass, std::move(Value));
}

THtGetUrlEvent THtGlobal::GetOnGetURL() const
{
    return Read(FOnGetUrl);
}

void THtGlobal::SetOnGetURL(THtGetUrlEvent Handler)
{
    Write(FOnGetUrl, std::move(Handler));
}

QStringList THtGlobal::GetStyles() const
{
    return Read(FStyles);
}

void THtGlobal::SetStyles(const QStringList& Lines)
{
    Write(FStyles, Lines);
}

void THtGlobal::GetURL(THtDocument* Sender, const QString& Url, QString& Result, TElement* Element)
{
    // A handler replaces the default reading entirely, Result included. The local copy stays valid
    // during the call even if another handler is set meanwhile.
    if (const THtGetUrlEvent Handler = GetOnGetURL()) {
        Handler(Sender, Url, Result, Element);
        return;
    }
    Result.clear();
    QString Name = DecodeFormURL(Url);
    // A name with a colon or a leading double slash or backslash counts as complete. Others are
    // put behind the folder of the current file: "b.css" in a document "/docs/a.html" becomes
    // "/docs/b.css".
    if (!Name.contains(u':') && !Name.startsWith(u"\\\\") && !Name.startsWith(u"//")) {
        const QString Folder =
            Sender && !Sender->CurrentFile.isEmpty() ? QFileInfo(Sender->CurrentFile).absolutePath() : ProgramFolder();
        Name = Folder + u'/' + Name;
    }
    if (!Name.startsWith(u"//"))
        ReadLocalTextFile(Name, Result);
}

void THtGlobal::LoadImage(THtDocument* Doc, const QString& Url, bool IsInline, void* Image)
{
    // The cast is unchecked, so Image must point to a THtImage.
    HtImageLoader().LoadImage(Url, Doc, IsInline, static_cast<THtImage*>(Image));
}

void THtGlobal::UnsubscribeLoads(THtDocument* Doc)
{
    // Asks only for an existing loader, so that unsubscribing does not create one.
    if (THtImageLoader* Loader = HtImageLoaderIfAny())
        Loader->Unsubscribe(Doc);
}

TCSSStyleSheet* THtGlobal::StyleSheet()
{
    const std::lock_guard Guard(FLock);
    if (!FStyleSheet) {
        FStyleSheet = std::make_unique<TCSSStyleSheet>();
        FStyleSheet->Parse(FStyles.join(u'\n'));
        // FParsedLines is the index of the last line parsed: after three lines it is 2, and the
        // next call starts with index 3.
        FParsedLines = int(FStyles.size()) - 1;
    }
    QString Added;
    for (int i = FParsedLines + 1; i < FStyles.size(); ++i)
        Added += FStyles[i];
    FStyleSheet->Parse(Added);
    FParsedLines = int(FStyles.size()) - 1;
    return FStyleSheet.get();
}

THtVirtualImageSource* THtGlobal::FindSource(const QString& LowerName) const
{
    // Callers must hold FLock and pass the name in lower case, as it was registered. Of two
    // sources with one name, the first registered is found.
    for (const auto& [Name, Source] : FVirtualSources)
        if (Name == LowerName)
            return Source.get();
    return nullptr;
}

bool THtGlobal::IsVirtualImage(const QString& Url)
{
    const QString Lower = Url.toLower();
    const std::lock_guard Guard(FLock);
    return FindSource(Lower.left(Lower.indexOf(u'/'))) != nullptr;
}

bool THtGlobal::GetImage(THtDocument* Sender, const QString& Url, QByteArray& ImageData)
{
    const qsizetype Slash = Url.indexOf(u'/');
    const QString Rest = Slash < 0 ? QString() : Url.mid(Slash + 1);
    THtVirtualImageSource* Source = nullptr;
    {
        // The lock covers only the lookup, so reading an image does not block other users of the
        // lock. The list holds unique_ptr, so Source stays valid when the list grows.
        const std::lock_guard Guard(FLock);
        Source = FindSource(Url.left(Slash).toLower());
    }
    return Source && Source->GetImage(Rest, ImageData, Sender ? Sender->DPI : 96);
}

void THtGlobal::RegisterVirtualImageSource(const QString& SourceName, std::unique_ptr<THtVirtualImageSource> Source)
{
    const std::lock_guard Guard(FLock);
    FVirtualSources.emplace_back(SourceName.toLower(), std::move(Source));
}

TComPtr<IHtGlobal> GetHtGlobal()
{
    const std::lock_guard Guard(GlobalLock);
    if (!Instance)
        ModuleReference = TComPtr<IHtGlobal>(new THtGlobal());
    Instance->AddRef();
    return TComPtr<IHtGlobal>(Instance);
}

bool HtGlobalExists()
{
    const std::lock_guard Guard(GlobalLock);
    return Instance != nullptr;
}

// ---------------------------------------------------------------------------
// "_resource"

bool THtVirtualImageRes::SafeResourceName(const QString& Name)
{
    if (Name.isEmpty() || Name.startsWith(u'.'))
        return false;
    // Only ASCII letters, digits, "_", "." and "-" pass. A slash is refused, so the name stays a
    // single path part.
    for (const QChar C : Name)
        if (!(C.isLetterOrNumber() && C.unicode() < 128) && C != u'_' && C != u'.' && C != u'-')
            return false;
    return true;
}

QString THtVirtualImageRes::TypeFolder(const QString& Type)
{
    bool IsNumber = false;
    const int Number = Type.toInt(&IsNumber);
    if (!IsNumber)
        return SafeResourceName(Type) ? Type : QString();
    // "10" gives "rcdata", "7" stays "7", and "0" or a negative number gives an empty folder,
    // which makes GetImage fail.
    switch (Number) {
    case 2: return QStringLiteral("bitmap");
    case 10: return QStringLiteral("rcdata");
    default: return Number > 0 ? QString::number(Number) : QString();
    }
}

bool THtVirtualImageRes::GetImage(const QString& Url, QByteArray& ImageData, int /*DPI*/)
{
    try {
        // The part behind the colon is the type: "logo:10" looks for ":/rcdata/logo" and then for
        // rcdata/logo in the program folder. Without a colon the type is 2.
        const qsizetype Colon = Url.indexOf(u':');
        const QString Name = Colon < 0 ? Url : Url.left(Colon);
        const QString Folder = TypeFolder(Colon < 0 ? QStringLiteral("2") : Url.mid(Colon + 1));
        if (Folder.isEmpty() || !SafeResourceName(Name))
            return false;
        QFile Resource(QStringLiteral(":/") + Folder + u'/' + Name);
        if (Resource.open(QIODevice::ReadOnly)) {
            ImageData = Resource.readAll();
            return true;
        }
        return ReadLocalFile(ProgramFolder() + u'/' + Folder + u'/' + Name, ImageData);
    } catch (...) {
        // An exception is reported like an image that was not found.
        return false;
    }
}

// ---------------------------------------------------------------------------
// Unit start and end

void StartLayoutServices()
{
    ElementSelfStyles();
    DocumentSheetCache();
    LayoutElementClasses();
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    // The test keeps a repeated start from registering the source twice.
    if (!Global->IsVirtualImage(QStringLiteral("_resource/")))
        Global->RegisterVirtualImageSource(QStringLiteral("_resource"), std::make_unique<THtVirtualImageRes>());
}

void LayoutUnitShutdown()
{
    // Each step runs even when an earlier one fails.
    const auto Guarded = [](auto Step) {
        try {
            Step();
        } catch (...) {
        }
    };
    Guarded(ShutdownHtImageLoader);
    Guarded(ClearElementClasses);
    Guarded([] { ElementSelfStyles().Clear(); });
    Guarded([] { DocumentSheetCache().Clear(); });
    Guarded([] {
        // Reset may destroy the instance while this lock is held, so the destructor must not take
        // GlobalLock. If others still hold references, the instance lives on.
        const std::lock_guard Guard(GlobalLock);
        ModuleReference.Reset();
    });
}
