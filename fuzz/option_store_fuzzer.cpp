// Stored option sets from outside (settings and profile files): a settings
// tree is read, an option set of every property kind loads itself from its
// "Properties" key, then saves into a fresh store and loads that again.

#include "fuzz_support.h"

#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/custom_properties.h"

#include <QBuffer>
#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Outside any unnamed namespace: moc cannot name classes inside one.
class TFuzzFormatProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(int Compression MEMBER Compression)
    Q_PROPERTY(QString Author MEMBER Author)
    Q_PROPERTY(QString UserPassword MEMBER UserPassword)
    Q_CLASSINFO("password", "UserPassword")

public:
    using TCustomFormatProperties::TCustomFormatProperties;

    int Compression = 5;
    QString Author;
    // Listed under the "password" class info, so a nested set has a password option too.
    QString UserPassword;
};

// Loading and saving can find values through Qt's meta-object only if they are declared with
// Q_PROPERTY, so a new kind needs both a declaration and a field. The defaults below are what a
// property keeps when the settings give it no value.
class TFuzzProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TQuality Quality MEMBER Quality)
    Q_PROPERTY(TPageElements Elements READ GetElements WRITE SetElements)
    Q_PROPERTY(bool Recursive MEMBER Recursive)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(qint64 BigNumber MEMBER BigNumber)
    Q_PROPERTY(double Scale MEMBER Scale)
    Q_PROPERTY(QChar Delimiter MEMBER Delimiter)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QByteArray Charset MEMBER Charset)
    Q_PROPERTY(QVariant Extra MEMBER Extra)
    Q_PROPERTY(QString Pass MEMBER Pass)
    Q_PROPERTY(QStringList Recent MEMBER Recent)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* Missing READ Missing)
    Q_CLASSINFO("default:Recursive", "True")
    Q_CLASSINFO("password", "Pass")

public:
    // One bit each, so that values combine: the default of header and footer is 3.
    enum TPageElement
    {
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
    Q_ENUM(TQuality)

    TFuzzProperties() : FPDF(std::make_unique<TFuzzFormatProperties>(this)) {}

    // Elements goes through accessors where the other plain values use MEMBER, so both ways of
    // declaring a property are exercised.
    TPageElements GetElements() const { return Elements; }
    void SetElements(TPageElements Value) { Elements = Value; }
    // The pointer is lent, FPDF keeps ownership. The property has no WRITE, so the nested object
    // cannot be swapped, only its own properties changed.
    TFuzzFormatProperties* PDF() const { return FPDF.get(); }
    // An object property without an object: code walking the properties has to cope with null
    // here.
    QObject* Missing() const { return nullptr; }

    TQuality Quality = tqNormal;
    TPageElements Elements = {peHeader, peFooter};
    // Must agree with the "default:Recursive" class info above.
    bool Recursive = true;
    int Count = 3;
    qint64 BigNumber = 0;
    double Scale = 1.0;
    QChar Delimiter = u';';
    QString Title = QStringLiteral("Untitled");
    QByteArray Charset = "utf-8";
    QVariant Extra;
    QString Pass;
    QStringList Recent;

private:
    // Members are destroyed before the base class part, so the nested set never outlives the
    // object whose pointer it was given.
    std::unique_ptr<TFuzzFormatProperties> FPDF;
};

namespace {

// Password options are protected with a per-user key file: it is made in a
// private configuration folder, never in the user's own.
void UsePrivateConfig()
{
    // Static, so the folder lasts as long as the process; the X characters are replaced to make a
    // unique name, which keeps parallel runs apart.
    static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/axfuzz-config-XXXXXX"));
    // Going on without the folder would leave the user's own configuration in use, hence the
    // abort.
    if (!Dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        std::abort();
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    // Has to come before the first option set is loaded or saved. The comma expression only gives
    // the static a value, so the folder is set up once.
    static const bool Configured = (UsePrivateConfig(), true);
    (void)Configured;
    try {
        QBuffer Stream;
        Stream.setData(fuzz::Bytes(Data, Size));
        Stream.open(QIODevice::ReadOnly);
        // Ini works on a raw pointer into this tree, so the tree is declared first and destroyed
        // last.
        const std::unique_ptr<TxmlNode> Tree = LoadXmlStream(&Stream);
        TXMLIni Ini(Tree.get());
        Ini.SetReadOnly(true);
        TFuzzProperties Props;
        // Without the key Props keeps its defaults, and the save and second load below still run
        // with them.
        if (Ini.OpenKey(QStringLiteral("Properties"), false))
            Props.LoadFromIni(Ini);

        TxmlNode Root;
        TXMLIni Store(&Root);
        Store.OpenKey(QStringLiteral("Properties"), true);
        Props.SaveToIni(Store);
        // A new object starts from the defaults, so nothing left over from Props can hide a value
        // missing in the store. The key opened for saving is still the current one.
        TFuzzProperties Again;
        Again.LoadFromIni(Store);
    } catch (const Exception&) {
    }
    return 0;
}

#include "option_store_fuzzer.moc"
