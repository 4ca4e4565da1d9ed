/*
 * Builds the option sets the tests read and write. Each owner creates its groups in its
 * constructor and hands itself to them, while the nested option set receives just the creation
 * mode. Setting the convert type also derives the file extension from the name of the enumeration
 * value, so the two change together.
 */
#include "test_options.h"

#include <QMetaEnum>

TTestFormatProperties::TTestFormatProperties(TCustomProperties* AOwner) : TCustomFormatProperties(AOwner)
{}

bool TTestFormatProperties::IsCmdKeyVisible(const QString& PropName)
{
    return PropName.compare(u"Compression", Qt::CaseInsensitive) != 0;
}

bool TTestFormatProperties::ShowWizardPage(const QString& Page, TCustomProperties*)
{
    LastPage = Page;
    return ShowPages;
}

TTestSubProperties::TTestSubProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FFilter(std::make_unique<TTestImageProperties>(this))
{}

TTestProperties::TTestProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FPDF(std::make_unique<TTestFormatProperties>(this)),
      FTIFF(std::make_unique<TTestFormatProperties>(this)), FJPEG(std::make_unique<TTestFormatProperties>(this)),
      FImage(std::make_unique<TTestImageProperties>(this)), FPaper(std::make_unique<TTestFormatProperties>(this)),
      FDoc(std::make_unique<TTestFormatProperties>(this)), FMail(std::make_unique<TTestSubProperties>(Mode))
{
    // Goes through the setter so that DefaultExt starts as "pdf"; the initializer of FConvertType
    // would not touch it.
    SetConvertType(ctPDF);
}

void TTestProperties::SetConvertType(TTestConvertType Value)
{
    FConvertType = Value;
    // ctTIFF has the key "ctTIFF"; mid(2) drops "ct" and toLower leaves "tiff". A value outside
    // the enumeration has a null key and gives an empty extension.
    DefaultExt = QString::fromLatin1(QMetaEnum::fromType<TTestConvertType>().valueToKey(Value)).mid(2).toLower();
}

bool TTestProperties::CmdKeyVisible(const QString& PropName)
{
    return PropName.compare(u"Silent", Qt::CaseInsensitive) != 0;
}
