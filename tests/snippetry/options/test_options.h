/*
 * Exposes members and accessors as Qt properties, so that code working through the meta-object can
 * read and write them by name. TTestProperties owns its groups and the nested option set through
 * unique pointers and offers them as QObject properties without a setter, so a path like
 * PDF.Compression leads through the group to its member. The command texts marked STORED false
 * hold no data: reading builds them from another member and writing changes that member. Class
 * info entries carry defaults as text and name the password property.
 */
#pragma once
// Option classes for the tests of the option model: an option set with a
// property of every kind the converters use, format groups, and a nested
// option set.

#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/custom_properties.h"

#include <QByteArray>
#include <QChar>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// A format group with a command-key filter of its own, a password, a
// "cmd" option (kept in groups) and a settable answer for wizard pages.
class TTestFormatProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(int Compression MEMBER Compression)
    Q_PROPERTY(QString Author MEMBER Author)
    Q_PROPERTY(QString UserPassword MEMBER UserPassword)
    Q_PROPERTY(bool cmdAutoRotate MEMBER cmdAutoRotate)
    Q_PROPERTY(QString SizeCmd READ SizeCmd WRITE SetSizeCmd STORED false)
    Q_CLASSINFO("password", "UserPassword")

public:
    explicit TTestFormatProperties(TCustomProperties* AOwner = nullptr);

    // Hides the key of Compression.
    Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

    // A view of Compression: 5 reads as "5x".
    QString SizeCmd() const { return QString::number(Compression) + u'x'; }
    // Takes the text before the first 'x', so "9x" and "9" both set 9. Text that is no integer
    // sets 0, because toInt returns 0 when it fails.
    void SetSizeCmd(const QString& Value) { Compression = Value.section(u'x', 0, 0).toInt(); }

    int Compression = 5;
    QString Author;
    QString UserPassword;
    bool cmdAutoRotate = false;
    bool ShowPages = true;
    QString LastPage;  // the page ShowWizardPage was last asked about
};

// A group without a command-key filter.
class TTestImageProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(int Dpi MEMBER Dpi)

public:
    using TCustomFormatProperties::TCustomFormatProperties;
    int Dpi = 300;
};

// An option set nested in another one.
class TTestSubProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QString Server MEMBER Server)
    Q_PROPERTY(QObject* Filter READ Filter)

public:
    explicit TTestSubProperties(TPropertiesCreateMode Mode = pcmCreate);
    // Lends the group; this object keeps ownership, so the pointer is valid as long as the option
    // set lives.
    QObject* Filter() const { return FFilter.get(); }

    QString Server = QStringLiteral("localhost");

private:
    std::unique_ptr<TTestImageProperties> FFilter;
};

// Puts stored, computed, read-only and object properties side by side in one class. The defaults
// given in the class info for Recursive and Silent repeat the member initializers as text, so a
// change to one needs the same change to the other.
class TTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TTestConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(TPageElements Elements READ GetElements WRITE SetElements)
    Q_PROPERTY(TQuality Quality MEMBER Quality)
    Q_PROPERTY(bool Recursive MEMBER Recursive)
    Q_PROPERTY(bool Silent MEMBER Silent)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(qint64 BigNumber MEMBER BigNumber)
    Q_PROPERTY(double Scale MEMBER Scale)
    Q_PROPERTY(QChar Delimiter MEMBER Delimiter)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QByteArray Charset MEMBER Charset)
    Q_PROPERTY(QVariant Extra MEMBER Extra)
    Q_PROPERTY(QString Pass MEMBER Pass)
    Q_PROPERTY(QStringList Recent MEMBER Recent)
    Q_PROPERTY(QString FontCmd READ FontCmd WRITE SetFontCmd STORED false)
    Q_PROPERTY(bool cmdLastCounter MEMBER cmdLastCounter)
    Q_PROPERTY(int wizardPageIndex MEMBER wizardPageIndex)
    Q_PROPERTY(int PageCount READ PageCount)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* Image READ Image)
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(QObject* Doc READ Doc)
    Q_PROPERTY(QObject* Mail READ Mail)
    Q_PROPERTY(QObject* Missing READ Missing)
    Q_CLASSINFO("default:Recursive", "True")
    Q_CLASSINFO("default:Silent", "False")
    Q_CLASSINFO("password", "Pass")

public:
    // The spelling of the names counts: SetConvertType cuts two characters off the key to form
    // DefaultExt, so a new value needs a two-letter prefix too.
    enum TTestConvertType
    {
        ctPDF,
        ctTIFF,
        ctJPEG,
        ctDOC,
        ctCSV,
        ctTXT
    };
    Q_ENUM(TTestConvertType)
    enum TPageElement
    {
        // One bit for each element, so that TPageElements can hold combinations: header and footer
        // together are 0x3.
        peHeader = 0x1,
        peFooter = 0x2,
        peWatermark = 0x4
    };
    Q_DECLARE_FLAGS(TPageElements, TPageElement)
    Q_FLAG(TPageElements)
    enum TQuality
    {
        tqLow,
        tqNormal,
        tqHigh
    };
    // Registers the value names with the meta-object, which lets text such as "tqHigh" be turned
    // into a value.
    Q_ENUM(TQuality)

    explicit TTestProperties(TPropertiesCreateMode Mode = pcmCreate);

    TTestConvertType ConvertType() const { return FConvertType; }
    // Keeps DefaultExt in step: the name without "ct", in lower case.
    void SetConvertType(TTestConvertType Value);
    // The size part is fixed: the title "Arial" reads as "Arial,10".
    QString FontCmd() const { return Title + QStringLiteral(",10"); }
    // Keeps the text before the first comma and drops the rest, so writing "Arial,12" and reading
    // back gives "Arial,10".
    void SetFontCmd(const QString& Value) { Title = Value.section(u',', 0, 0); }
    // Its property has no WRITE accessor, so a write through the meta-object fails and the value
    // stays 7.
    int PageCount() const { return 7; }
    TPageElements GetElements() const { return Elements; }
    void SetElements(TPageElements Value) { Elements = Value; }

    TTestFormatProperties* PDF() const { return FPDF.get(); }
    TTestFormatProperties* TIFF() const { return FTIFF.get(); }
    TTestFormatProperties* JPEG() const { return FJPEG.get(); }
    TTestImageProperties* Image() const { return FImage.get(); }
    TTestFormatProperties* Paper() const { return FPaper.get(); }
    TTestFormatProperties* Doc() const { return FDoc.get(); }
    TTestSubProperties* Mail() const { return FMail.get(); }
    // An object property that is always null, for paths such as Missing.Any that lead to no
    // object.
    QObject* Missing() const { return nullptr; }

    // Hides the key of Silent.
    bool CmdKeyVisible(const QString& PropName) override;
    // FIgnoreProps is inherited; this gives tests a public way to set it.
    void SetIgnoreProps(const QString& Value) { FIgnoreProps = Value; }

    // Starts as 0x3, with the watermark bit off.
    TPageElements Elements = {peHeader, peFooter};
    TQuality Quality = tqNormal;
    bool Recursive = true;
    bool Silent = false;
    int Count = 3;
    qint64 BigNumber = 0;
    double Scale = 1.0;
    QChar Delimiter = u';';
    QString Title = QStringLiteral("Untitled");
    QByteArray Charset = "utf-8";
    QVariant Extra;
    QString Pass;
    QStringList Recent;
    bool cmdLastCounter = false;
    int wizardPageIndex = 0;

private:
    // Change it through SetConvertType; a direct write would leave DefaultExt at the extension of
    // the previous type.
    TTestConvertType FConvertType = ctPDF;
    // The groups are created in the constructor and not replaced by the code here, so the raw
    // pointers from the getters stay valid until this object is destroyed.
    std::unique_ptr<TTestFormatProperties> FPDF;
    std::unique_ptr<TTestFormatProperties> FTIFF;
    std::unique_ptr<TTestFormatProperties> FJPEG;
    std::unique_ptr<TTestImageProperties> FImage;
    std::unique_ptr<TTestFormatProperties> FPaper;
    std::unique_ptr<TTestFormatProperties> FDoc;
    std::unique_ptr<TTestSubProperties> FMail;
};

// A class that persists no ConvertType of its own.
class TPlainProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(int Level MEMBER Level)

public:
    using TCustomProperties::TCustomProperties;
    int Level = 1;
};
