#pragma once
// The @keyframes rules of one style sheet: per name, the step rules sorted
// by percentage. Lists and their rules are shared so that a sheet that
// takes another's keyframes over (Assign) keeps them alive.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_id_list.h"

#include <QString>

#include <memory>
#include <vector>

class TCSSSection;

// Key: the step's percentage 0..100; object: the step's rule.
class TCSSKeyFrameList : public TIDList
{
public:
    explicit TCSSKeyFrameList(const QString& AName) : Name(AName) {}

    // Files the rule under the percentage of each of its selectors ("from"
    // 0, "to" 100, "N%"); a later rule for the same step replaces the
    // earlier one; texts outside 0..100 are ignored.
    void AddSteps(const std::shared_ptr<TCSSSection>& Rule);

    QString Name;

private:
    std::vector<std::shared_ptr<TCSSSection>> FRules;  // keeps the steps alive
};

class TCSSKeyFrameMap : public THtObjectDictionary<TCSSKeyFrameList>
{
public:
    TCSSKeyFrameMap();
    ~TCSSKeyFrameMap();

    // Finds or makes the list of Name and files Rule's steps in it.
    void AddKeyFrames(const QString& Name, const std::shared_ptr<TCSSSection>& Rule);
    // Files another map's list by reference under its name.
    void AddList(const std::shared_ptr<TCSSKeyFrameList>& List);
    TCSSKeyFrameList* Find(const QString& Name) const { return GetObject(Name); }
    // Every list filed, in the order first filed.
    const std::vector<std::shared_ptr<TCSSKeyFrameList>>& Lists() const { return Owned; }
    void Clear();

private:
    std::vector<std::shared_ptr<TCSSKeyFrameList>> Owned;
};
