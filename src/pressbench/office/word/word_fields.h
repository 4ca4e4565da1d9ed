#pragma once
// Fields of a Word story: the stack of open fields (begin, separator, end)
// that decides whether text is an instruction, a result, or a result this
// reader writes itself (page numbers, page counts, dates).

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

class THtmlNode;

struct TWordField
{
    THtmlNode* Node = nullptr;  // holds the result
    QString Instruction;
    bool InInstruction = false;
    bool ResultSuppressed = false;
    bool HiddenControl = false;
    bool Hidden = false;
    bool Overflow = false;  // nested too deep, or its node deleted: writes nowhere
    QString Visibility;
};

constexpr int MaxFieldDepth = 64;

// The text of a DATE or TIME field: its \@ picture, or the locale's short
// date (or, for TIME, short time) format.
QString FormatDatePicture(const QString& Instruction, const QDateTime& Now, const QLocale& Locale);
bool IsHiddenHtmlControl(const QString& Instruction);

// Plain text without field instructions: only what lies outside every
// field's instruction is kept, and the field marks themselves go. Keeps its
// state from one stretch of text to the next.
class TWordFieldTextFilter
{
public:
    QString Filter(QStringView Text);

private:
    std::vector<bool> FOpen;  // per open field: still in its instruction
    int FInInstruction = 0;
};
