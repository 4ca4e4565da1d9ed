/*
 * Maps tags to the classes of their layout elements. One table lives in Registry(), and a flag
 * records whether the defaults are in it; LayoutElementClasses() fills them in on first use, and
 * clearing resets the flag so that the next use fills them again.
 */
#include "pressbench/layout/element_registry.h"

#include "pressbench/layout/control_element.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/iframe_element.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/line_pass.h"
#include "pressbench/layout/mouse_events.h"
#include "pressbench/layout/running_elements.h"
#include "pressbench/layout/text_element.h"

namespace {

bool DefaultsRegistered = false;

TElementClasses& Registry()
{
    static TElementClasses Classes;
    return Classes;
}

void RegisterDefaults()
{
    // Takes the table from Registry() because LayoutElementClasses() calls this function.
    TElementClasses& Classes = Registry();
    DefaultsRegistered = true;
    Classes.DefaultClass = TElement::StaticClass();
    Classes.RegisterClass(QString(), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("br"), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("wbr"), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("*"), TElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("img"), TImageElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("iframe"), TIFrameElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("doc-section"), TPageBreakElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("control"), TControlElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("details"), TDetailsElement::StaticClass());
}

}  // namespace

TElementClasses& LayoutElementClasses()
{
    if (!DefaultsRegistered)
        RegisterDefaults();
    return Registry();
}

void RegisterElementClass(const QString& Tag, THtNodeClass ElementClass)
{
    // Going through LayoutElementClasses() puts the defaults in first, so they cannot later
    // overwrite the class registered here.
    LayoutElementClasses().RegisterClass(Tag, ElementClass);
}

void ClearElementClasses()
{
    // LayoutElementClasses() would fill an empty registry with defaults just before it is cleared.
    TElementClasses& Classes = Registry();
    Classes.Clear();
    Classes.AnyTagClass = nullptr;
    Classes.TextClass = nullptr;
    DefaultsRegistered = false;
}

void InitLayoutUnit()
{
    StartLayoutServices();
    InstallLineLayoutPass();
}
