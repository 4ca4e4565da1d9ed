#include "snippetry/options/custom_format_properties.h"

#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/property_walker.h"

TCustomFormatProperties::TCustomFormatProperties(TCustomProperties* AOwner) : FOwner(AOwner)
{}

bool TCustomFormatProperties::ShowWizardPage(const QString&, TCustomProperties*)
{
    return true;
}

void TCustomFormatProperties::Assign(TCustomFormatProperties* AProps)
{
    if (!AProps || AProps == this)
        return;
    TPropertyList List;
    EnumPublishedProps(this, List);
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey(QStringLiteral("props"), true);
    WritePropsToIni(Ini, List, AProps);
    ReadPropsFromIni(Ini, List, this);
}
