#pragma once
// Finding SVG elements by id. References (paint servers, patterns, clip
// paths, masks, use) are resolved on the paint path of every shape, on
// several threads, so each root keeps a process-wide id dictionary that is
// rebuilt only after its tree has been quiet for a while. A second table
// limits the pattern-tiling work charged against each root.

#include <QString>

#include <memory>
#include <mutex>

class THtNode;
class TElement;
class TSVGElement;

// Both exist from RegisterSvgUnit to UnregisterSvgUnit; never held together.
extern std::unique_ptr<std::mutex> SvgIdCacheLock;
extern std::unique_ptr<std::mutex> SvgPatternBudgetLock;

// Lifetime pattern work a root may charge.
constexpr double SvgPatternRootBudget = 2000000;

// The entry point of every reference made by an element under an svg root.
THtNode* FindSvgElementForRef(TElement* Element, const QString& Tag, const QString& Id);
// Through the root's dictionary when it is usable, else by walking.
THtNode* FindSvgElementById(THtNode* Root, const QString& Tag, const QString& Id);
// Depth first below Start; SkipUseCopies keeps out of instantiated use content.
THtNode* FindSvgElementByIdWalk(const THtNode* Start, const QString& Tag, const QString& Id, bool SkipUseCopies);
// The walk below Root outside use copies, remembered by the root (misses
// too) until an id or the tree changes.
THtNode* FindSvgElementInRoot(TSVGElement* Root, const QString& Id);
// True when some descendant carries a non-empty id.
bool SvgSubtreeHasIds(const THtNode* Node);
// Accepts and records Amount unless the root's lifetime budget would be
// exceeded.
bool ChargeSvgPatternBudget(THtNode* Root, double Amount);
// A paint of Root begins: its pattern budget is available again, so a
// repainted document keeps painting its patterns.
void ResetSvgPatternBudget(THtNode* Root);
// Forgets everything cached for Node; the node model calls it for every
// node destroyed without a parent.
void ReleaseSvgRootCaches(THtNode* Node);
// Start-up and shut-down of both tables, their locks and the destroy hook.
void InitSvgIdCaches();
void FreeSvgIdCaches();
