/*
 * Sets up and tears down the process-wide state of the CSS engine under one mutex and a use count.
 * The first InitCSSEngineUnit does the work and the DoneCSSEngineUnit that brings the count back
 * to zero undoes part of it. QuirksModeStyleSheet lends out a bare pointer, which is valid only
 * until that last call.
 */
#include "pressbench/css/css_startup.h"

#include "pressbench/css/animation_hook.h"
#include "pressbench/css/css_extensions.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_sheet.h"

#include <QString>

#include <memory>
#include <mutex>

namespace {

const QString QuirksModeSheetText = QStringLiteral(
    "td > p:first-child, th > p:first-child {margin-top: 0px} td > p:last-child, th > p:last-child  "
    "{margin-bottom: 0px} table {padding:0 !important; text-align: start; line-height: normal; font-size: medium; "
    "font-weight: normal;} body > p:first-child {margin-top: 0px} ");

std::mutex UnitLock;
int InitCount = 0;
std::unique_ptr<TCSSStyleSheet> QuirksSheet;

}  // namespace

void InitCSSEngineUnit()
{
    const std::lock_guard Guard(UnitLock);
    if (InitCount++ > 0)
        return;
    RegisterCSSProperties();
    DefaultMediaSet();
    auto Sheet = std::make_unique<TCSSStyleSheet>();
    // Set before Parse because filing a selector increments the counter first, so the first
    // selector here gets CSSOrderInitial + 1.
    Sheet->SelectorCounter = CSSOrderInitial;
    Sheet->Parse(QuirksModeSheetText, CSSWeightUserAgent, false);
    QuirksSheet = std::move(Sheet);
    InstallCSSAnimationHook();
}

void DoneCSSEngineUnit()
{
    const std::lock_guard Guard(UnitLock);
    // A call without a matching start leaves the count at zero instead of making it negative.
    if (InitCount == 0 || --InitCount > 0)
        return;
    QuirksSheet.reset();
    TCSSExtension::FreeExtensions();
    // The property table and the shared default media set stay: the
    // user-agent sheet, which lives as long as the process, refers to both.
}

bool CSSEngineUnitStarted()
{
    const std::lock_guard Guard(UnitLock);
    return InitCount > 0;
}

TCSSStyleSheet* QuirksModeStyleSheet()
{
    const std::lock_guard Guard(UnitLock);
    return QuirksSheet.get();
}
