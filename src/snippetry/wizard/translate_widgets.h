#pragma once
// Captions of forms and pages through the program's gettext catalogue. Each
// widget keeps its untranslated text, so translating again (after a change
// of language) starts from the original and not from a translation.

class QWidget;

// The window title of Root and the texts of labels, buttons and group
// boxes below it, and their tool tips.
void TranslateWidgets(QWidget* Root);
