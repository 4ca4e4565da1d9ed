// The document's form values list.

#include "pressbench/layout/form_values.h"

#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_walk.h"

#include "platform/core/errors.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

template <class TVisit>
void ForEachFormInput(THtDocument* Doc, TVisit&& Visit)
{
    if (!Doc)
        return;
    WalkElements(Doc, false, [&](TElement* E) {
        if (auto* Input = dynamic_cast<TBaseInputElement*>(E))
            Visit(*Input);
        return true;
    });
}

}  // namespace

void TFormValuesList::Put(int Index, const QString& S)
{
    if (Index < 0 || Index > size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    if (Index == size())
        append(S);
    else
        (*this)[Index] = S;
    // Refresh holds FUpdating while it reads the inputs; without this return a line stored in that
    // time would be written back into the inputs being read.
    if (FUpdating)
        return;
    // The split is at the first "=", so "a=b=c" sets the inputs named "a" to "b=c". A line without
    // "=" is all name and empties its inputs.
    const qsizetype Eq = S.indexOf(u'=');
    const QString Name = Eq < 0 ? S : S.left(Eq);
    const QString Value = Eq < 0 ? QString() : S.mid(Eq + 1);
    ForEachFormInput(FDocument, [&](TBaseInputElement& Input) {
        if (Input.GetAttribute(u"name").compare(Name, Qt::CaseInsensitive) == 0)
            Input.SetValue(Value);
    });
}

void TFormValuesList::Refresh()
{
    FUpdating = true;
    // The guard drops the flag even when reading an input throws; otherwise Put would stop writing
    // back for good.
    const auto Reset = qScopeGuard([this] { FUpdating = false; });
    clear();
    ForEachFormInput(FDocument, [&](TBaseInputElement& Input) {
        const QString Name = Input.GetAttribute(u"name");
        if (Name.isEmpty())
            return;
        const QString Prefix = Name + u'=';
        const QString Line = Prefix + Input.GetValue();
        // The prefix includes the "=", so "ab=1" is not taken for "a". Unlike in Put, case counts
        // here: "A" and "a" get separate lines.
        const auto Found = std::find_if(begin(), end(), [&](const QString& L) { return L.startsWith(Prefix); });
        if (Found != end())
            *Found = Line;
        else
            append(Line);
    });
}
