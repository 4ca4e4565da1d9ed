#pragma once
// The command keys of a product as its scheme describes them: the `cmd`
// element (keys, value words, comments, summary captions, examples), the
// convert types of `converters` (the key "c") and the source extensions of
// `filter`. The table owns a fresh option set of the product's class.

#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/custom_properties.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TxmlNode;

// No option-set class has been registered for the product.
DECLARE_EXCEPTION(EPropertiesClass, Exception)

// Value table of a key read from XML. For an enumeration (or Boolean)
// property only value names of that enumeration are taken, stored as
// their ordinal.
class TXMLPropertyFormat : public TPropertyFormat
{
public:
    // PropName is resolved in Owner's option set; when it reaches no
    // property, Source is tried instead.
    TXMLPropertyFormat(const TConverterCommandKeys& Owner, const QString& Source, const QString& PropName);

    void Add(const QVariant& Value, const QString& LongName, const QString& ShortName,
             const QString& Description) override;

    bool IsEnumeration() const { return FEnumeration; }

private:
    bool FEnumeration = false;
    std::vector<std::pair<QString, int>> FValues;  // name, ordinal
};

// Value table of the convert-type key "c".
class TConverterPropertyFormat : public TPropertyFormat
{
public:
    QString GetItemDescription(const TPropertyRecord& Item) const override;
};

// Holds the table's own option set; a base so that the set exists before
// the key table is built over it and goes after it.
struct TXMLCommandKeysProperties
{
    std::unique_ptr<TCustomProperties> FOwnedProperties;
};

class TXMLCommandKeys : private TXMLCommandKeysProperties, public TConverterCommandKeys
{
public:
    // CmdXML: the `cmd` element; FilterNode and ConvNode may be null. The
    // elements stay owned by the scheme, which must outlive the table.
    // Raises EPropertiesClass when PropertiesClass is not set.
    TXMLCommandKeys(TxmlNode* CmdXML, TxmlNode* FilterNode, TxmlNode* ConvNode);
    ~TXMLCommandKeys() override;

    // A new option set of PropertiesClass.
    static std::unique_ptr<TCustomProperties> CreateProperties();

    bool IsKeyVisible(const TCommandRecord& Record) const override;
    QString GetSourceExtensions() const override { return FFilter; }
    bool IsDescribedKey(QObject* Instance, const TCommandRecord& Record) const override;
    QString GetKeyCaption(const TCommandRecord& Record) const override;
    QString FormatKeyValue(const QVariant& Value, const TCommandRecord& Record) const override;

    TxmlNode* CmdXML() const { return FCmdXML; }

    // The `ext` lists of the `item` children joined by ";", only the primary
    // ones when any item is primary.
    static QString ReadFilterExtensions(const TxmlNode* FilterNode);

private:
    void AddConvertKey(const TxmlNode* ConvNode);
    void LoadKeys();
    void AddXMLKey(TxmlNode* Key);

    TxmlNode* FCmdXML;
    QString FFilter;
};

// One value through a format string with one argument: integers, floats,
// texts, dates and Booleans. Raises EConvertError "Unsuported variant type"
// for any other kind and when the format does not fit the value.
QString FormatVariant(const QString& Format, const QVariant& Value);
