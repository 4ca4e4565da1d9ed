#pragma once
// The font unit's service for the canvases, the lock of its lazily built
// shared tables, and the unit's start-up and shut-down.

#include "pressbench/canvas/canvas.h"

#include <shared_mutex>

// The identity of the service interface, as the canvas declares it.
inline constexpr char HtFontServiceGUID[] = "{CE66A9F2-3DA1-4DB5-AEED-FC4A1E6435F5}";

// Stateless: every call works on a private font and may run on any thread.
class THtFontService : public IHtFontService
{
public:
    QByteArray ReplaceCMapToWOFF(const QByteArray& FontData, const THtCMap& CMap) override;
    QByteArray ConvertFromWOFF(const QByteArray& WOFFData, const QString& NewFamily) override;
};

// Many readers or one writer over the font tables built on first use.
// Raises EHtFontException before InitFontsUnit and after DoneFontsUnit.
std::shared_mutex& FontDataLock();
// True between InitFontsUnit and DoneFontsUnit.
bool FontsUnitStarted();

// Start-up: creates FontDataLock, builds the PDF encodings, loads the
// Unicode script and joining tables, then creates the service and registers
// it with the canvas. Shut-down frees the PostScript operator table, the
// glyph-name list, the feature-tag dictionary, the PDF encodings, the CMap
// cache, the lock and the Unicode tables; the canvas drops the service at
// its own shut-down.
void InitFontsUnit();
void DoneFontsUnit();
