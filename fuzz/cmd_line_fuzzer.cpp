// Converter command lines from outside: the parser against a key list like
// the converters', the key table applying the lines to an option object of
// every property kind, the destination macros, and the cursor tokenizer the
// parser is built on.

#include "fuzz_support.h"

#include "snippetry/options/cmd_parser.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_command_keys.h"

#include <QObject>

#include <memory>

// Outside any unnamed namespace: moc cannot name classes inside one.
class TFuzzOptionsSub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Level MEMBER Level)

public:
    int Level = 0;
};

// One property for each kind of value the key table may have to set from text. Most are bound to
// members directly; Sides goes through accessors, and Sub leads to a nested object.
class TFuzzOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(TThree Three MEMBER Three)
    Q_PROPERTY(TSides Sides READ GetSides WRITE SetSides)
    Q_PROPERTY(double Scale MEMBER Scale)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QStringList Names MEMBER Names)
    Q_PROPERTY(QObject* Sub READ GetSub)

public:
    enum TThree
    {
        thOne,
        thTwo,
        thThree
    };
    Q_ENUM(TThree)
    enum TSide
    {
        // Powers of two, so that sides combine in a TSides value: left and top together give 3.
        sdLeft = 1,
        sdTop = 2,
        sdRight = 4
    };
    Q_DECLARE_FLAGS(TSides, TSide)
    Q_FLAG(TSides)

    QObject* GetSub() { return &Sub; }
    TSides GetSides() const { return Sides; }
    void SetSides(TSides Value) { Sides = Value; }

    bool Flag = false;
    // Starts at the one value TFuzzKeys registers no word for, so a change to either registered
    // value shows that a key was applied.
    TThree Three = thTwo;
    TSides Sides;
    double Scale = 0;
    int Count = 0;
    qint64 Big = 0;
    QString Name;
    QStringList Names;
    // Held by value: GetSub hands out a pointer into this object, valid only as long as the
    // options live.
    TFuzzOptionsSub Sub;
};

class TFuzzKeys : public TCommandKeys
{
public:
    // Keys name properties of Owner as text, so renaming a property in TFuzzOptions means renaming
    // it here too.
    explicit TFuzzKeys(QObject* Owner) : TCommandKeys(Owner)
    {
        Add("Flag", "-kfs", "Keep folder structure");
        auto Three = std::make_unique<TPropertyFormat>();
        Three->Add("thOne", "first", "f", "The first value");
        Three->Add("thThree", "third", "t", "The third value");
        // The format is moved into the table, so Three is null afterwards and its values have to
        // be added before this line.
        Add("Three", "mode", "Mode", std::move(Three));
        auto Sides = std::make_unique<TPropertyFormat>();
        Sides->Add("sdLeft", "left", "l", "Left side");
        Sides->Add("sdTop", "top", "t", "Top side");
        Add("Sides", "sides", "Sides", std::move(Sides));
        Add("Scale", "scale", "Scale");
        Add("Count", "c", "Count");
        Add("Big", "big", "A large number");
        Add("Name", "name", "Name");
        Add("Names", "names", "Names");
        // A dotted name: Level is a property of the object that Sub returns, not of the options
        // themselves.
        Add("Sub.Level", "level", "Level");
        // TFuzzOptions has neither a Missing nor an Unknown property, so this key and the next
        // exercise the lookups that find nothing.
        Add("Missing.Level", "gone", "Key of a missing object");
        Add("Unknown", "unknown", "Key of no property");
    }
};

namespace {

// Several keys begin with another key, such as "l", "list" and "log", or "-kfs" and "-kfs:off", so
// the parser has to tell a key from a longer one.
const QStringList ParserKeys = {"c", "d", "key", "-r", "-kfs", "-kfs:off", "-kfs:on", "list", "l", "o", "log"};

}  // namespace

// Each stage has its own try block, so an Exception raised by one does not keep the later ones
// from seeing the same text. Other exception types escape and stop the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Cmd = fuzz::Text(Data, Size);
    try {
        TCmdParser Parser(ParserKeys, Cmd);
        Parser.Execute();
        Parser.UnknowParams();
    } catch (const Exception&) {
    }
    try {
        // Built anew for each input, so no value carries over, and declared before Keys, which
        // works on it.
        TFuzzOptions Options;
        TFuzzKeys Keys(&Options);
        Keys.ProcessCommandLine(Cmd);
        Keys.GetOptions();
    } catch (const Exception&) {
    }
    try {
        TConverterCommandKeys::ProcessDestinationMacro(Cmd);
        TCommandKeys::ExpandValue(Cmd);
    } catch (const Exception&) {
    }
    try {
        TToken Token(Cmd, TSysCharSet{' ', '\t', '"'});
        // The round limit bounds the time spent on long input; the loop otherwise ends when the
        // cursor reaches the end.
        for (int Round = 0; Round < 10000 && !Token.Eof(); ++Round) {
            const int Before = Token.N;
            Token.CopyToken();
            Token.SkipBlanks(u'"');
            Token.SkipDigit();
            Token.SkipWord();
            // None of the steps has to advance on every character. Without this forced step the
            // remaining rounds would repeat at the same place.
            if (Token.N <= Before)
                Token.SkipChar();
        }
        // The calls from here on move backwards, jump and search, starting from wherever the loop
        // left the cursor.
        Token.PriorToken();
        Token.First();
        Token.SkipToTokenInsensitive(QStringLiteral("-key"), true);
        Token.PriorToToken(QStringLiteral("\""), false);
        Token.Last();
        Token.SkipHTMLTags();
        Token.SetSource(Cmd);
        Token.SkipHTMLTags();
        Token.SkipToEOL();
        Token.CopyLast();
    } catch (const Exception&) {
    }
    return 0;
}

#include "cmd_line_fuzzer.moc"
