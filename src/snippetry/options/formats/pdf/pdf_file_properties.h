#pragma once
// The options of a PDF output (version, PDF/A, compression, fonts,
// linearization, split size) with its signature, encryption, document
// information and initial view, and the steps that apply them to a finished
// PDF file through the PDF kit.

#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/formats/pdf/pdf_info_properties.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

class TPdfKitDocument;

// Moves Source over Target, replacing it (copying across file systems);
// false when Target is left as it was.
bool MoveFileReplacing(const QString& Source, const QString& Target);

class TPDFSignProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString PFXFile MEMBER PFXFile)
    Q_PROPERTY(QString PFXPassword MEMBER PFXPassword)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString Contact MEMBER Contact)
    Q_PROPERTY(QString Reason MEMBER Reason)
    Q_PROPERTY(QString SignName MEMBER SignName)
    Q_CLASSINFO("password", "PFXPassword")

public:
    using QObject::QObject;

    // A PFX file, its password and a field name are all given.
    bool IsSign() const;

    QString PFXFile;
    QString PFXPassword;
    QString Location;
    QString Contact;
    QString Reason;
    QString SignName;
};

class TPDFEncryptProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsEncrypt READ IsEncrypt WRITE SetIsEncrypt)
    Q_PROPERTY(TPDFUserPermissions UserPermissions READ UserPermissions WRITE SetUserPermissions)
    Q_PROPERTY(QString OwnerPassword READ OwnerPassword WRITE SetOwnerPassword)
    Q_PROPERTY(QString UserPassword READ UserPassword WRITE SetUserPassword)
    Q_PROPERTY(TPDFEncryptionStrength Strength READ Strength WRITE SetStrength)
    Q_CLASSINFO("password", "OwnerPassword;UserPassword")

public:
    enum TPDFUserPermission
    {
        eupCopy = 0x01,
        eupModify = 0x02,
        eupPrint = 0x04,
        eupFormFill = 0x08,
        eupAnnotation = 0x10,
        eupAccessibility = 0x20,
        eupDocAssembly = 0x40,
        eupHighResPrint = 0x80
    };
    Q_DECLARE_FLAGS(TPDFUserPermissions, TPDFUserPermission)
    Q_FLAG(TPDFUserPermissions)
    // Weak strengths stay: they are choices of the file format.
    enum TPDFEncryptionStrength
    {
        es40,
        es128RC,
        es128AES,
        es256AES
    };
    Q_ENUM(TPDFEncryptionStrength)

    using QObject::QObject;

    // Becomes true when a non-empty password is written; clearing the
    // password leaves it.
    bool IsEncrypt() const { return FIsEncrypt; }
    void SetIsEncrypt(bool Value) { FIsEncrypt = Value; }
    TPDFUserPermissions UserPermissions() const { return FUserPermissions; }
    void SetUserPermissions(TPDFUserPermissions Value) { FUserPermissions = Value; }
    const QString& OwnerPassword() const { return FOwnerPassword; }
    void SetOwnerPassword(const QString& Value);
    const QString& UserPassword() const { return FUserPassword; }
    void SetUserPassword(const QString& Value);
    TPDFEncryptionStrength Strength() const { return FStrength; }
    void SetStrength(TPDFEncryptionStrength Value) { FStrength = Value; }

    // The kit's permission bits of UserPermissions.
    int KitPermissions() const;

private:
    bool FIsEncrypt = false;
    TPDFUserPermissions FUserPermissions;
    QString FOwnerPassword;
    QString FUserPassword;
    TPDFEncryptionStrength FStrength = es128RC;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPDFEncryptProperties::TPDFUserPermissions)

class TPDFViewProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TPDFPageLayout PageLayout READ PageLayout WRITE SetPageLayout)
    Q_PROPERTY(TPDFPageMode PageMode READ PageMode WRITE SetPageMode)
    Q_PROPERTY(TPDFZoomMode PageZoom READ PageZoom WRITE SetPageZoom)

public:
    enum TPDFPageLayout
    {
        plSinglePage,
        plOneColum,
        plTwoColumnsOddLeft,
        plTwoColumnsOddRight,
        plTwoPagesOddLeft,
        plTwoPagesOddRight,
        plNoPreference
    };
    Q_ENUM(TPDFPageLayout)
    enum TPDFPageMode
    {
        ppmNormalView,
        ppmShowOutlines,
        ppmShowThumbnails,
        ppmFullScreen,
        ppmShowOptionalContent,
        ppmShowAttachments
    };
    Q_ENUM(TPDFPageMode)
    enum TPDFZoomMode
    {
        pzmDefault,
        pzmFitWindow,
        pzmFitWidth,
        pzm10,
        pzm25,
        pzm50,
        pzm75,
        pzm100,
        pzm150,
        pzm200,
        pzm400
    };
    Q_ENUM(TPDFZoomMode)

    using QObject::QObject;

    TPDFPageLayout PageLayout() const { return FPageLayout; }
    void SetPageLayout(TPDFPageLayout Value) { FPageLayout = Value; }
    TPDFPageMode PageMode() const { return FPageMode; }
    void SetPageMode(TPDFPageMode Value) { FPageMode = Value; }
    TPDFZoomMode PageZoom() const { return FPageZoom; }
    void SetPageZoom(TPDFZoomMode Value) { FPageZoom = Value; }

    // No layout, normal view, default zoom.
    bool IsDefault() const;
    // Page mode, layout and the open action (page 1 at the zoom; none for
    // the default zoom) of a loaded document.
    void UpdateDocument(TPdfKitDocument& PDF) const;
    // The same for a file, saved over itself; a file that does not load is
    // left alone.
    void UpdateDocument(const QString& FileName) const;

private:
    TPDFPageLayout FPageLayout = plNoPreference;
    TPDFPageMode FPageMode = ppmNormalView;
    TPDFZoomMode FPageZoom = pzmDefault;
};

class TPDFFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(bool PDFA READ PDFA WRITE SetPDFA)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(QObject* Sign READ Sign)
    Q_PROPERTY(QObject* Encrypt READ Encrypt)
    Q_PROPERTY(QObject* Info READ Info)
    Q_PROPERTY(TPDFCompression Compression READ Compression WRITE SetCompression)
    Q_PROPERTY(TPDFOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TPDFFontEmbedding FontEmbedding READ FontEmbedding WRITE SetFontEmbedding)
    Q_PROPERTY(QObject* View READ View)
    Q_PROPERTY(qint64 SplitSize READ SplitSize WRITE SetSplitSize)
    Q_PROPERTY(QString cmdSplitSize READ cmdSplitSize WRITE SetcmdSplitSize STORED false)
    Q_CLASSINFO("default:Compression", "hcMaximum")
    Q_CLASSINFO("default:Options", "poFitToPage")
    Q_CLASSINFO("default:FontEmbedding", "feNone")

public:
    enum TPDFCompression
    {
        hcFastest,
        hcNormal,
        hcMaximum
    };
    Q_ENUM(TPDFCompression)
    enum TPDFOption
    {
        poFitToPage = 0x1,
        poNoSearchable = 0x2,
        poLinearized = 0x4
    };
    Q_DECLARE_FLAGS(TPDFOptions, TPDFOption)
    Q_FLAG(TPDFOptions)
    enum TPDFFontEmbedding
    {
        feNone,
        feFull,
        feSubset
    };
    Q_ENUM(TPDFFontEmbedding)

    // Registers the convert type "pdfa" with the owner: it converts to "pdf"
    // and sets PDFA.
    explicit TPDFFileProperties(TCustomProperties* AOwner = nullptr);
    ~TPDFFileProperties() override;

    // --- published options
    bool PDFA() const { return FPDFA; }
    void SetPDFA(bool Value) { FPDFA = Value; }
    // "1.2" .. "1.6". Writing takes the integer after the first "." (or the
    // whole text without one); outside 2..6 or no integer gives "1.4".
    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& Value);
    TPDFSignProperties* Sign() const { return FSign.get(); }
    TPDFEncryptProperties* Encrypt() const { return FEncrypt.get(); }
    TPDFInfoProperties* Info() const { return FInfo.get(); }
    TPDFCompression Compression() const { return FCompression; }
    void SetCompression(TPDFCompression Value) { FCompression = Value; }
    TPDFOptions Options() const { return FOptions; }
    void SetOptions(TPDFOptions Value) { FOptions = Value; }
    TPDFFontEmbedding FontEmbedding() const { return FFontEmbedding; }
    void SetFontEmbedding(TPDFFontEmbedding Value) { FFontEmbedding = Value; }
    TPDFViewProperties* View() const { return FView.get(); }
    // Bytes.
    qint64 SplitSize() const { return FSplitSize; }
    void SetSplitSize(qint64 Value) { FSplitSize = Value; }
    // SplitSize as a file-size text ("512", "1.50 MB"); writing reads such a
    // text back into bytes (K, M, G multiply by 1024, 1048576, 1073741824).
    QString cmdSplitSize() const;
    void SetcmdSplitSize(const QString& Value);

    int Features() const { return FFeatures; }
    void SetFeatures(int Value) { FFeatures = Value; }
    // The third character of Version as a number; 4 without one.
    int VersionInt() const;

    // Target PDF; "PDFEncryption" also needs PDFA off.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

    // --- finishing a PDF file (the kit's result codes are not checked
    // except where said)
    // Encrypts the file with the owner password (nothing without one), the
    // user password (the owner's when empty), no permissions and Strength.
    void EncryptFile(const QString& FileName) const;
    // Writes the document information (creator and producer "Brevanta" when
    // empty) into a loaded document.
    void SetInfo(TPdfKitDocument& PDF) const;
    // With a password: encrypts with the permissions (128-bit AES) and writes
    // the information; else writes the information alone.
    void FixProducer(const QString& FileName, const TPDFInfoProperties* AInfo) const;
    // With poLinearized: linearizes the file in place (the owner password
    // opens an encrypted one); the file stays as it was when that fails.
    void Linearize(const QString& FileName) const;

private:
    void InterceptPDFA(const QString& ConvertType);

    int FFeatures = 1;
    bool FPDFA = false;
    QString FVersion;
    std::unique_ptr<TPDFSignProperties> FSign;
    std::unique_ptr<TPDFEncryptProperties> FEncrypt;
    std::unique_ptr<TPDFInfoProperties> FInfo;
    TPDFCompression FCompression = hcMaximum;
    TPDFOptions FOptions = poFitToPage;
    TPDFFontEmbedding FFontEmbedding = feNone;
    std::unique_ptr<TPDFViewProperties> FView;
    qint64 FSplitSize = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPDFFileProperties::TPDFOptions)

using TPDFUserPermission = TPDFEncryptProperties::TPDFUserPermission;
using TPDFUserPermissions = TPDFEncryptProperties::TPDFUserPermissions;
using TPDFEncryptionStrength = TPDFEncryptProperties::TPDFEncryptionStrength;
using TPDFPageLayout = TPDFViewProperties::TPDFPageLayout;
using TPDFPageMode = TPDFViewProperties::TPDFPageMode;
using TPDFZoomMode = TPDFViewProperties::TPDFZoomMode;
using TPDFCompression = TPDFFileProperties::TPDFCompression;
using TPDFOption = TPDFFileProperties::TPDFOption;
using TPDFOptions = TPDFFileProperties::TPDFOptions;
using TPDFFontEmbedding = TPDFFileProperties::TPDFFontEmbedding;
using enum TPDFEncryptProperties::TPDFUserPermission;
using enum TPDFEncryptProperties::TPDFEncryptionStrength;
using enum TPDFViewProperties::TPDFPageLayout;
using enum TPDFViewProperties::TPDFPageMode;
using enum TPDFViewProperties::TPDFZoomMode;
using enum TPDFFileProperties::TPDFCompression;
using enum TPDFFileProperties::TPDFOption;
using enum TPDFFileProperties::TPDFFontEmbedding;
