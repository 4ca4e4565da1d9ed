#include "pressbench/layout/image_element.h"

TImageElement::TImageElement() : TElement(QStringLiteral("img"))
{}

void TImageElement::SetUrl(const QString& Value)
{
    FUrl = Value;
    SetAttr(QStringLiteral("src"), Value);
}
