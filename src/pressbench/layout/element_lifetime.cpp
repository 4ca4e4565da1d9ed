/*
 * Sets up and tears down a layout element. The constructors share Init and differ in the tag and
 * in whether the element gets a style of its own. The destructor tells the document to forget the
 * element, frees what the element owns, and clears the container's block pointers before it
 * deletes the children.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/overflow_scroll.h"

TElement::TElement()
{
    Init(true);
}

TElement::TElement(const QString& ATag) : TStyledHTMLNode(ATag)
{
    Init(true);
}

TElement::TElement(TNoOwnStyle)
{
    Init(false);
}

void TElement::Init(bool OwnStyle)
{
    SetLayer(nlElement, true);
    M = THtMatrixData();
    LineBlocks = std::make_unique<THtLineBlocks>();
    if (OwnStyle)
        CreateStyle();
}

TElement::~TElement()
{
    Flags.Include(efDestroying);
    // A document is not told about itself, nor about any element once its own destruction has
    // begun.
    if (Document && Document != this && !Document->Destroying) {
        Document->UndrawnLogValid = false;
        Document->ForgetElement(this);
    }
    LineBlocks.reset();
    SelfFlow.reset();
    SetPseudo(psBefore, nullptr);
    SetPseudo(psAfter, nullptr);
    FRare.reset();
    MJoint.reset();
    // A node freed with its parent has lost the parent link and may outlive
    // its ancestors: the container is touched only while it is an ancestor.
    const bool ContainerAlive = FParent && Container && Container != this && HasAsParent(Container);
    // In a paged document the container's block pointers are left as they are.
    if (TElement* C = ContainerAlive ? AsElement(Container) : nullptr;
        C && C->SelfFlow && !(Document && Document->Paged)) {
        C->SelfFlow->FirstBlock = nullptr;
        C->SelfFlow->LastBlock = nullptr;
    }
    DeleteAllChildren();
    SetLayer(nlElement, false);
}
