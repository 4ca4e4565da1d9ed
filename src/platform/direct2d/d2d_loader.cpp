/*
 * Keeps a table of exports by name, copies the wanted ones into a fixed set of entry points, and
 * holds the one shared helper that checks them. The order matters: exports are registered first,
 * LoadDirect2DLibraries copies them a single time, and only then can D2DHelper succeed, since it
 * does not load anything itself.
 */
#include "platform/direct2d/d2d_loader.h"

#include "platform/direct2d/d2d_layer.h"

#include <QHash>

#include <utility>

namespace {
QHash<QString, THtD2DExport>& Exports()
{
    // Built on first use, so a registration made during static initialisation finds a constructed
    // table.
    static QHash<QString, THtD2DExport> Table;
    return Table;
}

THtD2DEntryPoints& EntryPoints()
{
    static THtD2DEntryPoints Points;
    return Points;
}

std::unique_ptr<THtD2DHelper>& HelperSlot()
{
    static std::unique_ptr<THtD2DHelper> Helper;
    return Helper;
}

THtD2DExport Find(const QString& Library, const QString& Name)
{
    // Only the library part ignores case: "DWrite" and "dwrite" give the same key, while the
    // export name must match exactly.
    return Exports().value(Library.toLower() + u'!' + Name, nullptr);
}
}  // namespace

void RegisterD2DExport(const QString& Library, const QString& Name, THtD2DExport Export)
{
    Exports().insert(Library.toLower() + u'!' + Name, Export);
}

void LoadDirect2DLibraries()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        // Has to run before the look-ups below, or they would miss the layer's exports.
        RegisterOwnDirect2DLayer();
        THtD2DEntryPoints& P = EntryPoints();
        P.D3D11CreateDevice = Find(QStringLiteral("d3d11"), QStringLiteral("D3D11CreateDevice"));
        P.DWriteCreateFactory = Find(QStringLiteral("DWrite"), QStringLiteral("DWriteCreateFactory"));
        const std::pair<THtD2DExport*, const char16_t*> D2D[] = {
            {&P.D2D1CreateFactory, u"D2D1CreateFactory"},
            {&P.D2D1MakeRotateMatrix, u"D2D1MakeRotateMatrix"},
            {&P.D2D1MakeSkewMatrix, u"D2D1MakeSkewMatrix"},
            {&P.D2D1IsMatrixInvertible, u"D2D1IsMatrixInvertible"},
            {&P.D2D1InvertMatrix, u"D2D1InvertMatrix"},
            {&P.D2D1CreateDevice, u"D2D1CreateDevice"},
            {&P.D2D1CreateDeviceContext, u"D2D1CreateDeviceContext"},
            {&P.D2D1ConvertColorSpace, u"D2D1ConvertColorSpace"},
            {&P.D2D1SinCos, u"D2D1SinCos"},
            {&P.D2D1Tan, u"D2D1Tan"},
            {&P.D2D1Vec3Length, u"D2D1Vec3Length"}};
        // A name that was not registered leaves its slot null.
        for (const auto& [Slot, Name] : D2D)
            *Slot = Find(QStringLiteral("d2d1"), QString::fromUtf16(Name));
    });
}

const THtD2DEntryPoints& D2DEntryPoints()
{
    return EntryPoints();
}

THtD2DHelper::THtD2DHelper()
{
    CreateDevices();
}

void THtD2DHelper::CreateDevices()
{
    // The mutex is not recursive, so a caller must not hold it already.
    std::lock_guard Guard(FLock);
    const THtD2DEntryPoints& P = D2DEntryPoints();
    // Without a device there is no immediate context to ask for; without
    // a factory of the text layer there is no text.
    if (!P.D3D11CreateDevice || !P.D2D1CreateFactory)
        throw ENotSupportedException(QStringLiteral("ID3D11DeviceContext not supported"));
    if (!P.DWriteCreateFactory)
        throw ENotSupportedException(QStringLiteral("IDWriteFactory not supported"));
}

THtD2DHelper& D2DHelper()
{
    std::unique_ptr<THtD2DHelper>& Helper = HelperSlot();
    if (!Helper)
        Helper = std::make_unique<THtD2DHelper>();
    return *Helper;
}

bool Direct2DAvailable()
{
    try {
        // On success the helper stays in its slot, so this check also creates it for later
        // callers.
        D2DHelper();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
