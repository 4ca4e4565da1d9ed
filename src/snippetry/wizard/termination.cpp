#include "snippetry/wizard/termination.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <vector>

namespace {

bool Requested = false;

std::vector<TTerminationWatch*>& Watches()
{
    static std::vector<TTerminationWatch*> List;
    return List;
}

}  // namespace

bool TerminationRequested()
{
    return Requested;
}

void RequestTermination()
{
    Requested = true;
    // a handler may end its own watch: walk a copy
    const std::vector<TTerminationWatch*> Current = Watches();
    for (TTerminationWatch* Watch : Current)
        if (std::find(Watches().begin(), Watches().end(), Watch) != Watches().end())
            Watch->Notify();
    if (QCoreApplication* App = QCoreApplication::instance())
        QMetaObject::invokeMethod(App, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ClearTerminationRequest()
{
    Requested = false;
}

TTerminationWatch::TTerminationWatch(std::function<void()> Handler) : FHandler(std::move(Handler))
{
    Watches().push_back(this);
}

TTerminationWatch::~TTerminationWatch()
{
    std::erase(Watches(), this);
}

void TTerminationWatch::Notify()
{
    if (FHandler)
        FHandler();
}
