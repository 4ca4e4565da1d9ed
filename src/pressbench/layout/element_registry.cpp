#include "pressbench/layout/element_registry.h"

#include "pressbench/layout/element.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/text_element.h"

namespace {

void RegisterDefaults(TElementClasses& Classes)
{
    Classes.DefaultClass = TElement::StaticClass();
    Classes.RegisterClass(QString(), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("br"), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("wbr"), TTextElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("*"), TElement::StaticClass());
    Classes.RegisterClass(QStringLiteral("img"), TImageElement::StaticClass());
}

}  // namespace

TElementClasses& LayoutElementClasses()
{
    static TElementClasses Classes;
    static const bool Registered = (RegisterDefaults(Classes), true);
    Q_UNUSED(Registered);
    return Classes;
}

void RegisterElementClass(const QString& Tag, THtNodeClass ElementClass)
{
    LayoutElementClasses().RegisterClass(Tag, ElementClass);
}

void InitLayoutUnit()
{
    LayoutElementClasses();
}
