#pragma once
// The registrations of the page units: each makes its page classes known to
// the wizard under the names that schemes use. Called by the wizard
// library's start-up.

void RegisterCmdPage();
void RegisterCombineDestinationPages();
void RegisterCombineDestinationPagesFolder();
void RegisterCommentPages();
void RegisterConvertTypePage();
void RegisterDestinationPages();
void RegisterDocTextPages();
void RegisterEmlTemplatePage();
void RegisterFinishPage();
void RegisterGeneratePage();
void RegisterHtmlPages();
void RegisterHtmlPagesPdf();
void RegisterLanguagePage();
void RegisterMailAttachPages();
void RegisterMailDestinationPages();
void RegisterMailFilterPages();
void RegisterPaperSizePage();
void RegisterPdfContentPage();
void RegisterPdfConvertPages();
void RegisterPdfPaperDocPages();
void RegisterPdfPrintFinishPage();
void RegisterPdfPrintMultipagePage();
void RegisterPdfPrintPages();
void RegisterPdfPrintTrayPage();
void RegisterPdfSplitPages();
void RegisterPictureJpegCombinePages();
void RegisterPictureJpegCombinePagesImage();
void RegisterTiffPages();
void RegisterXlsDataPages();
void RegisterXlsPages();
void RegisterXlsPaperPages();
