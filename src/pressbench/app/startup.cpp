/*
 * Holds the one ordered list of the program's unit registrations and its counterpart for shutdown.
 * main runs the first before QApplication is created and the second after the event loop ends.
 */
#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/app/conversion_limits.h"
#include "pressbench/app/font_fallback_hooks.h"
#include "pressbench/app/reader_startup.h"
#include "pressbench/canvas/gdi/canvas_units.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/elements/element_units.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/controls/control_factory.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/script/debug/script_debugger.h"
#include "pressbench/svg/image_converter.h"
#include "pressbench/svg/svg_registration.h"

// The base units come first: utilities, CSS and canvas precede the readers, export, fonts and
// layout, and elements, controls and SVG follow. Two steps, InitDocumentReaderUnit and
// ReadConversionLimitSettings, read the settings file.
void InitializePressbenchUnits()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    InitCanvasUnits();
    InitDocumentReaderUnit();
    InitHtmlPdfExportUnits();
    ReadConversionLimitSettings();
    InitFontsUnit();
    InitLayoutUnit();
    InstallFontFallbackHooks();
    RegisterElementUnits();
    RegisterControlClasses();
    InstallControlFactory();
    RegisterSvgUnit();
    RegisterImageConverter();
    RegisterPlatenX();
    RegisterDebuggerVisualizers();
}

// Runs in the reverse order of the set-up, so a unit goes before those that were there when it
// started. A step added above needs its release at the mirrored place here.
void FinalizePressbenchUnits()
{
    UnregisterDebuggerVisualizers();
    UnregisterImageConverter();
    UnregisterSvgUnit();
    UninstallControlFactory();
    UnregisterElementUnits();
    LayoutUnitShutdown();
    DoneFontsUnit();
    DoneHtmlPdfExportUnits();
    DoneDocumentReaderUnit();
    DoneCanvasUnits();
    DoneCSSEngineUnit();
    DoneHtUtilities();
}
