/*
 * Reads XML text into a tree of TxmlNode objects and writes such trees back as indented text.
 * Reading runs in layers: ReadChar feeds words, names, quoted values and comments, NextToken
 * combines them into tokens, and Parse hangs the tokens on a current node that moves down at a
 * start tag and up at an end tag. The layers share one byte of lookahead (FLastChar) and a small
 * push-back (FPrevWord), so each reader must leave both where the next one expects them. Writing
 * walks the tree once with an explicit stack and sends its pieces to a sink, either code page
 * bytes or UTF-16 lines.
 */
#include "snippetry/foundation/xml_file.h"

#include "platform/core/code_page.h"
#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

bool IsNameStop(char C)
{
    // "=" is not in the set, so a tag name runs on over it, while "/" is, so "<br/>" gives the
    // name "br".
    return C == '\0' || C == '\t' || C == '\n' || C == '\r' || C == ' ' || C == '/' || C == '>';
}

// Separators between attribute words are the same bytes that end a name.
bool IsAttrSeparator(char C)
{
    return IsNameStop(C);
}

// Counts the space byte alone as blank: a run holding a tab or line break gives false. An empty
// string gives true.
bool OnlySpaces(const TBufferedString& S)
{
    for (qsizetype i = 0; i < S.Size(); ++i)
        if (S.RawData()[i] != ' ')
            return false;
    return true;
}

// A miss returns End instead of a null pointer, so callers can subtract the result or store it as
// the new read position without a separate check.
const char* FindByte(const char* From, const char* End, char C)
{
    const void* Hit = std::memchr(From, C, static_cast<size_t>(End - From));
    return Hit ? static_cast<const char*>(Hit) : End;
}

// Shared by the byte and the UTF-16 escaping; nullptr means the character is copied as it is.
const char* EntityOf(char C)
{
    switch (C) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

// Copies unescaped stretches in one piece. For "a<b" the loop appends "a" and "&lt;" and moves Run
// behind the "<"; the append after the loop adds the remaining "b".
void AppendEscaped(QByteArray& Out, const char* S, qsizetype Len)
{
    const char* End = S + Len;
    const char* Run = S;
    for (const char* P = S; P < End; ++P) {
        const char* Entity = EntityOf(*P);
        if (!Entity)
            continue;
        Out.append(Run, P - Run);
        Out.append(Entity);
        Run = P + 1;
    }
    Out.append(Run, End - Run);
}

// Reads "&#65;" or "&#x41;" (Digits without "&#" and ";"); -1 for text that
// is not such a number or a number above 127.
int SmallCharReference(const char* Digits, qsizetype Len)
{
    int Base = 10;
    if (Len > 0 && Digits[0] == 'x') {
        Base = 16;
        ++Digits;
        --Len;
    }
    // Catches both "&#;" and "&#x;", the latter because the "x" has already been taken off Len.
    if (Len == 0)
        return -1;
    int Value = 0;
    for (qsizetype i = 0; i < Len; ++i) {
        const char C = Digits[i];
        int Digit;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Base == 16 && C >= 'a' && C <= 'f')
            Digit = C - 'a' + 10;
        else if (Base == 16 && C >= 'A' && C <= 'F')
            Digit = C - 'A' + 10;
        else
            return -1;
        // "x41" gives 4, then 4 * 16 + 1 = 65. Testing the limit after each digit also keeps Value
        // from overflowing on a long digit string, since it is at most 127 before the next step.
        Value = Value * Base + Digit;
        if (Value > 127)
            return -1;
    }
    return Value;
}

// Len counts the "&" and the ";" but not the terminating zero, so it serves both as the compare
// length and as the distance to skip.
struct TNamedEntity
{
    const char* Text;
    qsizetype Len;
    char Char;
};

// Len must match Text exactly when an entry is added. No entry is a prefix of another, so their
// order does not affect the result. "&nbsp;" becomes an ordinary space.
constexpr TNamedEntity NamedEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&nbsp;", 6, ' '},
};

}  // namespace

// ---------------------------------------------------------------- entities

QByteArray DecodeXMLEntities(const QByteArray& S)
{
    if (!S.contains('&'))
        return S;
    QByteArray Result;
    // A replacement is one byte and shorter than its reference, so the result cannot outgrow the
    // source size.
    Result.reserve(S.size());
    const char* P = S.constData();
    const char* End = P + S.size();
    while (P < End) {
        const char* Amp = FindByte(P, End, '&');
        Result.append(P, Amp - P);
        if (Amp == End)
            break;
        P = Amp;
        const qsizetype Rest = End - P;
        bool Decoded = false;
        for (const TNamedEntity& Entity : NamedEntities)
            if (Rest >= Entity.Len && std::memcmp(P, Entity.Text, size_t(Entity.Len)) == 0) {
                Result.append(Entity.Char);
                P += Entity.Len;
                Decoded = true;
                break;
            }
        if (!Decoded && Rest >= 2 && P[1] == '#') {
            // Without a ";" the digits are taken up to the end of the text, so a final "&#65"
            // still gives "A".
            const char* Semi = FindByte(P + 2, End, ';');
            const int Char = SmallCharReference(P + 2, Semi - (P + 2));
            if (Char >= 0) {
                Result.append(char(Char));
                P = Semi == End ? End : Semi + 1;
                Decoded = true;
            }
        }
        if (!Decoded) {
            // An unknown reference keeps its "&" and the scan goes on right behind it. Decoded
            // output is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
            Result.append('&');
            ++P;
        }
    }
    return Result;
}

QString EscapeXMLText(const QString& S)
{
    QString Result;
    Result.reserve(S.size());
    for (QChar C : S) {
        // The range test comes before the cast to char; without it a character such as U+013C
        // would be cut to 0x3C and escaped as "<".
        const char* Entity = C.unicode() < 0x80 ? EntityOf(char(C.unicode())) : nullptr;
        if (Entity)
            Result += QLatin1String(Entity);
        else
            Result += C;
    }
    return Result;
}

// ---------------------------------------------------------------- TBufferedString

void TBufferedString::Grow(qsizetype Needed)
{
    // FString.size() is the room available and FPosition the part in use. The extra FBuffer bytes
    // save a resize for each of the small writes that follow.
    FString.resize(FString.size() + Needed + FBuffer);
}

void TBufferedString::WriteString(const char* S, qsizetype Len)
{
    // S must not point into this buffer, because growing may move the bytes before they are
    // copied. A zero or negative Len writes nothing.
    if (Len <= 0)
        return;
    if (FPosition + Len > FString.size())
        Grow(FPosition + Len - FString.size());
    std::memcpy(FString.data() + FPosition, S, size_t(Len));
    FPosition += Len;
}

bool TBufferedString::IsString(const char* S, qsizetype Len) const
{
    // The length is compared first, so memcmp sees no bytes beyond the used part, and leftovers
    // from earlier content do not count.
    return FPosition == Len && std::memcmp(FString.constData(), S, size_t(Len)) == 0;
}

// ---------------------------------------------------------------- writer

namespace {

// Output of the file writer: the lines as bytes in the ANSI code page, each
// ended by CR LF, collected for one write.
class TByteLines
{
public:
    void Begin(int Indent)
    {
        // One shared block of spaces serves every line; an indent beyond 1024 would be cut to
        // that.
        static const QByteArray Spaces(1024, ' ');
        FOut.append(Spaces.constData(), std::min<qsizetype>(Indent, Spaces.size()));
    }
    void Raw(const char* S) { FOut.append(S); }
    void Bytes(const QByteArray& S) { FOut.append(S); }  // names, comment text
    void Text(const QByteArray& S) { AppendEscaped(FOut, S.constData(), S.size()); }
    void AttrValue(const QString& S)
    {
        // Plain ASCII values skip the conversion to the code page.
        const char16_t* Chars = reinterpret_cast<const char16_t*>(S.utf16());
        FScratch.resize(S.size());
        for (qsizetype i = 0; i < S.size(); ++i) {
            // The first non-ASCII character discards what was copied so far and converts the whole
            // value. Escaping follows in both cases, on the finished bytes.
            if (Chars[i] >= 0x80) {
                FScratch = UnicodeToAnsi(S);
                break;
            }
            FScratch[i] = char(Chars[i]);
        }
        AppendEscaped(FOut, FScratch.constData(), FScratch.size());
    }
    void EndLine()
    {
        FOut.append("\r\n", 2);
        ++FLines;
    }
    int Lines() const { return FLines; }
    const QByteArray& Data() const { return FOut; }

private:
    QByteArray FOut;
    QByteArray FScratch;  // one attribute value in the code page
    int FLines = 0;
};

// Output of SaveToStrings: UTF-16 lines appended to a list.
class TStringLines
{
public:
    explicit TStringLines(QStringList& List) : FList(List) {}
    // Starts a fresh line. EndLine leaves FLine filled, so a line begun without this call would
    // repeat the previous one.
    void Begin(int Indent) { FLine = QString(Indent, QLatin1Char(' ')); }
    void Raw(const char* S) { FLine += QLatin1String(S); }
    void Bytes(const QByteArray& S) { FLine += AnsiToUnicode(S); }
    void Text(const QByteArray& S) { FLine += EscapeXMLText(AnsiToUnicode(S)); }
    void AttrValue(const QString& S) { FLine += EscapeXMLText(S); }
    void EndLine()
    {
        FList << FLine;
        // Counts the lines added through this object; entries the list held before are not
        // included.
        ++FLines;
    }
    int Lines() const { return FLines; }

private:
    QStringList& FList;
    QString FLine;
    int FLines = 0;
};

}  // namespace

// Writes elements one a line; a friend of TxmlNode for the line numbers.
class TxmlWriter
{
    // Indentation stops growing at this level: a hostile tree of 100 000
    // levels would otherwise take gigabytes of spaces.
    static constexpr int MaxIndentLevel = 100;

public:
    TxmlWriter(int AIndentStep, bool AWriteEmpty, bool ACloseInvalid, bool ASetLineNumbers)
        : FIndentStep(AIndentStep), FWriteEmpty(AWriteEmpty), FCloseInvalid(ACloseInvalid),
          FSetLineNumbers(ASetLineNumbers)
    {}

    // Top and its subtree, Top at Level. Iterative: depth costs no stack.
    template <class Sink>
    void Write(Sink& Out, TxmlNode* Top, int Level)
    {
        // An element whose children are being written. Next is the index of the child to visit
        // when the frame is on top again.
        struct TFrame
        {
            TxmlNode* Node;
            int Next;
            int Level;
        };
        std::vector<TFrame> Open;
        // StartNode returns false for a node that is skipped or fits on one line; such a node gets
        // no frame and thus no separate end line.
        if (StartNode(Out, Top, Level))
            Open.push_back({Top, 0, Level});
        while (!Open.empty()) {
            // The reference is valid only until the next push_back, which may move the frames. The
            // child and its level are therefore copied out first, and the loop starts over after
            // the push.
            TFrame& Frame = Open.back();
            if (Frame.Next < Frame.Node->Count()) {
                TxmlNode* Child = Frame.Node->GetNodes(Frame.Next++);
                const int ChildLevel = Frame.Level + 1;
                if (StartNode(Out, Child, ChildLevel))
                    Open.push_back({Child, 0, ChildLevel});
                continue;
            }
            // An element with children that is not marked valid gets no end line unless invalid
            // tags are to be closed.
            if (Closes(Frame.Node)) {
                Out.Begin(Indent(Frame.Level));
                Out.Raw("</");
                Out.Bytes(Frame.Node->FName);
                Out.Raw(">");
                Out.EndLine();
            }
            Open.pop_back();
        }
    }

private:
    int Indent(int Level) const { return std::min(Level, MaxIndentLevel) * FIndentStep; }
    bool Closes(const TxmlNode* Node) const { return Node->FValid || FCloseInvalid; }

    template <class Sink>
    void WriteAttributes(Sink& Out, const TxmlNode* Node) const
    {
        if (!Node->FAttr)
            return;
        for (int i = 0; i < Node->FAttr->Count(); ++i) {
            const TAttrRec* Rec = Node->FAttr->GetItem(i);
            if (Rec->Value.isEmpty() && !FWriteEmpty)
                continue;
            Out.Raw(" ");
            Out.Bytes(Rec->Name);
            Out.Raw("=\"");
            Out.AttrValue(Rec->Value);
            Out.Raw("\"");
        }
    }

    static bool HasWrittenAttributes(const TxmlNode* Node, bool WriteEmpty)
    {
        if (!Node->FAttr)
            return false;
        for (int i = 0; i < Node->FAttr->Count(); ++i)
            if (WriteEmpty || !Node->FAttr->GetItem(i)->Value.isEmpty())
                return true;
        return false;
    }

    // Writes the node's start line (or its only line); true when its
    // children and end line are still to come.
    template <class Sink>
    bool StartNode(Sink& Out, TxmlNode* Node, int Level)
    {
        // Text must be in its decoded form before it is escaped below; a stored "&amp;" would
        // otherwise be written as "&amp;amp;".
        Node->Prepare();
        const QByteArray& Text = Node->FValue;
        // The test precedes the node type, so an element with this text is left out too, together
        // with its children.
        if (Text == XMLDefaultComment)
            return false;
        const bool HasChildren = Node->Count() > 0;
        if (Node->FNodeType == xnComment) {
            if (Text.isEmpty())
                return false;
            BeginLine(Out, Node, Level);
            Out.Raw("<!--");
            Out.Bytes(Text);
            Out.Raw("-->");
            Out.EndLine();
            return false;
        }
        // Drops a node that would come out as bare brackets: no name, text, children or attribute
        // to write. A named node is kept even when it is otherwise empty.
        if (!HasChildren && Text.isEmpty() && Node->FName.isEmpty() && !HasWrittenAttributes(Node, FWriteEmpty))
            return false;
        BeginLine(Out, Node, Level);
        Out.Raw("<");
        Out.Bytes(Node->FName);
        WriteAttributes(Out, Node);
        if (HasChildren) {
            // The space depends on the attribute table being present, not on an attribute having
            // been written.
            Out.Raw(Node->FAttr ? " >" : ">");
            Out.Text(Text);
            Out.EndLine();
            return true;
        }
        if (!Text.isEmpty()) {
            // A childless element with text is finished on one line, as in "<b>x</b>", with its
            // end tag whatever Closes says.
            Out.Raw(">");
            Out.Text(Text);
            Out.Raw("</");
            Out.Bytes(Node->FName);
            Out.Raw(">");
        } else {
            Out.Raw(Closes(Node) ? " />" : " >");
        }
        Out.EndLine();
        return false;
    }

    template <class Sink>
    void BeginLine(Sink& Out, TxmlNode* Node, int Level)
    {
        // Taken before the line is ended, so the number is 0-based and includes header lines:
        // after an XML header alone, the first node gets 1. Skipped nodes keep their old number.
        if (FSetLineNumbers)
            Node->FLineNumber = Out.Lines();
        Out.Begin(Indent(Level));
    }

    int FIndentStep;
    bool FWriteEmpty;
    bool FCloseInvalid;
    bool FSetLineNumbers;
};

// Encoding is just the name put into the header; the bytes are in the ANSI code page whatever it
// says. Without wxoWriteSelf the children are written at level 1 and this node's own tag is left
// out.
void TxmlNode::SaveToStream(QIODevice* Stream, const QByteArray& Encoding, TWriteXMLOptions Options)
{
    FLineNumber = 0;
    TByteLines Out;
    if (Options.testFlag(wxoWriteXMLHeader)) {
        Out.Raw("<?xml version=\"1.0\"");
        if (!Encoding.isEmpty()) {
            Out.Raw(" encoding=\"");
            Out.Bytes(Encoding);
            Out.Raw("\"");
        }
        Out.Raw("?>");
        Out.EndLine();
    }
    if (Options.testFlag(wxoUseDefComment)) {
        Out.Raw("<!-- ");
        Out.Raw(XMLDefaultComment);
        Out.Raw(" -->");
        Out.EndLine();
    }
    TxmlWriter Writer(2, Options.testFlag(wxoWriteEmptyAttributes), Options.testFlag(wxoCloseInvalidTags), true);
    if (Options.testFlag(wxoWriteSelf))
        Writer.Write(Out, this, 1);
    else
        for (TxmlNode* Child : *this)
            Writer.Write(Out, Child, 1);
    // The text is complete in memory before the stream is touched; a short count is treated as a
    // failure like an error result.
    if (Stream->write(Out.Data()) != Out.Data().size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TxmlNode::SaveToFile(const QString& FileName, const QByteArray& Encoding)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    SaveToStream(&File, Encoding, StdXMLFileOptions);
    // QFile buffers writes, so a full disk may show up only here; leaving it to the closing in the
    // destructor would lose the error.
    if (!File.flush())
        throw EWriteError(QStringLiteral("Stream write error"));
}

// Writes this node itself at Level, indented by 4 and with empty attributes included. Of Options
// it uses only wxoCloseInvalidTags, and the nodes' line numbers stay as they are.
void TxmlNode::SaveToStrings(QStringList& List, int Level, TWriteXMLOptions Options)
{
    TStringLines Out(List);
    TxmlWriter(4, true, Options.testFlag(wxoCloseInvalidTags), false).Write(Out, this, Level);
}

void TxmlNode::LoadFromFile(const QString& FileName, const QByteArray&)
{
    // The parser builds directly into this node and replaces its content; when the file does not
    // exist the node stays unchanged.
    TxmlParser(this).LoadFromFile(FileName);
}

void TxmlNode::AddFile(const QString& FileName, const QByteArray& AttrName)
{
    // The loaded tree belongs to this method and is destroyed on return, after Merge has used it.
    const std::unique_ptr<TxmlNode> Tree = LoadXmlFile(FileName);
    Merge(Tree.get(), AttrName);
}

// ---------------------------------------------------------------- reader

namespace {

// The whole file in one allocation when its size is known.
QByteArray ReadWhole(QFile& File)
{
    const qint64 Size = File.size();
    // Some sources, such as pipes, report no size, so they are read until their end.
    if (Size <= 0)
        return File.readAll();
    QByteArray Data(Size, Qt::Uninitialized);
    const qint64 Got = File.read(Data.data(), Size);
    Data.truncate(Got < 0 ? 0 : Got);
    // Picks up bytes added after the size was taken. A failed read leaves Data empty here; the
    // caller finds it through the file's error state.
    return File.atEnd() ? Data : Data + File.readAll();
}

std::unique_ptr<TxmlNode> NewRoot()
{
    auto Root = std::make_unique<TxmlNode>();
    Root->SetName("Root");
    return Root;
}

}  // namespace

// A given root is borrowed and stays the caller's. Without one the parser creates and owns a root,
// which ReleaseRoot can hand over.
TxmlParser::TxmlParser(TxmlNode* ARoot) : FRoot(ARoot)
{
    if (!FRoot) {
        FOwnRoot = NewRoot();
        FRoot = FOwnRoot.get();
    }
}

TxmlParser::~TxmlParser() = default;

std::unique_ptr<TxmlNode> TxmlParser::ReleaseRoot()
{
    std::unique_ptr<TxmlNode> Result = std::move(FOwnRoot);
    if (Result) {
        // A new root takes the place of the released one, so FRoot stays valid and the parser can
        // load again. With a borrowed root the result is null.
        FOwnRoot = NewRoot();
        FRoot = FOwnRoot.get();
    }
    return Result;
}

void TxmlParser::LoadFromFile(const QString& FileName)
{
    // A missing file is not an error: the root keeps its content. A file that exists but cannot be
    // opened or read raises an exception, also before the tree is changed.
    if (!QFileInfo::exists(FileName))
        return;
    QFile File(FileName);
    QByteArray Data;
    if (File.open(QIODevice::ReadOnly))
        Data = ReadWhole(File);
    if (!File.isOpen() || File.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    LoadFromBytes(Data);
}

void TxmlParser::LoadFromStream(QIODevice* Stream)
{
    LoadFromBytes(Stream->readAll());
}

// FPos and FEnd point into Data, so they are good only during this call and are cleared at its
// end. State left from an earlier load is reset first.
void TxmlParser::LoadFromBytes(const QByteArray& Data)
{
    FEncoding.clear();
    FPos = Data.constData();
    FEnd = FPos + Data.size();
    FEOF = false;
    FPrevWord.clear();
    // Loads the first byte into FLastChar, which the word reader examines before it reads further.
    // Empty data sets FEOF here.
    ReadChar();
    Parse();
    FPos = FEnd = nullptr;
    FEOF = true;
    FCurAttrHash.reset();
}

void TxmlParser::SaveToFile(const QString& FileName)
{
    FRoot->SaveToFile(FileName);
}

inline bool TxmlParser::ReadChar()
{
    if (FEOF)
        return false;
    // FEOF is set by the attempt to read past the last byte, not by reading it, so the last byte
    // is still processed. FPos stands one behind FLastChar.
    if (FPos == FEnd) {
        FEOF = true;
        return false;
    }
    FLastChar = *FPos++;
    return true;
}

// A document repeats a few names many times: nodes share one copy of each.
// The cache is a small table indexed by a hash of the name.
QByteArray TxmlParser::InternName(const TBufferedString& Name)
{
    uint32_t Hash = 2166136261u;
    for (qsizetype i = 0; i < Name.Size(); ++i)
        Hash = (Hash ^ static_cast<unsigned char>(Name.RawData()[i])) * 16777619u;
    // Two names that fall on one slot replace each other. That costs sharing, not correctness:
    // nodes holding the old name keep their own reference to it.
    QByteArray& Slot = FNames[Hash % FNames.size()];
    if (!Name.IsString(Slot))
        Slot = Name.Data();
    return Slot;
}

void TxmlParser::TakePrevWord(TBufferedString& Buffer)
{
    Buffer.WriteString(FPrevWord);
    FPrevWord.clear();
}

// Returns "<", "</", "/>", a single ">" or a run of text. Markup after text is left unread: "x/>"
// gives "x" first, and the pushed-back "/" joins the waiting ">" to form "/>" on the next call.
TBufferedString& TxmlParser::ReadWord()
{
    TBufferedString& Word = FStrings[sbWord].Clear();
    TakePrevWord(Word);
    while (!FEOF) {
        const char C = FLastChar;
        if (C == '<') {
            if (Word.IsEmpty()) {
                Word.WriteChar('<');
                if (ReadChar()) {
                    if (FLastChar == '/')
                        Word.WriteChar('/');
                    else
                        FPrevWord = QByteArray(1, FLastChar);
                }
            }
            return Word;
        }
        if (C == '/') {
            if (!ReadChar()) {
                Word.WriteChar('/');
                return Word;
            }
            if (FLastChar == '>') {
                FPrevWord = QByteArray("/");
                return Word;
            }
            Word.WriteChar('/');
            Word.WriteChar(FLastChar);
            ReadChar();
            continue;
        }
        if (C == '>') {
            if (Word.IsChar('/')) {
                Word.WriteChar('>');
                ReadChar();
            } else if (Word.IsEmpty()) {
                // This ">" is not consumed; NextToken steps over it after delivering it as text.
                Word.WriteChar('>');
            }
            return Word;
        }
        // A run of plain text up to the next markup byte, taken at once.
        Word.WriteChar(C);
        const char* Run = FPos;
        while (Run < FEnd && *Run != '<' && *Run != '/' && *Run != '>')
            ++Run;
        Word.WriteString(FPos, Run - FPos);
        FPos = Run;
        ReadChar();
    }
    return Word;
}

TBufferedString& TxmlParser::ReadName()
{
    TBufferedString& Name = FStrings[sbTagName].Clear();
    // Takes the first name byte that ReadWord pushed back; the loop then continues with the byte
    // after it.
    TakePrevWord(Name);
    while (ReadChar()) {
        const char C = FLastChar;
        // "?" and "!" end the name at once, so "<?xml" yields "?" and leaves "xml" for
        // ReadAttributes. "!" followed by "-" goes on, as it may become "!--".
        if (Name.IsChar('?') || (Name.IsChar('!') && C != '-') || IsNameStop(C))
            break;
        if (C == '?') {
            Name.Clear().WriteChar('?');
            break;
        }
        Name.WriteChar(C);
        if (Name.IsString("!--", 3))
            break;
    }
    return Name;
}

// Starts with FLastChar on the opening quote and FPos behind it. Each CR or LF becomes a space, so
// a CR LF pair gives two. Without a closing quote the value takes the rest of the document.
void TxmlParser::ReadQuoted(TBufferedString& Value)
{
    Value.Clear();
    const char* Quote = FindByte(FPos, FEnd, '"');
    for (const char* P = FPos; P < Quote; ++P)
        Value.WriteChar(*P == '\r' || *P == '\n' ? ' ' : *P);
    FPos = Quote;
    if (FPos < FEnd) {
        ++FPos;  // the closing quote
        ReadChar();
    } else {
        FEOF = true;
    }
}

// For `a="1" b=2>` the "=" moves the word "a" to Name, ReadQuoted supplies "1", and the unquoted
// "2" is stored when the ">" ends it. Returns behind the ">", or with "/" pushed back for "/>".
void TxmlParser::ReadAttributes(TStrAttrHash* Hash)
{
    TBufferedString& Word = FStrings[sbAttrWord].Clear();
    TBufferedString& Name = FStrings[sbAttrName].Clear();
    TBufferedString& Quoted = FStrings[sbQuoted];
    auto Store = [&](const TBufferedString& Value) {
        // fromRawData wraps the buffer without copying, so the bytes must stay unchanged until the
        // conversion returns.
        if (Hash)
            Hash->Add(InternName(Name), AnsiToUnicode(QByteArray::fromRawData(Value.RawData(), Value.Size())));
    };
    bool AfterSeparator = false;
    bool ExpectValue = false;
    while (!FEOF) {
        const char C = FLastChar;
        if (C == '"' && ExpectValue) {
            ReadQuoted(Quoted);
            Store(Quoted);
            Word.Clear();
            AfterSeparator = ExpectValue = false;
            continue;
        }
        if (IsAttrSeparator(C)) {
            const bool PrevSeparator = AfterSeparator;
            AfterSeparator = true;
            // Separators directly after "=" do not end the value, so "a= 1" stores "1". For "a=>"
            // no value has begun, and nothing is stored.
            if (ExpectValue && !PrevSeparator) {
                Store(Word);
                Word.Clear();
                ExpectValue = false;
            }
            if (C == '>') {
                ReadChar();
                return;
            }
            if (C == '/') {
                if (!ReadChar())
                    return;
                if (FLastChar == '>') {
                    FPrevWord = QByteArray("/");
                    return;
                }
                // A slash not followed by ">" begins a word with the byte after it: "href=/a>"
                // stores "/a".
                Word.Clear();
                Word.WriteChar('/');
                Word.WriteChar(FLastChar);
                AfterSeparator = false;
            }
            ReadChar();
            continue;
        }
        // Applies to the first "=" alone; while a value is expected, another one is part of it, so
        // "q=a=b" stores "a=b".
        if (C == '=' && !ExpectValue) {
            Name.Clear().CopyBuf(Word);
            Word.Clear();
            ExpectValue = true;
            AfterSeparator = true;
            ReadChar();
            continue;
        }
        // The old word is dropped when the next one starts, not at the separator, so in "a =1" the
        // name is still there when "=" arrives.
        if (AfterSeparator) {
            Word.Clear();
            AfterSeparator = false;
        }
        Word.WriteChar(C);
        ReadChar();
    }
}

TBufferedString& TxmlParser::ReadComment()
{
    // Ends at "-->". A "-" and the two bytes after it are taken together, so
    // "--->" does not close; a third byte "-" is looked at again, so
    // "a-b-->" does.
    TBufferedString& Text = FStrings[sbWord].Clear();
    // FLastChar is still the last "-" of "<!--"; this step moves to the first byte of the text.
    bool Have = ReadChar();
    while (Have) {
        if (FLastChar != '-') {
            Text.WriteChar(FLastChar);
            const char* Dash = FindByte(FPos, FEnd, '-');
            Text.WriteString(FPos, Dash - FPos);
            FPos = Dash;
            Have = ReadChar();
            continue;
        }
        if (!ReadChar()) {
            Text.WriteChar('-');
            break;
        }
        const char First = FLastChar;
        if (!ReadChar()) {
            Text.WriteChar('-');
            Text.WriteChar(First);
            break;
        }
        const char Second = FLastChar;
        if (First == '-' && Second == '>') {
            ReadChar();
            break;
        }
        Text.WriteChar('-');
        Text.WriteChar(First);
        // A second byte "-" stays in FLastChar unread, and the loop takes it as the possible start
        // of "-->".
        if (Second != '-') {
            Text.WriteChar(Second);
            Have = ReadChar();
        }
    }
    return Text;
}

void TxmlParser::SkipEndTag()
{
    // ReadName may have stopped on the ">" itself; searching from FPos would then run on to the
    // next tag's ">".
    if (FEOF || FLastChar == '>') {
        ReadChar();
        return;
    }
    FPos = FindByte(FPos, FEnd, '>');
    if (FPos == FEnd) {
        FEOF = true;
        return;
    }
    ++FPos;
    ReadChar();
}

void TxmlParser::NextToken(TxmlToken& Token)
{
    Token.Attr.reset();
    Token.Value.clear();
    for (;;) {
        if (FEOF && FPrevWord.isEmpty()) {
            Token.TokenType = xtNone;
            return;
        }
        TBufferedString& Word = ReadWord();
        if (Word.IsChar('<')) {
            TBufferedString& Name = ReadName();
            if (Name.IsChar('?') || Name.IsChar('!')) {
                TStrAttrHash Declaration;
                ReadAttributes(&Declaration);
                // Declarations produce no token. Their encoding is noted in FEncoding and does not
                // influence how this parser converts values.
                if (const TAttrRec* Encoding = Declaration.GetAttr("encoding"))
                    FEncoding = UnicodeToAnsi(Encoding->Value);
                continue;
            }
            if (Name.IsString("!--", 3)) {
                Token.TokenType = xtComment;
                // ReadComment uses the same buffer as ReadWord, so Word no longer holds "<" from
                // here on.
                Token.Value = ReadComment().Data();
                return;
            }
            Token.TokenType = xtTag;
            Token.Value = InternName(Name);
            // A table that stayed empty is reused for the next tag. One with entries moves to the
            // token, and a new one is then created for the following tag.
            if (FCurAttrHash)
                FCurAttrHash->Clear();
            else
                FCurAttrHash = std::make_unique<TStrAttrHash>();
            ReadAttributes(FCurAttrHash.get());
            if (FCurAttrHash->Count() > 0)
                Token.Attr = std::move(FCurAttrHash);
            return;
        }
        if (Word.IsString("/>", 2)) {
            Token.TokenType = xtEndTag;
            Token.Value = QByteArray("/>");
            return;
        }
        if (Word.IsString("</", 2)) {
            Token.TokenType = xtEndTag;
            Token.Value = ReadName().Data();
            SkipEndTag();
            return;
        }
        if (Word.IsEmpty() || OnlySpaces(Word))
            continue;
        const bool StrayGreater = Word.IsChar('>');
        Token.TokenType = xtText;
        Token.Value = Word.Data();
        // ReadWord left the ">" in FLastChar; without this step the same token would come back
        // forever.
        if (StrayGreater)
            ReadChar();
        return;
    }
}

void TxmlParser::Parse()
{
    TxmlNode* Top = FRoot;
    Top->Clear();
    TxmlNode* Current = Top;
    // Climbing stops at the top node: a tree read into a node inside a
    // larger tree never touches the nodes above it.
    auto ParentOf = [Top](TxmlNode* Node) { return Node == Top || !Node->FParent ? Top : Node->FParent; };
    TxmlToken Token;
    for (;;) {
        NextToken(Token);
        switch (Token.TokenType) {
        case xtNone: return;
        case xtTag: {
            TxmlNode* Node = Current->Add(Token.Value);
            if (Token.Attr)
                Node->FAttr = std::move(Token.Attr);
            // Later text, comments and tags go into this node until an end tag moves Current up
            // again.
            Current = Node;
            break;
        }
        case xtEndTag:
            if (Token.Value == "/>") {
                Current->FValid = true;
                Current = ParentOf(Current);
            } else {
                // Looks upward for the element the tag closes. For "<a><b></a>" the search goes
                // from b to a, marks a valid and continues in a's parent; b stays a child of a and
                // is not marked valid.
                TxmlNode* Open = Current;
                while (Open != Top && !Open->IsName(Token.Value))
                    Open = Open->FParent;
                // The loop also stops at the top node without comparing its name, so the name is
                // tested again. If nothing matches, reading continues at the top.
                if (Open->IsName(Token.Value)) {
                    Open->FValid = true;
                    Current = ParentOf(Open);
                } else {
                    Current = Top;
                }
            }
            break;
        case xtComment: {
            // Current is not changed, because a comment has no end tag that would lead back up.
            TxmlNode* Comment = Current->Add();
            Comment->FNodeType = xnComment;
            Comment->FValue = Token.Value;
            break;
        }
        case xtText:
            // A node already decoded (a caller's top node) takes the text
            // decoded at once.
            Current->FValue = Current->FPrepared ? TxmlNode::PreparedText(Token.Value) : Token.Value;
            break;
        }
        if (Token.Value.isEmpty())
            return;
    }
}

// The result is not null even when the file does not exist; it is then an empty node named "Root".
std::unique_ptr<TxmlNode> LoadXmlFile(const QString& FileName)
{
    TxmlParser Parser;
    Parser.LoadFromFile(FileName);
    return Parser.ReleaseRoot();
}

std::unique_ptr<TxmlNode> LoadXmlStream(QIODevice* Stream)
{
    TxmlParser Parser;
    Parser.LoadFromStream(Stream);
    return Parser.ReleaseRoot();
}
