#pragma once
// Small helpers of the GUI and stream code: components of a form by exact
// class, 8-bit text to a stream, freeing an object when a scope ends, the
// check images of tree views, the glass replacement of a plain button, and
// the picture format of a stream's first bytes.

#include "platform/core/graphics_types.h"
#include "platform/widgets/glass_button.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

class QAbstractButton;
class QIODevice;
class QObject;
class QTreeView;
class QWidget;

// ---- components by exact class ----

inline const QUuid IID_IComponentList{"{32CAAA77-229E-47D2-9743-DC412861B35B}"};

using TComponentArray = std::vector<std::type_index>;

// Walks the components that AOwner owns (every object below it, in tree
// order) and stops at those whose class is exactly one of the classes; a
// derived class does not match. The components are taken when the
// enumerator is made; one destroyed since is skipped.
class TComponentEnumerator
{
public:
    TComponentEnumerator(QObject* AOwner, TComponentArray AClasses);

    QObject* GetCurrent() const;
    bool MoveNext();

private:
    QPointer<QObject> FOwner;
    TComponentArray FClasses;
    QList<QPointer<QObject>> FComponents;
    int FIndex = -1;
};

class IComponentList
{
public:
    virtual ~IComponentList() = default;
    virtual std::unique_ptr<TComponentEnumerator> GetEnumerator() const = 0;
};

class TComponentList : public IComponentList
{
public:
    TComponentList(QObject* AOwner, TComponentArray AClasses);
    std::unique_ptr<TComponentEnumerator> GetEnumerator() const override;

private:
    QPointer<QObject> FOwner;
    TComponentArray FClasses;
};

std::shared_ptr<IComponentList> EnumComponents(QObject* AOwner, const std::type_info& AClass);
std::shared_ptr<IComponentList> EnumComponents(QObject* AOwner, TComponentArray AClasses);

// Range-for over a component list: for (QObject* C : EnumComponents(...)).
class TComponentIterator
{
public:
    struct TEnd
    {};

    explicit TComponentIterator(std::unique_ptr<TComponentEnumerator> Enumerator);
    QObject* operator*() const { return FEnumerator->GetCurrent(); }
    TComponentIterator& operator++();
    bool operator==(TEnd) const { return !FValid; }

private:
    std::unique_ptr<TComponentEnumerator> FEnumerator;
    bool FValid;
};
TComponentIterator begin(const std::shared_ptr<IComponentList>& List);
TComponentIterator::TEnd end(const std::shared_ptr<IComponentList>& List);

// ---- streams ----

// The bytes of S, without length or terminator; nothing for an empty S.
// Raises EWriteError when the stream takes fewer bytes.
void WriteStreamAnsi(QIODevice* Stream, const QByteArray& S);

// Picture format of the bytes at the stream's position: 1 JPEG, 2 GIF, 3 PNG,
// 4 BMP, 5 TIFF, 0 unknown. The size tests compare the whole stream's size;
// the position is left where it was.
int DetectImageFormat(QIODevice* Stream);

// ---- freeing an object when the last reference goes ----

// Holds the address of the caller's variable and frees the object the
// variable holds when this goes (the variable itself is not cleared).
class TAutoFree
{
public:
    template <class T>
    explicit TAutoFree(T*& Obj) : Ptr(&Obj), FFree([](void* P) { delete *static_cast<T**>(P); })
    {}
    ~TAutoFree() { FFree(Ptr); }
    TAutoFree(const TAutoFree&) = delete;
    TAutoFree& operator=(const TAutoFree&) = delete;

    void* const Ptr;

private:
    void (*const FFree)(void*);
};

template <class T>
std::shared_ptr<TAutoFree> AutoFree(T*& Obj)
{
    return std::make_shared<TAutoFree>(Obj);
}

// ---- check images of tree views ----

// The process-wide list: built by CreateCheckImages on the first call.
const QList<QImage>& GetCheckImages();
// 21 images: 0 empty, then for i = 0..19 the state i mod 4 (normal, hot,
// pressed, disabled) of an unchecked radio button (1-4), a checked one
// (5-8), an unchecked check box (9-12), a checked one (13-16) and a mixed one
// (17-20), in the order tree views expect.
QList<QImage> CreateCheckImages();
// Hands every tree view inside Control (at any depth) whose "Tag" property
// is not 119 to SetupTreeCheckImages, and answers those trees.
QList<QTreeView*> ApplyCheckImages(QWidget* Control);
// Tree views draw their check boxes with the current style already, so the
// tree is left as it is.
void SetupTreeCheckImages(QTreeView* Tree);

// ---- glass button ----

// Replaces the plain button Src by a glass button of AColor at the same place
// in its parent (or layout). Clicks of the glass button reach every handler
// connected to Src's clicked signal: Src is kept hidden inside the glass
// button, which owns it from now on, so existing connections stay valid.
// The glass button belongs to Src's parent (to the caller when Src has none).
class TxAdvButton
{
public:
    TxAdvButton(QAbstractButton* Src, TColor AColor);

    TGlassButton* Button() const { return FBtn; }

private:
    QPointer<TGlassButton> FBtn;
};
