#include "script_console.h"

#include "object_handles.h"

THtConsole::~THtConsole()
{
    ObjectHandles::Forget(this);
}
