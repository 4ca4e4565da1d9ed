// The fake resolver as a component library, found beside the program the
// way the real one would be.

#include "fake_redemption.h"

extern "C" __attribute__((visibility("default"))) HRESULT RedemptionCreateInstance(const QUuid* ClassId,
                                                                                   const QUuid* Iid, void** Object)
{
    if (*ClassId != CLASS_RDOSession)
        return CLASS_E_CLASSNOTAVAILABLE;
    return CreateFakeRDOSession(*Iid, Object);
}
