/*
 * Binds each form and frame tag name to the class object the element registry is given for it.
 */
#include "pressbench/elements/forms/form_registration.h"

#include "pressbench/elements/forms/frames_labels.h"
#include "pressbench/elements/forms/input_element.h"
#include "pressbench/elements/forms/select_element.h"
#include "pressbench/elements/forms/textarea_element.h"
#include "pressbench/layout/element_registry.h"

void RegisterFormClasses()
{
    RegisterElementClass(QStringLiteral("frameset"), TFrameSetElement::StaticClass());
    RegisterElementClass(QStringLiteral("frame"), TFrameElement::StaticClass());
    RegisterElementClass(QStringLiteral("label"), THtLabelElement::StaticClass());
    // Each name matches the tag that the class's own default constructor passes on, here "!" for
    // comments. A new class needs both places to agree, or the tag it is registered under differs
    // from the one its elements report.
    RegisterElementClass(QStringLiteral("!"), THtCommentElement::StaticClass());
    RegisterElementClass(QStringLiteral("fieldset"), TFieldSetElement::StaticClass());
    RegisterElementClass(QStringLiteral("input"), TInputElement::StaticClass());
    RegisterElementClass(QStringLiteral("select"), TSelectElement::StaticClass());
    RegisterElementClass(QStringLiteral("textarea"), TTextAreaElement::StaticClass());
}
