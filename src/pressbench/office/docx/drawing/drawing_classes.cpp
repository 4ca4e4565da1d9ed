// The drawing tags of the element tree's tag table.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

// The three member tags a:sp, a:cxnsp and a:pic share one class, which tells pictures apart by
// their tag at run time.
void RegisterDOCXDrawingClasses(TElementClasses& Table)
{
    const struct
    {
        const char16_t* Tag;
        THtNodeClass Class;
    } Rows[] = {
        {u"w:drawing", TDOCXDrawingNode::StaticClass()},
        {u"pic:pic", TDOCXPicNode::StaticClass()},
        {u"wps:wsp", TDOCXWordShapeNode::StaticClass()},
        {u"mc:alternatecontent", TDOCXAlternateNode::StaticClass()},
        {u"lc:lockedcanvas", TDOCXLockedCanvasNode::StaticClass()},
        {u"a:grpsp", TDOCXCanvasGroupNode::StaticClass()},
        {u"a:sp", TDOCXCanvasShapeNode::StaticClass()},
        {u"a:cxnsp", TDOCXCanvasShapeNode::StaticClass()},
        {u"a:pic", TDOCXCanvasShapeNode::StaticClass()},
    };
    // A tag that already has a class keeps it, so an earlier registration wins and a repeated call
    // does not register these tags again.
    for (const auto& Row : Rows)
        if (!Table.GetObject(QString::fromUtf16(Row.Tag)))
            Table.RegisterClass(QString::fromUtf16(Row.Tag), Row.Class);
}
