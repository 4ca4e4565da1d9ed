/*
 * Files @keyframes step rules by name and whole percentage. The map finds or makes a name's list,
 * and the list turns each selector text into a key. The entries are filed as raw pointers, while
 * the shared pointers kept beside them hold the rules and lists alive.
 */
#include "pressbench/css/css_keyframes.h"

#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"

#include <cmath>

namespace {

constexpr int KeyFrameMapCapacity = 16;

// "from" 0, "to" 100, "N%" N; -1 for anything else.
double StepPercent(const QString& Text)
{
    if (Text == QLatin1StringView("from"))
        return 0;
    if (Text == QLatin1StringView("to"))
        return 100;
    bool Ok = false;
    const double Value = Text.left(Text.size() - 1).toDouble(&Ok);
    return Ok ? Value : -1;
}

QStringView ListName(const TCSSKeyFrameList& List)
{
    return List.Name;
}

}  // namespace

void TCSSKeyFrameList::AddSteps(const std::shared_ptr<TCSSSection>& Rule)
{
    FRules.push_back(Rule);
    for (const TCSSSelector* S : Rule->Selectors) {
        const double Percent = StepPercent(S->AsString());
        if (Percent < 0 || Percent > 100)
            continue;
        // Keys are whole percentages, so 33.3% and 33% share key 33 and the rule filed later takes
        // the place.
        const auto Key = std::int32_t(std::nearbyint(Percent));
        int Index = 0;
        if (Find(Key, Index))
            PutObject(Index, Rule.get());
        else
            AddObject(Key, Rule.get());
    }
}

TCSSKeyFrameMap::TCSSKeyFrameMap()
    : THtObjectDictionary<TCSSKeyFrameList>(KeyFrameMapCapacity, nullptr, &ListName, false)
{}

TCSSKeyFrameMap::~TCSSKeyFrameMap() = default;

void TCSSKeyFrameMap::AddKeyFrames(const QString& Name, const std::shared_ptr<TCSSSection>& Rule)
{
    TCSSKeyFrameList* List = Find(Name);
    if (!List) {
        Owned.push_back(std::make_shared<TCSSKeyFrameList>(Name));
        List = AddNamed(Owned.back().get());
    }
    List->AddSteps(Rule);
}

void TCSSKeyFrameMap::AddList(const std::shared_ptr<TCSSKeyFrameList>& List)
{
    Owned.push_back(List);
    AddNamed(List.get());
}

void TCSSKeyFrameMap::Clear()
{
    // The dictionary is emptied first, while the lists its entries point to are still held by
    // Owned.
    THtObjectDictionary<TCSSKeyFrameList>::Clear(KeyFrameMapCapacity);
    Owned.clear();
}
