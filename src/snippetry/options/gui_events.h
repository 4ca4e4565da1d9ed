#pragma once
// GUI event manager: non-visual code (conversion tasks, the component
// downloader) asks for user interaction by event number, without knowing
// any form. A user interface registers a handler class per event number;
// an event nobody registered answers 1 and the caller takes its default path.

#include <functional>
#include <memory>
#include <vector>

class IGUIEventHandler
{
public:
    static constexpr char IID[] = "{9B65B1CE-46A2-4FEE-8AC0-FB259B7C0C44}";
    virtual ~IGUIEventHandler() = default;
    // Sender is the object raising the event; Data the event's record.
    virtual int Execute(void* Sender, void* Data) = 0;
};

// A handler class: makes a fresh handler for each execution.
using TGUIEventClass = std::function<std::unique_ptr<IGUIEventHandler>()>;

class TGUIObjectManager
{
public:
    // Appends (ID, ClassType); when an ID is registered twice, the first wins.
    void RegisterGUI(int ID, TGUIEventClass ClassType);
    template <class THandler>
    void RegisterGUI(int ID)
    {
        RegisterGUI(ID, [] { return std::make_unique<THandler>(); });
    }

    // Creates a handler of the first class registered for ID, runs it with
    // (Sender, Data) and returns its result; 1 without a registration. The
    // handler lives for this call only.
    int ExecuteEvent(void* Sender, int ID, void* Data) const;

private:
    struct TRecord
    {
        int ID;
        TGUIEventClass ClassType;
    };
    std::vector<TRecord> FList;
};

// The process-wide manager.
TGUIObjectManager& GUIObjectManager();
