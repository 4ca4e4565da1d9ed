// Logical properties of the cascade: insets, box sides and sizes written in
// flow-relative terms become their physical properties for the node's
// writing mode and direction.

#include "pressbench/css/cascade_steps.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/element_style.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// SideMap's result is in this order: its entry 2 is the physical side of inline-start.
enum TLogicalSide
{
    lsBlockStart,
    lsBlockEnd,
    lsInlineStart,
    lsInlineEnd
};

// Physical sides: 0 top, 1 right, 2 bottom, 3 left.
std::array<int, 4> SideMap(TCSSWritingMode Mode, TCSSDirection Direction)
{
    int BlockStart = 0;
    int InlineStart = 3;
    switch (Mode) {
    // Lines run from top to bottom and stack from the right, so left-to-right text gives {1, 3, 0,
    // 2}.
    case wmVerticalRL:
    case wmSidewaysRL:
        BlockStart = 1;
        InlineStart = 0;
        break;
    case wmVerticalLR:
        BlockStart = 3;
        InlineStart = 0;
        break;
    case wmSidewaysLR:
        BlockStart = 3;
        InlineStart = 2;
        break;
    default: break;
    }
    // Opposite sides are two apart in the numbering. Direction swaps only the inline pair:
    // horizontal text starts as 3 and 1, and right-to-left turns the result into {0, 2, 1, 3}.
    int InlineEnd = (InlineStart + 2) % 4;
    if (Direction == cdRTL)
        std::swap(InlineStart, InlineEnd);
    return {BlockStart, (BlockStart + 2) % 4, InlineStart, InlineEnd};
}

// The last declaration of Id in Flat that is not inherit gives the
// keyword; otherwise the parent's inherited value; otherwise Default.
int FlowKeyword(const TBaseElementStyle& Style, const std::vector<TCSSValue*>& Flat, TCSSProperty Id, int Default)
{
    // Walks backwards because the later declaration in Flat wins.
    for (auto It = Flat.rbegin(); It != Flat.rend(); ++It) {
        const TCSSValue& V = **It;
        if (V.Id() != Id)
            continue;
        // An inherit or an empty value ends the search, so earlier declarations that it overrides
        // are not consulted and the parent decides.
        if (V.IsInherit || V.Tokens.isEmpty())
            break;
        return int(V.Tokens[0].Color);
    }
    const TBaseElementStyle* Parent = Style.ParentStyle();
    const TCSSValue* P = Parent ? Parent->FindProp(Id, true) : nullptr;
    // An unresolved inherit on the parent's side carries CSSInheritMark instead of a keyword; it
    // must not be cast to a mode or direction, so Default is used.
    if (P && !P->Tokens.isEmpty() && P->Tokens[0].Color != CSSInheritMark)
        return int(P->Tokens[0].Color);
    return Default;
}

// Overwrites the style's reused record of the physical property Name
// (made on first use, owned by the style) with V renamed to Name; null when
// Name is not registered.
TCSSValue* PhysicalCopy(TBaseElementStyle& Style, const TCSSValue& V, const char* Name)
{
    const QString PhysicalName = QLatin1String(Name);
    const TCSSPropRec* Prop = FindCSSProperty(PhysicalName);
    if (!Prop)
        return nullptr;
    TCSSStyleRecords& Records = Style.Records();
    // The Physical flag separates these from the records of InheritRecord. There is one record per
    // physical property, so two declarations in Flat that map to the same side end up pointing at
    // the same, later value.
    const auto Own = std::find_if(Records.InheritRecs.begin(), Records.InheritRecs.end(),
                                  [Prop](const TCSSInheritRec& Rec) { return Rec.Physical && Rec.Prop == Prop; });
    TCSSValue* Slot = Own != Records.InheritRecs.end() ? Own->Value : nullptr;
    if (!Slot) {
        Records.VarOwned.push_back(std::make_unique<TCSSValue>());
        Slot = Records.VarOwned.back().get();
        Records.InheritRecs.push_back({Prop, Slot, true});
    }
    *Slot = V;
    // Only the identity changes; tokens, measures and section remain those of V.
    Slot->Prop = Prop;
    Slot->Name = PhysicalName;
    Slot->NameToken.Name = PhysicalName;
    return Slot;
}

// Indexed by the physical side numbers of SideMap, so the order is fixed.
const char* const InsetNames[4] = {"top", "right", "bottom", "left"};

// By group (margin, padding, border width, style, colour, side) and
// physical side.
const char* const BoxNames[24] = {"margin-top",       "margin-right",       "margin-bottom",       "margin-left",
                                  "padding-top",      "padding-right",      "padding-bottom",      "padding-left",
                                  "border-top-width", "border-right-width", "border-bottom-width", "border-left-width",
                                  "border-top-style", "border-right-style", "border-bottom-style", "border-left-style",
                                  "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
                                  "border-top",       "border-right",       "border-bottom",       "border-left"};

// Each pair has the horizontal size first, which the index computed in MapLogicalProperties counts
// on.
const char* const SizeNames[6] = {"width", "height", "min-width", "min-height", "max-width", "max-height"};

}  // namespace

// Entries are replaced in place, so the order and length of Flat are kept and the logical
// declarations themselves are not modified.
void MapLogicalProperties(TBaseElementStyle& Style, std::vector<TCSSValue*>& Flat)
{
    const bool Insets = LogicalInsetsSeen();
    const bool Box = LogicalBoxSeen();
    const bool Sizes = LogicalSizeSeen();
    if (!Insets && !Box && !Sizes)
        return;
    // This scan spares the keyword look-ups, which may climb the ancestors, for a node that has no
    // logical declaration of its own.
    bool Any = false;
    for (const TCSSValue* V : Flat) {
        const int Id = V->Id();
        Any = Any || IsLogicalInset(Id) || IsLogicalLonghand(Id) || IsLogicalSize(Id);
    }
    if (!Any)
        return;
    const auto Mode = TCSSWritingMode(FlowKeyword(Style, Flat, cspWritingMode, wmHorizontalTB));
    const auto Direction = TCSSDirection(FlowKeyword(Style, Flat, cspDirection, cdLTR));
    const std::array<int, 4> Sides = SideMap(Mode, Direction);
    for (TCSSValue*& V : Flat) {
        const int Id = V->Id();
        TCSSValue* Copy = nullptr;
        if (Insets && Id >= cspInsetBlockStart && Id <= cspInsetInlineEnd) {
            const int Side = Sides[std::size_t(Id - cspInsetBlockStart)];
            Copy = PhysicalCopy(Style, *V, InsetNames[Side]);
        } else if (Box && IsLogicalLonghand(Id)) {
            // The ids come in groups of four, in the order of TLogicalSide. An offset of 6 is
            // group 1, inline-start; in horizontal left-to-right text that is side 3, so index 7,
            // padding-left.
            const int Group = (Id - cspMarginBlockStart) / 4;
            const int Side = Sides[std::size_t((Id - cspMarginBlockStart) % 4)];
            const std::size_t Index = std::size_t(Group * 4 + Side);
            Copy = PhysicalCopy(Style, *V, BoxNames[Index]);
        } else if (Sizes && IsLogicalSize(Id)) {
            // inline-size, block-size, min-inline, min-block, max-inline, max-block.
            const int Offset = Id - cspInlineSize;
            const bool InlineAxis = Offset % 2 == 0;
            const bool Horizontal = Mode == wmHorizontalTB;
            // The inline axis is horizontal only in horizontal text. For min-block in a vertical
            // mode, Offset is 3 and both flags are False, so they agree and the index is 2,
            // min-width.
            const std::size_t Index = std::size_t((Offset / 2) * 2 + (InlineAxis == Horizontal ? 0 : 1));
            Copy = PhysicalCopy(Style, *V, SizeNames[Index]);
        }
        // When the physical name is not registered the logical declaration stays in the list.
        if (Copy)
            V = Copy;
    }
}
