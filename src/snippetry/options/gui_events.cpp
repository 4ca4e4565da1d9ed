/*
 * Keeps event handlers in registration order and searches from the front, so a later registration
 * never displaces an earlier one.
 */
#include "snippetry/options/gui_events.h"

#include <algorithm>

void TGUIObjectManager::RegisterGUI(int ID, TGUIEventClass ClassType)
{
    FList.push_back({ID, std::move(ClassType)});
}

int TGUIObjectManager::ExecuteEvent(void* Sender, int ID, void* Data) const
{
    const auto It = std::find_if(FList.begin(), FList.end(), [ID](const TRecord& Record) { return Record.ID == ID; });
    if (It == FList.end())
        return 1;
    const std::unique_ptr<IGUIEventHandler> Handler = It->ClassType();
    // A factory that returns null counts as no registration.
    return Handler ? Handler->Execute(Sender, Data) : 1;
}

TGUIObjectManager& GUIObjectManager()
{
    static TGUIObjectManager Instance;
    return Instance;
}
