#include "snippetry/options/txt_file_properties.h"

// --- TTextFont

void TTextFont::SetName(const QString& Value)
{
    FName = Value;
    FEnabled = true;
}

void TTextFont::SetSize(int Value)
{
    FSize = Value;
    FEnabled = true;
}

void TTextFont::SetCharSpacing(int Value)
{
    FCharSpacing = Value;
    FEnabled = true;
}

void TTextFont::SetStyle(TFontStyles Value)
{
    FStyle = Value;
    FEnabled = true;
}

// --- TTXTFileProperties

TTXTFileProperties::TTXTFileProperties(TCustomProperties* AOwner)
    : TCustomFormatProperties(AOwner), FFont(std::make_unique<TTextFont>())
{}

TTXTFileProperties::~TTXTFileProperties() = default;
