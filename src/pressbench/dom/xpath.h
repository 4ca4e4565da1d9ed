#pragma once
// The engine's small path language, close to XPath: steps by tag, "*", "..",
// "current", "text()" and "@name", descendant steps after "//", and one
// bracket of conditions per step (an index, "last()", comparisons joined by
// "and", "or", "not"). TXPathProcessor compiles an expression into a chain of
// steps and evaluates it; the XPath operations of THtNode and
// THtXMLNode::XPathSet are built on it.
//
// The language has no syntax errors: text outside the grammar matches
// nothing. Evaluation walks with an explicit stack (long paths and deep trees
// cost no native stack), and paths inside conditions nest at most
// XPathMaxConditionDepth levels; deeper ones match nothing. One evaluation,
// its conditions' paths included, takes at most XPathMaxWork steps (a node
// visited, a step applied) and XPathWorkPerNode more for each node of the
// document; beyond them it raises EXPathTooComplex "XPath expression too
// complex: <expression>".

#include "pressbench/dom/node_model.h"

#include <QString>

#include <memory>
#include <vector>

class THtXMLNode;
class TXPathProcessor;

enum TXPathNodeKind
{
    xkTag,
    xkAttr,
    xkAsterisk,
    xkParent,
    xkCurrent
};
enum TXConditionType
{
    ctEQ,
    ctNotEQ,
    ctLess,
    ctAbove,
    ctLessEQ,
    ctAboveEQ,
    ctIndex
};
enum TXBoolOp
{
    boAnd,
    boOr,
    boNot
};

constexpr int XPathMaxConditionDepth = 32;
constexpr qint64 XPathMaxWork = 1000000;
constexpr qint64 XPathWorkPerNode = 64;

DECLARE_EXCEPTION(EXPathTooComplex, Exception)

struct TXCondition
{
    QString left;
    QString right;
    bool leftstr = false;  // the operand was quoted: a literal
    bool rightstr = false;
    bool leftattr = false;  // the operand was "@name": an attribute
    bool rightattr = false;
    bool hasright = false;  // a comparator and a right operand were given
    TXConditionType ctype = ctEQ;
    int index = 0;        // ctIndex: the position among tagged siblings, -1 for "last()"
    TXBoolOp Op = boAnd;  // how the condition joins those before it
    // Operands that are paths, compiled once (null for the other operands).
    std::unique_ptr<TXPathProcessor> leftpath;
    std::unique_ptr<TXPathProcessor> rightpath;
};

// One step of a compiled path.
struct TXPathNode
{
    TXPathNodeKind Kind = xkTag;
    bool All = false;  // descendant step (written after "//")
    // The tag; the attribute name of an xkAttr step; empty for "text()";
    // the step as written for "*", ".." and "current".
    QString Tag;
    std::vector<TXCondition> Conditions;
    TXPathNode* Next = nullptr;  // null for the last step
    TXPathProcessor* Processor = nullptr;
};

// Where a node stands among its siblings, for the index conditions; the walks
// count it while they visit the children.
struct TXSiblingPos
{
    int TagIndex = 0;            // tagged siblings before the node
    THtNode* LastTag = nullptr;  // the parent's last tagged child
};

class TXPathProcessor
{
public:
    explicit TXPathProcessor(const QString& xpath);
    TXPathProcessor(const TXPathProcessor&) = delete;
    TXPathProcessor& operator=(const TXPathProcessor&) = delete;
    ~TXPathProcessor();

    // The first step; null for an empty chain or a path that matches nothing.
    TXPathNode* FirstStep();
    const TXPathNode* FirstStep() const;

    // Compiling: one step from p (the cursor ends on the separating "/" or
    // at pend), and one bracket's text.
    void ExtractPathPart(const QChar*& p, const QChar* pend, TXPathNode* PN);
    void ParseConditions(const QString& s, TXPathNode* PN);

    // Whether N, standing at Pos among its siblings, meets PN's conditions.
    bool ConditionsHold(const TXPathNode& PN, THtNode* N, const TXSiblingPos& Pos);

    // Evaluations from Start (Root is left to the callers). Each sets Current
    // to ACurrent, or to Start when null.
    // Every match in document order, once each, into Result (FirstOnly: the
    // first in document order).
    void SelectNodes(THtNode* Start, bool FirstOnly, THtNode* ACurrent, THtNodeList& Result);
    // Sets and answers Value: the first match's value that is not empty.
    QString EvaluateValue(THtNode* Start, THtNode* ACurrent);
    // Calls Proc for each match, once each, until it clears its flag. Proc
    // may free the node it is given.
    void ForEachNode(THtNode* Start, THtNode* ACurrent, const THtNodeProcRef& Proc);
    // The path setter of THtXMLNode: sets AValue along the path, creating
    // missing tag steps. Descendant steps never create nodes.
    void SetNodeValues(THtXMLNode* Start, THtNode* ACurrent, const QString& AValue);

    bool Root = false;              // the expression started with "/"
    QString Source;                 // the expression as given
    QString Value;                  // the result of EvaluateValue
    std::vector<TXPathNode> Nodes;  // the steps, linked through Next
    THtNode* Current = nullptr;     // what "current" and operand paths refer to

    // Some node can be reached twice (two "//" steps, "..", "current"): the
    // walks then remember visited steps and emitted nodes.
    bool MayRevisit() const { return FMayRevisit; }
    // The walk may meet matches out of document order: some step follows a
    // descendant step, or a node can be reached twice.
    bool MayDisorder() const { return FMayDisorder; }

private:
    TXPathProcessor(const QString& xpath, int ADepth);
    void Compile(const QString& xpath);
    // Compiles an operand path, or nothing beyond the nesting limit.
    std::unique_ptr<TXPathProcessor> CompileOperand(const QString& Operand) const;
    QString OperandValue(const QString& Operand, bool IsLiteral, bool IsAttr, const TXPathProcessor* Path, THtNode* N);
    bool OperandHolds(const TXCondition& C, THtNode* N);

    int FDepth = 0;
    bool FMatchesNothing = false;
    bool FMayRevisit = false;
    bool FMayDisorder = false;
};

// XPath for a node that may be null (an empty list then).
IHtNodeListPtr HtXPath(THtNode* Node, const QString& Path, bool FirstOnly, THtNode* Current = nullptr);
