// Footnotes: the note's text is read into its own destination, written
// after the body; the automatic number marks both the text and the note.

#include "pressbench/textformats/rtf/rtf_processor.h"

#include <utility>

namespace {

QString NoteMarkText(int Number, bool TextOnly)
{
    const QString N = QString::number(Number);
    return TextOnly ? u'[' + N + u']' : N;
}

}  // namespace

void TRTFProcessor::FootnoteMark()
{
    // Outside a note the mark takes the next number; inside one it repeats
    // the number of the note.
    if (Destination != Notes.get()) {
        ++NoteCount;
        NoteMarked = true;
    }
    Destination->AddText(NoteMarkText(NoteCount, TextOnly()));
}

void TRTFProcessor::FootnoteWord()
{
    Tokenizer.Next();
    FlushText();
    // A note without an automatic mark before it still has a number.
    if (!std::exchange(NoteMarked, false))
        ++NoteCount;
    RunNestedGroup(*Notes, true);
}
