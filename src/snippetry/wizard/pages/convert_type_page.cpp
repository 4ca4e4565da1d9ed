/*
 * Offers the scheme's conversion targets as radio items and carries the choice between the wizard
 * and the option set. The constructor fills the group once and stores a convert value as the data
 * of each item. Load looks items up by that data and Save writes it back, so the captions take no
 * part in matching.
 */
#include "snippetry/wizard/pages/convert_type_page.h"

#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int OneColumnItems = 10;

}  // namespace

TConvertTypeWizardFrame::TConvertTypeWizardFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Convert to..."));
    rgConvert = new TRadioGroup(QStringLiteral("Convert to"), Client());
    rgConvert->setObjectName(QStringLiteral("rgConvert"));
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(rgConvert);
    Layout->addStretch();

    // Without a project, a scheme or a converters node the group stays empty, and Load and Save
    // then leave the convert value as it is.
    const TxmlNode* Scheme = ProjectData ? ProjectData->SchemeXML() : nullptr;
    if (const TxmlNode* Converters = Scheme ? Scheme->FindNode("converters") : nullptr) {
        for (const TxmlNode* Convert : *Converters) {
            if (Convert->IsName("convert"))
                rgConvert->AddItem(Convert->GetValues("name"), Convert->GetValues("value"));
        }
    }
    if (rgConvert->Count() > OneColumnItems)
        rgConvert->SetColumns(2);
    connect(rgConvert, &TRadioGroup::ItemIndexChanged, this, [this] { Changed(); });
}

void TConvertTypeWizardFrame::Load()
{
    const TFrameUpdate Loading(*this);
    TCommonWizardFrame::Load();
    // the detailed value ("PDF:Bookmarks") first, then the type alone
    for (const QString& Current : {Properties()->GetConvertValue(), Properties()->GetConvertTypeCmd()}) {
        // With the items "PDF" and "PDF:Bookmarks", a stored "pdf:bookmarks" is found in the first
        // pass; trying the type alone first would stop at the plain "PDF" item.
        for (int I = 0; I < rgConvert->Count(); ++I) {
            if (rgConvert->ItemData(I).toString().compare(Current, Qt::CaseInsensitive) == 0) {
                rgConvert->SetItemIndex(I);
                return;
            }
        }
    }
}

void TConvertTypeWizardFrame::Save()
{
    TCommonWizardFrame::Save();
    if (rgConvert->ItemIndex() >= 0)
        Properties()->SetConvertTypeStr(rgConvert->ItemData(rgConvert->ItemIndex()).toString());
}

void RegisterConvertTypePage()
{
    RegisterWizardFrame(FrameClassOf<TConvertTypeWizardFrame>(), QStringLiteral("ConvertType"));
}
