#include "snippetry/wizard/wizard_units.h"

#include "snippetry/wizard/about_box.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/scheme_check.h"
#include "snippetry/wizard/wizard_box.h"
#include "snippetry/wizard/wizard_manager.h"

void InitializeWizardUnits()
{
    InstallSchemeCheck();
    // the picture is read when first asked for, once the GUI exists
    SetApplicationCursor(crDragCopy, QString::fromLatin1(DragCopyCursorResource));
    RegisterAboutBox();
    RegisterCmdPage();
    RegisterCombineDestinationPages();
    RegisterCombineDestinationPagesFolder();
    RegisterCommentPages();
    RegisterConvertTypePage();
    RegisterDestinationPages();
    RegisterDocTextPages();
    RegisterEmlTemplatePage();
    RegisterFinishPage();
    RegisterGeneratePage();
    RegisterHtmlPages();
    RegisterHtmlPagesPdf();
    RegisterLanguagePage();
    RegisterMailAttachPages();
    RegisterMailDestinationPages();
    RegisterMailFilterPages();
    RegisterPaperSizePage();
    RegisterPdfContentPage();
    RegisterPdfConvertPages();
    RegisterPdfPaperDocPages();
    RegisterPdfPrintFinishPage();
    RegisterPdfPrintMultipagePage();
    RegisterPdfPrintPages();
    RegisterPdfPrintTrayPage();
    RegisterPdfSplitPages();
    RegisterPictureJpegCombinePages();
    RegisterPictureJpegCombinePagesImage();
    RegisterTiffPages();
    RegisterXlsDataPages();
    RegisterXlsPages();
    RegisterXlsPaperPages();
}

void FinalizeWizardUnits()
{
    WizardManager().Clear();
    UnregisterAboutBox();
    UninstallSchemeCheck();
}
