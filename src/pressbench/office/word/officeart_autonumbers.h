#pragma once
// Auto-numbered paragraphs of PowerPoint 2000 and later files: a
// paragraph's number scheme is not in its paragraph exception but in a
// "___PPT9" programmable tag beside the text, in the entry that the
// paragraph's first character run names in its style flags.

#include "pressbench/office/base/office_document.h"

#include <QString>

#include <functional>

class QIODevice;

// The entries of a StyleTextProp9Atom's body, from the stream's position
// up to End (the stream is left inside the atom).
TOfficeAutoNumbers ReadStyleTextProp9(QIODevice& Stream, qint64 End);
// Walks the tags of a programmable-tags container from the stream's
// position up to End and calls Each with the stream at the data of each
// "___PPT9" tag and that data's end.
void ForEachPPT9Tag(QIODevice& Stream, qint64 End, const std::function<void(qint64 DataEnd)>& Each);
// The numbering entry of a paragraph whose first character run is Run (nil
// for none); not numbered when Run names no entry of Numbers.
TOfficeAutoNumber AutoNumberOf(const TOfficeTextRun* Run, const TOfficeAutoNumbers& Numbers);

// The numbers of a text's paragraphs, counted as PowerPoint counts them: a
// paragraph continues the count of the paragraphs before it at its level
// with the same scheme and start; a paragraph at a lower level, or an
// unnumbered one at the same level, ends that count; deeper and empty
// paragraphs leave it.
class TOfficeAutoNumberCounter
{
public:
    // The bullet text of the next paragraph at Level numbered by Number
    // (Scheme -1 for an unnumbered one, which answers an empty text); Empty
    // for a paragraph without text, which counts nothing.
    QString Next(int Level, const TOfficeAutoNumber& Number, bool Empty);

private:
    struct TCount
    {
        TOfficeAutoNumber Number;
        int Next = 0;  // 0: no count open
    };
    std::vector<TCount> FLevels;
};
