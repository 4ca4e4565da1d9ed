/*
 * Tests the registry that picks a syntax highlighter by file extension, and the lexers it creates.
 * Lookups go through the shared HighlighterRegistry(), except where a test needs clashing entries
 * and fills a registry of its own. The last test puts each lexer into a real editor and reads back
 * the style Scintilla gave to the first character.
 */
#include "platform/ui/highlighters.h"
#include "platform/ui/lexers.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexerbatch.h>
#include <Qsci/qsciscintilla.h>

namespace {

TEST(PlatformUi, HighlighterIsChosenByExtensionWithOrWithoutDot)
{
    struct TCase
    {
        QString Ext;
        const char* Language;  // null: no highlighter
        const char* Lexer;
    };
    // The language is the name shown and the lexer is Scintilla's own module, so Cython reports
    // itself but runs on python. A mask such as *.bat is not an extension and finds nothing.
    const std::vector<TCase> Cases = {
        {"bat", "Batch", "batch"},    {".BAT", "Batch", "batch"},    {"cmd", "Batch", "batch"},
        {"py", "Python", "python"},   {".py", "Python", "python"},   {"pyx", "Cython", "python"},
        {".PYX", "Cython", "python"}, {"vbs", "Visual Basic", "vb"}, {".vb", "Visual Basic", "vb"},
        {"txt", nullptr, nullptr},    {"", nullptr, nullptr},        {".", nullptr, nullptr},
        {"*.bat", nullptr, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Ext.toStdString());
        const std::unique_ptr<QsciLexer> Lexer = HighlighterRegistry().CreateForExtension(Case.Ext);
        if (!Case.Language) {
            EXPECT_EQ(Lexer, nullptr);
            // Both lookups must agree: an unknown extension gives neither a lexer nor a class.
            EXPECT_EQ(HighlighterRegistry().FindByExtension(Case.Ext), nullptr);
            continue;
        }
        ASSERT_NE(Lexer, nullptr);
        EXPECT_STREQ(Lexer->language(), Case.Language);
        EXPECT_STREQ(Lexer->lexer(), Case.Lexer);
    }
}

TEST(PlatformUi, HighlightersAreRegisteredInOrderWithTheirFilters)
{
    QStringList Names;
    for (const THighlighterClass& Class : HighlighterRegistry().Classes())
        Names << Class.Name;
    // The order matters, because the first class registered for an extension is the one found.
    EXPECT_EQ(Names, QStringList({"Batch", "Python", "Cython", "Visual Basic"}));
    const THighlighterClass* Batch = HighlighterRegistry().FindByExtension("cmd");
    ASSERT_NE(Batch, nullptr);
    EXPECT_EQ(Batch->DefaultFilter, "Batch files (*.bat;*.cmd)|*.bat;*.cmd");
}

TEST(PlatformUi, EarlierRegistrationWinsASharedExtension)
{
    THighlighterRegistry Registry;
    // A class names no extensions directly; they are read from the masks in its filter.
    Registry.Register({"First", "Scripts|*.bat", [] { return std::make_unique<QsciLexerBatch>(); }});
    Registry.Register({"Second", "More scripts|*.cmd;*.bat", [] { return std::make_unique<TCythonLexer>(); }});
    Registry.Register({"Broken", "no masks", [] { return std::make_unique<TCythonLexer>(); }});
    // Both filters list *.bat, and the earlier one wins. The second class is still found by cmd,
    // which it alone has.
    EXPECT_EQ(Registry.FindByExtension("bat")->Name, "First");
    EXPECT_EQ(Registry.FindByExtension("cmd")->Name, "Second");
    // A filter without a bar has no masks, so its caption must not be taken for an extension.
    EXPECT_EQ(Registry.FindByExtension("no masks"), nullptr);
}

// The lexers reach Scintilla: their keywords get the keyword style.
TEST(PlatformUi, LexersColourTheirKeywords)
{
    struct TCase
    {
        QString Ext;
        QString Text;
        int KeywordStyle;
    };
    // Each text starts with a keyword, so the style at position 0 is enough to check.
    const std::vector<TCase> Cases = {
        {"bat", "echo off\r\n", QsciLexerBatch::Keyword},
        {"py", "import os\n", QsciLexerPython::Keyword},
        {"pyx", "cdef int x\n", QsciLexerPython::Keyword},
        {"vbs", "Dim Shell\r\n", TVisualBasicLexer::Keyword},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Ext.toStdString());
        const std::unique_ptr<QsciLexer> Lexer = HighlighterRegistry().CreateForExtension(Case.Ext);
        ASSERT_NE(Lexer, nullptr);
        QsciScintilla Editor;
        Editor.setLexer(Lexer.get());
        Editor.setText(Case.Text);
        // Scintilla styles text only when it needs to paint it, and this editor is not shown. The
        // call styles everything at once; an end of -1 means the end of the text.
        Editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        EXPECT_EQ(Editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L), Case.KeywordStyle);
        // The editor does not own the lexer, so the two are parted before either is destroyed.
        Editor.setLexer(nullptr);
    }
    // Without Cython's keywords the plain Python lexer leaves "cdef" an identifier.
    QsciLexerPython Python;
    QsciScintilla Editor;
    Editor.setLexer(&Python);
    Editor.setText("cdef int x\n");
    Editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    EXPECT_NE(Editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L), QsciLexerPython::Keyword);
    Editor.setLexer(nullptr);
}

}  // namespace
