/*
 * Starts and stops the font unit and forwards the canvas service's calls to TOTFFont. The lock
 * pointer doubles as the started flag: InitFontsUnit sets it first, and DoneFontsUnit clears it
 * after releasing the tables built on first use.
 */
#include "pressbench/fonts/font_service.h"

#include "pressbench/fonts/glyph_names.h"
#include "pressbench/fonts/layout_tables.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/pdf_encodings.h"
#include "pressbench/fonts/predefined_cmaps.h"
#include "pressbench/fonts/ps_processor.h"
#include "pressbench/fonts/unicode_tables.h"

#include <memory>
#include <mutex>

namespace {

std::unique_ptr<std::shared_mutex> UnitLock;

}  // namespace

QByteArray THtFontService::ReplaceCMapToWOFF(const QByteArray& FontData, const THtCMap& CMap)
{
    // The service gets no PDF font description: the font keeps its metrics.
    return TOTFFont::ReplaceCMapToWOFF(FontData, nullptr, &CMap);
}

QByteArray THtFontService::ConvertFromWOFF(const QByteArray& WOFFData, const QString& NewFamily)
{
    return TOTFFont::ConvertFromWOFF(WOFFData, NewFamily);
}

std::shared_mutex& FontDataLock()
{
    if (!UnitLock)
        throw EHtFontException(QStringLiteral("The font unit is not started"));
    return *UnitLock;
}

bool FontsUnitStarted()
{
    return UnitLock != nullptr;
}

void InitFontsUnit()
{
    UnitLock = std::make_unique<std::shared_mutex>();
    {
        // This thread holds the write lock during the build, and a shared_mutex is not recursive,
        // so BuildPDFEncodings must not take FontDataLock itself.
        std::unique_lock Writer(*UnitLock);
        BuildPDFEncodings();
    }
    LoadUnicodeTables();
    THtCanvas::RegisterFontService(std::make_shared<THtFontService>());
}

void DoneFontsUnit()
{
    ReleasePSOperators();
    ReleaseAdobeGlyphList();
    ReleaseFeatureDictionary();
    ReleasePDFEncodings();
    ReleasePredefinedCMaps();
    // No thread may still hold or wait for the lock here, since destroying it then is undefined
    // behaviour.
    UnitLock.reset();
    ReleaseUnicodeTables();
}
