/*
 * Hands a script error to ObjectHandles::Forget as it is destroyed.
 */
#include "script_error.h"

#include "pressbench/script/engine/object_handles.h"

TScriptError::~TScriptError()
{
    ObjectHandles::Forget(this);
}
