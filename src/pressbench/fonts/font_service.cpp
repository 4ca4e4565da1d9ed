#include "pressbench/fonts/font_service.h"

#include "pressbench/fonts/layout_tables.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/unicode_tables.h"

#include <memory>

namespace {

std::unique_ptr<std::shared_mutex> UnitLock;

}  // namespace

QByteArray THtFontService::ReplaceCMapToWOFF(const QByteArray& /*FontData*/, const THtCMap& /*CMap*/)
{
    // Rebuilding a character map from a base font's map needs the font
    // conversions that build TrueType fonts, which this build does not have.
    throw EHtFontException(QStringLiteral("Rebuilding the character map of a font is not supported"));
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
    LoadUnicodeTables();
    THtCanvas::RegisterFontService(std::make_shared<THtFontService>());
}

void DoneFontsUnit()
{
    ReleaseFeatureDictionary();
    UnitLock.reset();
    ReleaseUnicodeTables();
}
