#pragma once
// The loader of the Direct2D, DirectWrite and Direct3D 11 layer. The layer's
// library registers its exports by name (RegisterD2DExport; our own layer
// registers first, in LoadDirect2DLibraries); LoadDirect2DLibraries looks the
// names up once, as the Windows loader looks them up in the system libraries,
// and the process-wide helper creates the shared devices from them. Without a
// device or factory export creating the helper fails with a not-supported
// error, so the engine keeps its QPainter canvas.

#include "platform/core/errors.h"

#include <QString>

#include <memory>
#include <mutex>

DECLARE_EXCEPTION(ENotSupportedException, Exception)

using THtD2DExport = void (*)();

// The exports the loader asks for, by library.
struct THtD2DEntryPoints
{
    // "d3d11"
    THtD2DExport D3D11CreateDevice = nullptr;
    // "DWrite"
    THtD2DExport DWriteCreateFactory = nullptr;
    // "d2d1"
    THtD2DExport D2D1CreateFactory = nullptr;
    THtD2DExport D2D1MakeRotateMatrix = nullptr;
    THtD2DExport D2D1MakeSkewMatrix = nullptr;
    THtD2DExport D2D1IsMatrixInvertible = nullptr;
    THtD2DExport D2D1InvertMatrix = nullptr;
    THtD2DExport D2D1CreateDevice = nullptr;
    THtD2DExport D2D1CreateDeviceContext = nullptr;
    THtD2DExport D2D1ConvertColorSpace = nullptr;
    THtD2DExport D2D1SinCos = nullptr;
    THtD2DExport D2D1Tan = nullptr;
    THtD2DExport D2D1Vec3Length = nullptr;
};

// Called by the layer's start-up before LoadDirect2DLibraries; a later
// registration of the same name replaces the earlier one.
void RegisterD2DExport(const QString& Library, const QString& Name, THtD2DExport Export);
// Looks every export up once; later calls change nothing.
void LoadDirect2DLibraries();
const THtD2DEntryPoints& D2DEntryPoints();

// The devices all Direct2D canvases share. Created by D2DHelper only.
class THtD2DHelper
{
public:
    // Creates the devices; raises ENotSupportedException when the layer
    // lacks a device, a context or a text factory.
    THtD2DHelper();

    // Recreates the devices (after a lost device), under the helper's lock.
    void CreateDevices();

private:
    std::mutex FLock;
};

// The process-wide helper, created on first use; a failure propagates and
// leaves no helper, so the next call tries again.
THtD2DHelper& D2DHelper();
// Whether the helper can be created (its errors are swallowed).
bool Direct2DAvailable();
