#pragma once
// Class references of the drawing objects (brushes, pens, fonts, paths,
// pages...): a reference is a pointer to the one static description of a
// concrete class, and creating through it makes a blank instance of exactly
// that class. Classes whose construction takes arguments finish it with a
// virtual initialiser named Create... (THtBrush::Create, THtPen::Create,
// THtPage::Create), so a back-end's subclass keeps its own type.
//
//   THtClassRef<THtPen> PenClass = HtClassOf<THtPen, THtPenGP>();
//   std::unique_ptr<THtPen> Pen = PenClass->Create();
//   Pen->Create(Color, Width);
//
// Canvas classes carry class operations as well and have their own
// description, THtCanvasClassInfo (canvas.h).

#include <memory>

template <class TBase>
struct THtClassInfo
{
    std::unique_ptr<TBase> (*Construct)();
    std::unique_ptr<TBase> Create() const { return Construct(); }
};

template <class TBase>
using THtClassRef = const THtClassInfo<TBase>*;

// The reference of TClass seen as a class of the TBase family.
template <class TBase, class TClass>
THtClassRef<TBase> HtClassOf()
{
    static const THtClassInfo<TBase> Info{[]() -> std::unique_ptr<TBase> { return std::make_unique<TClass>(); }};
    return &Info;
}
