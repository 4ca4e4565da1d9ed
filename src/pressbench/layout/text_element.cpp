#include "pressbench/layout/text_element.h"

namespace {

bool IsInsideSvg(const THtNode* Node)
{
    for (const THtNode* P = Node->Parent(); P; P = P->Parent())
        if (P->Tag().compare(u"svg", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

TTextElement::TTextElement()
{
    Flags.Include(efText);
    // The parent's style object is used until the element is styled apart.
    ShareStyle(nullptr);
}

bool TTextElement::CalcStyle(TCSSStyleSheet* /*Styles*/)
{
    TStyledHTMLNode* C = StyledParent();
    while (C && C->BaseStyle() && C->Display() == dsInline && !C->IsFloated() && C->StyledParent())
        C = C->StyledParent();
    Container = C;
    if (!Tag().isEmpty() && !Flags.Has(efLineBreak)) {
        if (Tag() != u"wbr") {
            Flags.Include(efLineBreak);
            SetContent(QStringLiteral("\n"));
        } else {
            SetContent(IsInsideSvg(this) ? QString() : QStringLiteral("\u200B"));
        }
    }
    TextFlags.Include(tfFontChanged);
    return false;
}
