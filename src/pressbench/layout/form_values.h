#pragma once
// TFormValuesList: the document's name=value lines of its form fields.
// Reading refreshes the lines from the form inputs; a line set through Put
// is written back into every input of that name, except while the document
// itself is filling the list.

#include <QString>
#include <QStringList>

class THtDocument;

class TFormValuesList : public QStringList
{
public:
    explicit TFormValuesList(THtDocument* ADocument) : FDocument(ADocument) {}
    TFormValuesList(const TFormValuesList&) = delete;
    TFormValuesList& operator=(const TFormValuesList&) = delete;

    // Stores the line at Index (appending when Index is the count; EListError
    // outside 0..count); unless
    // the list is being filled, sets the value on every form input whose
    // "name" equals the line's name without regard to case.
    void Put(int Index, const QString& S);
    // Clears the list and adds name=value for every form input with a
    // name; a repeated name keeps the last value.
    void Refresh();
    bool Updating() const { return FUpdating; }

private:
    THtDocument* FDocument = nullptr;  // not owned
    bool FUpdating = false;
};
