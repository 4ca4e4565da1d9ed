#pragma once
// TAnimationThread: the engine's animation clock. It steps every subscribed
// document (THtDocument::Animate) and repaints the changed ones on the GUI
// thread; one per process, made on first use.

#include "pressbench/dom/animation_thread.h"

class THtDocument;

class TAnimationThread : public TBaseAnimationThread
{
public:
    // Doc is a THtDocument (only documents register). An invisible
    // document, or one that neither a host nor an OnRepaint handler shows,
    // stays subscribed without a step; one left with nothing to animate is
    // unsubscribed and dropped (False).
    bool StepDocument(void* Doc, int ElapsedMs, bool& Repaint) override;
    // Inside a library only the host is asked to repaint; a program
    // restyles, lays out and repaints the document here.
    void RepaintDocument(void* Doc) override;

protected:
    TAnimationThread() = default;
    friend class TBaseAnimationThread;
};

// The process-wide animation thread, started on first use.
TAnimationThread& GetAnimationThread();
