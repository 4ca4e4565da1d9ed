#include "pressbench/office/shapes/diagram_switch.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>

namespace {

// -1 not read yet, else 0 or 1.
std::atomic<int> SwitchCell{-1};

}  // namespace

bool PptxDiagramFixOff()
{
    int Value = SwitchCell.load(std::memory_order_acquire);
    if (Value < 0) {
        Value = qgetenv("QM_NO_PPTXDIAGRAMFIX") == "1" ? 1 : 0;
        int Unread = -1;
        if (!SwitchCell.compare_exchange_strong(Unread, Value, std::memory_order_acq_rel))
            Value = Unread;
    }
    return Value == 1;
}

void ResetPptxDiagramSwitch()
{
    SwitchCell.store(-1, std::memory_order_release);
}
