#include "snippetry/app/snippetry_project_data.h"

#include "platform/core/app_path.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/wizard/termination.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The code wizard's own pages: put in front of the product's pages, and
// after them.
const QString FirstPagesFile = QStringLiteral("axSnippetry.xml");
const QString LastPagesFile = QStringLiteral("AXCodeGen.xml");

std::vector<TxmlNode*> PageChildren(const TxmlNode* Wizard)
{
    std::vector<TxmlNode*> Pages;
    for (TxmlNode* Child : *Wizard) {
        if (Child->IsName("page"))
            Pages.push_back(Child);
    }
    return Pages;
}

// Removes the first page of Wizard whose attribute Attr is "finish" in any
// letter case.
void RemoveFinishPage(TxmlNode* Wizard, const QByteArray& Attr)
{
    for (TxmlNode* Page : PageChildren(Wizard)) {
        if (Page->GetValues(Attr).compare(QLatin1String("finish"), Qt::CaseInsensitive) == 0) {
            Wizard->Delete(Page);
            return;
        }
    }
}

}  // namespace

const std::array<TProjectScheme, 7> ProjectSchemes = {{
    {QStringLiteral("Platen"), QStringLiteral("pdf"), QStringLiteral("TPDFPrintProperties")},
    {QStringLiteral("Missive"), QStringLiteral("eml"), QStringLiteral("TEMLProperties")},
    {QStringLiteral("Ledgerline"), QStringLiteral("xls"), QStringLiteral("TXLSConvertProperties")},
    {QStringLiteral("Vellum"), QStringLiteral("pdf"), QStringLiteral("TPDFConvertProperties")},
    {QStringLiteral("Weftmark"), QStringLiteral("html"), QStringLiteral("THTMLConvertProperties")},
    {QStringLiteral("Quirewell"), QStringLiteral("doc"), QStringLiteral("TDocConvertProperties")},
    {QStringLiteral("Draftmere"), QStringLiteral("dxf"), QStringLiteral("TCADConvertProperties")},
}};

const std::array<TProjectScheme, 3> FurtherProductSchemes = {{
    {QStringLiteral("Tabulet"), QStringLiteral("csv"), QStringLiteral("TXLSConvertProperties")},
    {QStringLiteral("PlenarConverter"), QStringLiteral("pst"), QStringLiteral("TEMLProperties")},
    // the PDF splitter's keys and "PDF:<method>" targets are those of the PDF converter's options
    {QStringLiteral("Cleavon"), QStringLiteral("pdf"), QStringLiteral("TPDFConvertProperties")},
}};

QString FindInstalledScheme()
{
    const QString Folder = AppPath();
    for (const TProjectScheme& Row : ProjectSchemes) {
        for (const char* Suffix : {"X.exe", "X64.exe"}) {
            if (QFileInfo(Folder + Row.Name + QLatin1String(Suffix)).isFile())
                return Row.Name;
        }
    }
    throw EProductNotFound(QStringLiteral("Can not determine product"));
}

// ------------------------------------------------------------ TPlenarWizardProjectData

TPlenarWizardProjectData::TPlenarWizardProjectData(QStringList Arguments) : FArguments(std::move(Arguments))
{}

void TPlenarWizardProjectData::DataModuleCreate()
{
    if (!Slave()) {
        SetScheme(FArguments.size() >= 2 ? FArguments.at(1) : FindInstalledScheme());
        SchemeName = FScheme;
        SelectProduct();
    }
    TProjectData::DataModuleCreate();
}

void TPlenarWizardProjectData::SetScheme(const QString& Value)
{
    FScheme = Value;
    if (FScheme.endsWith(u'X'))
        FScheme.chop(1);
}

void TPlenarWizardProjectData::SelectProduct()
{
    const auto Matches = [this](const TProjectScheme& Row) {
        return Row.Name.compare(FScheme, Qt::CaseInsensitive) == 0;
    };
    const TProjectScheme* Row = nullptr;
    if (const auto Found = std::find_if(ProjectSchemes.begin(), ProjectSchemes.end(), Matches);
        Found != ProjectSchemes.end())
        Row = &*Found;
    else if (const auto Further = std::find_if(FurtherProductSchemes.begin(), FurtherProductSchemes.end(), Matches);
             Further != FurtherProductSchemes.end())
        Row = &*Further;
    // a product whose options are not part of the program counts as unknown
    if (const TCustomPropertiesClass Class = Row ? OptionClasses().Find(Row->Props) : TCustomPropertiesClass{}) {
        PropertiesClass = Class;
        FProjectScheme = *Row;
    }
}

// ------------------------------------------------------------ TSnippetryProjectData

TSnippetryProjectData::TSnippetryProjectData(QStringList Arguments) : TPlenarWizardProjectData(std::move(Arguments))
{}

void TSnippetryProjectData::DataModuleCreate()
{
    if (Arguments().size() >= 3)
        FPreferredLanguage = Arguments().at(2);
    TPlenarWizardProjectData::DataModuleCreate();
    if (Slave())
        return;
    if (FSchemeXML && FSchemeXML->FindNode("wizard") && !FSchemeXML->FindNode("cmd")) {
        // its wizard would run with nothing to generate
        RequestTermination();
        throw ENotAProduct(SchemeName + QStringLiteral(" is not a product"));
    }
    MergeCodeWizardPages();
}

void TSnippetryProjectData::MergeCodeWizardPages()
{
    TxmlNode* Wizard = FSchemeXML ? FSchemeXML->FindNode("wizard") : nullptr;
    // a scheme whose wizard lies in a file of its own has nothing to merge into
    if (!Wizard)
        return;

    const std::unique_ptr<TxmlNode> First = LoadSchemeXml(XmlFolder + FirstPagesFile);
    if (TxmlNode* FirstWizard = First->FindNode("wizard")) {
        const std::vector<TxmlNode*> Pages = PageChildren(FirstWizard);
        Wizard->Merge(FirstWizard);
        // a page equal to one of the product's was merged into it and stays behind
        int Position = 0;
        for (TxmlNode* Page : Pages) {
            if (Page->Parent() == Wizard)
                Wizard->Move(Page->Index(), Position++);
        }
    }

    RemoveFinishPage(Wizard, "caption");
    RemoveFinishPage(Wizard, "class");

    const std::unique_ptr<TxmlNode> Last = LoadSchemeXml(XmlFolder + LastPagesFile);
    Wizard->Merge(Last->FindNode("wizard"));
}
