#pragma once
// Drawing shapes: while a shape instance is read its paragraphs collect in
// a shape destination; when the instance ends they become one positioned
// text box put back where the shape stood.

#include "pressbench/css/css_style_set.h"
#include "pressbench/textformats/rtf/rtf_state.h"

class TRTFShapeDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;

    void EndGroup() override;
    void SetGeometryProp(const QString& Name, const QString& Value);
    void ResetGeometry();
    // The frame of a group child inside its group's box; empty when the
    // child is not framed.
    QString GroupChildFrame();

    int Level = 0;
    bool NestedTextShape = false;
    bool InUse = false;
    bool RestorePending = false;
    bool HasGroupChildren = false;
    bool HasNestedTextShape = false;
    bool Positioned = false;
    bool SavedRowDefinitionInProgress = false;
    TCSSStyleSet SavedShape;
    TRTFPara* SavedPara = nullptr;
    TRTFPara* SavedRowDefinition = nullptr;
    int SavedCellIndex = 0;
    QString PendingMarkup;
    bool GroupInstance = false;
    bool ContextSaved = false;
    bool InTable = false;
    bool ListContextSaved = false;
    bool SavedResetMark = false;
    int SavedListKind = -1;
    int SavedTableNesting = 0;
    // left, top, right, bottom
    int Group[4] = {};
    int Rel[4] = {};
    int Inset[4] = {};  // dxTextLeft, dyTextTop, dxTextRight, dyTextBottom (EMU)
    int GroupMask = 0;
    int RelMask = 0;
    int InsetMask = 0;
    bool ChildFramed = false;
    TRTFDestination* Owner = nullptr;
    bool IsFooter = false;
    TRTFPara* OwnPara = nullptr;

    bool GroupComplete() const { return GroupMask == 15; }
    bool RelComplete() const { return RelMask == 15; }
    bool InsetComplete() const { return InsetMask == 15; }
};
