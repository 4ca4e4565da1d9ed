/*
 * Implements the rules behind the PDF output options: when a signature or encryption counts as
 * requested, which versions are accepted and which wizard pages apply. The file options work with
 * the set that owns them: they register "pdfa" there, and when that type is chosen they switch the
 * owner to "pdf" and remember PDF/A in a flag.
 */
#include "snippetry/options/formats/pdf/pdf_file_properties.h"

#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/option_texts.h"

namespace {

constexpr int DefaultMinorVersion = 4;

}  // namespace

// --- TPDFSignProperties

bool TPDFSignProperties::IsSign() const
{
    return !PFXFile.isEmpty() && !PFXPassword.isEmpty() && !SignName.isEmpty();
}

// --- TPDFEncryptProperties

void TPDFEncryptProperties::SetOwnerPassword(const QString& Value)
{
    FOwnerPassword = Value;
    if (!Value.isEmpty())
        FIsEncrypt = true;
}

void TPDFEncryptProperties::SetUserPassword(const QString& Value)
{
    FUserPassword = Value;
    if (!Value.isEmpty())
        FIsEncrypt = true;
}

// --- TPDFViewProperties

bool TPDFViewProperties::IsDefault() const
{
    return FPageLayout == plNoPreference && FPageMode == ppmNormalView && FPageZoom == pzmDefault;
}

// --- TPDFFileProperties

TPDFFileProperties::TPDFFileProperties(TCustomProperties* AOwner)
    : TCustomFormatProperties(AOwner), FSign(std::make_unique<TPDFSignProperties>()),
      FEncrypt(std::make_unique<TPDFEncryptProperties>()), FInfo(std::make_unique<TPDFInfoProperties>()),
      FView(std::make_unique<TPDFViewProperties>())
{
    // Without an owner there is no convert type to intercept. The callback captures this, so the
    // object must outlive its use.
    if (FOwner)
        FOwner->RegisterConvertTypeInterceptor(QStringLiteral("pdfa"),
                                               [this](const QString& ConvertType) { InterceptPDFA(ConvertType); });
}

TPDFFileProperties::~TPDFFileProperties() = default;

void TPDFFileProperties::InterceptPDFA(const QString&)
{
    // FOwner is set here, since the callback is registered only with an owner.
    FOwner->SetConvertTypeStr(QStringLiteral("pdf"));
    FPDFA = true;
}

void TPDFFileProperties::SetVersion(const QString& Value)
{
    const qsizetype Dot = Value.indexOf(u'.');
    bool Ok = false;
    // "1.5" and "5" both give 5. "1.7" is out of range and "1.6.2" leaves "6.2", which is no
    // integer, so both end as "1.4".
    int Minor = (Dot >= 0 ? Value.mid(Dot + 1) : Value).toInt(&Ok);
    if (!Ok || Minor < 2 || Minor > 6)
        Minor = DefaultMinorVersion;
    FVersion = QStringLiteral("1.") + QString::number(Minor);
}

int TPDFFileProperties::VersionInt() const
{
    // FVersion is empty until SetVersion is called, hence the length test.
    return FVersion.size() >= 3 && FVersion[2].isDigit() ? FVersion[2].digitValue() : DefaultMinorVersion;
}

QString TPDFFileProperties::cmdSplitSize() const
{
    return FormatFileSize(true, FSplitSize);
}

void TPDFFileProperties::SetcmdSplitSize(const QString& Value)
{
    FSplitSize = StrToFileSize(Value);
}

bool TPDFFileProperties::ShowWizardPage(const QString& Page, TCustomProperties* Properties)
{
    if (!ConvertsToAny(Properties, {"PDF"}))
        return false;
    // The page name is compared without regard to case.
    if (Page.compare(QLatin1String("PDFEncryption"), Qt::CaseInsensitive) == 0)
        return !FPDFA;
    return true;
}
