/*
 * Hands out one shared font object per text key and keeps the registry of custom faces that those
 * fonts may depend on. A request builds its key, looks it up and creates the font only on a miss.
 * When a face is added under a key or replaced, the fonts of its family leave the cache but wait
 * in Dropped, because callers may still hold pointers to them; they are freed once Release finds
 * no users left. RegisterFace takes the owner from Document, so that field has to be set before
 * the call. Loading into the platform is left to the virtual methods, which do next to nothing
 * here.
 */
#include "pressbench/canvas/font_collection.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/kern_gap_cache.h"
#include "pressbench/dom/ht_fast_string.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QHash>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr int FontCacheSlots = 256;
constexpr int CustomFontSlots = 16;
constexpr int FaceSlots = 64;

QStringView FontKeyOf(const THtFont& Font)
{
    return Font.FontKey();
}

QStringView CustomFontKeyOf(const THtCustomFont& Font)
{
    return Font.FontNameLower;
}

// The view refers to the face's own string, so Key must not change while the face is in the
// dictionary.
QStringView FaceKeyOf(const THtFontFace& Face)
{
    return Face.Key;
}

// Lower-cased name, "|", size with at most two decimals, "|", style
// without underline and strike-out in upper-case hexadecimal.
QString BaseFontKey(const QString& AName, THtFontStyles AStyle, float ASize)
{
    AStyle -= hfsUnderline;
    AStyle -= hfsStrikeOut;
    TFastString Key(64);
    // Every font look-up makes a key: ASCII names lower without the tables.
    if (std::all_of(AName.begin(), AName.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (const QChar c : AName)
            Key.AddChar(c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c);
    } else {
        Key.Add(AName.toLower());
    }
    Key.AddChar(u'|').Add(double(ASize), 2, true).AddChar(u'|');
    const quint16 Bits = FontStyleBits(AStyle);
    // Leading zeros are skipped but the last digit is kept: bits 0x0021 give "21", and no style at
    // all gives "0".
    bool Leading = true;
    for (int Shift = 12; Shift >= 0; Shift -= 4) {
        const int Digit = (Bits >> Shift) & 0xF;
        if (Leading && Digit == 0 && Shift > 0)
            continue;
        Leading = false;
        Key.AddChar(QChar(u"0123456789ABCDEF"[Digit]));
    }
    return Key.AsString();
}

// Without a canvas class the fonts come from the base font class.
THtFontClass FontClassOf(THtCanvasClass CanvasClass)
{
    return CanvasClass ? CanvasClass->FontClass() : THtFont::StaticClass();
}

// The whole content of Stream; a device that can seek is back at 0.
QByteArray ReadWholeStream(QIODevice* Stream)
{
    if (!Stream)
        return {};
    // A seekable device is read from its start wherever it stood; a sequential one yields only
    // what is still unread. A null stream counts as empty data.
    if (!Stream->isSequential())
        Stream->seek(0);
    QByteArray Data = Stream->readAll();
    if (!Stream->isSequential())
        Stream->seek(0);
    return Data;
}

}  // namespace

bool THtFontFace::HasOwner(THtFontDocument Doc) const
{
    return std::find(Owners.begin(), Owners.end(), Doc) != Owners.end();
}

std::uint64_t FaceDataDigest(const QByteArray& Data)
{
    // The fixed seed gives equal bytes equal digests, on which the comparison in RegisterFace
    // rests.
    return std::uint64_t(qHashBits(Data.constData(), std::size_t(Data.size()), 0));
}

quint16 FontStyleBits(THtFontStyles AStyle)
{
    quint16 Bits = 0;
    // The bit number is the enum value, so value 3 sets bit 8. Values must stay below 16 to fit
    // the result, and renumbering the enum changes font and face keys.
    for (int S = hfsBold; S <= hfsBlack; ++S)
        if (AStyle.Contains(THtFontStyle(S)))
            Bits |= quint16(1u << unsigned(S));
    return Bits;
}

THtFontCollection::THtFontCollection(THtCanvasClass ACanvasClass, bool AClearDroppedWhenUnused)
    : THtObjectDictionary<THtFont>(FontCacheSlots, nullptr, &FontKeyOf, true), CanvasClass(ACanvasClass),
      ClearDroppedWhenUnused(AClearDroppedWhenUnused), CustomFonts(CustomFontSlots, nullptr, &CustomFontKeyOf, true)
{}

THtFontCollection::~THtFontCollection() = default;

THtFont* THtFontCollection::CreateCachedFont(const QString& Key, const QString& AName, THtFontStyles AStyle,
                                             float ASize)
{
    std::unique_ptr<THtFont> Font = FontClassOf(CanvasClass)->Create();
    Font->Create(this, AName, ASize, AStyle);
    // The key has to be set before AddObject, since the font is filed under its own FontKey. Until
    // the release below, the unique_ptr frees the font if a step throws.
    Font->SetFontKey(Key);
    THtFont* Result = Font.release();
    AddObject(Result->FontKey(), Result);
    return Result;
}

THtFont* THtFontCollection::GetFont(const QString& AName, THtFontStyles AStyle, const QStringList& AFallbacks,
                                    float ASize)
{
    QString Key = BaseFontKey(AName, AStyle, ASize);
    // Fallbacks enter the key as spelled and in their given order, so the same names in another
    // order or case lead to another font.
    for (const QString& Fallback : AFallbacks)
        Key += u'|' + Fallback;
    if (THtFont* Font = GetObject(Key))
        return Font;
    return CreateCachedFont(Key, AName, AStyle, ASize);
}

THtFont* THtFontCollection::GetCachedFont(const QString& AName, THtFontStyles AStyle, const QString& ALocale,
                                          float ASize)
{
    if (ALocale.isEmpty() || !FontClassOf(CanvasClass)->LocaleSensitive())
        return GetFont(AName, AStyle, {}, ASize);
    // The "|@" part keeps the font for a locale such as "de" apart from the font that GetFont
    // files under the bare key.
    const QString Key = BaseFontKey(AName, AStyle, ASize) + QStringLiteral("|@") + ALocale;
    if (THtFont* Font = GetObject(Key))
        return Font;
    // The scope empties Locale on every way out, also when creation throws, so the next font made
    // does not inherit the language.
    struct TLocaleScope
    {
        QString& Target;
        ~TLocaleScope() { Target.clear(); }
    } Scope{Locale};
    Locale = ALocale;
    return CreateCachedFont(Key, AName, AStyle, ASize);
}

void THtFontCollection::AddFontFile(const QString& Family, const QString& FileName, THtFontStyles Style)
{
    // A missing file is passed over silently, whereas one that exists but cannot be opened throws.
    if (!QFile::exists(FileName))
        return;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    // File is closed when this method returns, so an override of AddFontStream must read what it
    // needs during the call and not keep the device.
    AddFontStream(Family, &File, Style);
}

void THtFontCollection::AddFontStream(const QString&, QIODevice*, THtFontStyles)
{}

void THtFontCollection::AddFontsFrom(THtFontCollection*)
{}

QByteArray THtFontCollection::FontBytes(const QString&)
{
    return {};
}

bool THtFontCollection::FamilyAvailable(const QString&)
{
    return true;
}

bool THtFontCollection::AllowFaceVariants()
{
    return false;
}

void THtFontCollection::UnregisterFace(THtFontFace*)
{}

bool THtFontCollection::FaceUsable(THtFontFace*)
{
    return true;
}

void THtFontCollection::FontsDropped()
{}

void THtFontCollection::ClearCaches()
{
    ClearKernGapCache();
}

void THtFontCollection::Acquire()
{
    Users.fetch_add(1);
}

void THtFontCollection::Release(bool Trim)
{
    int Current = Users.load();
    // A failed exchange reloads Current, and the new value is worked out again from it. Clamping
    // inside the exchange keeps a surplus Release at 0, where a plain decrement would reach -1.
    while (!Users.compare_exchange_weak(Current, std::max(Current - 1, 0))) {
    }
    if (Users.load() > 0)
        return;
    // A TrimLimit of 0 turns trimming off. With a limit of 100, a cache of 100 fonts stays and one
    // of 101 is emptied.
    if (Trim && TrimLimit > 0 && Count() > TrimLimit)
        Clear(FontCacheSlots);
    ClearDropped();
}

// The outcome is a known face that gains an owner, an extra beside the registered face, or a new
// registered face that displaces the old one. Only the last drops the cached fonts of the family.
bool THtFontCollection::RegisterFace(const QString& Family, THtFontStyles Style, THtFontFace*& Face, QIODevice* Stream)
{
    const QString LowerFamily = Family.toLower();
    const QString Key = LowerFamily + u'|' + QString::number(FontStyleBits(Style));
    const QByteArray Data = ReadWholeStream(Stream);
    const auto Size = std::int64_t(Data.size());
    const std::uint64_t Digest = FaceDataDigest(Data);

    THtFontFace* Existing = FindFace(Key);
    if (Existing) {
        // FaceUsable is asked last, only for equal data; a face it rejects counts as different, so
        // the data is registered anew.
        auto Same = [&](THtFontFace* Candidate) {
            return Candidate->Size == Size && Candidate->Digest == Digest && FaceUsable(Candidate);
        };
        THtFontFace* Match = Same(Existing) ? Existing : nullptr;
        for (int I = 0; !Match && I < Existing->Extras.Count(); ++I)
            if (Same(Existing->Extras[I]))
                Match = Existing->Extras[I];
        if (Match) {
            AddFaceOwner(Match);
            Face = Match;
            return false;
        }
    }

    auto NewFace = std::make_unique<THtFontFace>(Key, LowerFamily);
    NewFace->Size = Size;
    NewFace->Digest = Digest;
    AddFaceOwner(NewFace.get());
    Face = NewFace.get();
    // A second face under the same key is kept beside the first only if the back-end allows
    // variants and the current document already owns the first. Otherwise the first is replaced,
    // whoever else owns it.
    if (Existing && AllowFaceVariants() && OwnedByCurrent(Existing)) {
        Existing->Extras.Add(NewFace.release());
        return true;
    }
    if (Existing) {
        // Unregistering comes first because RemoveFace frees the face together with its extras.
        UnregisterFaceWithExtras(Existing);
        RemoveFace(Existing);
    }
    // Cached fonts of the family were made before this face was known; dropping them makes the
    // next look-up create them again.
    DropFamilyFonts(LowerFamily);
    if (!Faces)
        Faces = std::make_unique<THtObjectDictionary<THtFontFace>>(FaceSlots, nullptr, &FaceKeyOf, true);
    Faces->AddNamed(NewFace.release());
    return true;
}

THtFontFace* THtFontCollection::FindFace(const QString& Key) const
{
    return Faces ? Faces->GetObject(Key) : nullptr;
}

void THtFontCollection::AddFaceOwner(THtFontFace* Face)
{
    // Permanent is not undone when documents leave, so ReleaseDocumentFonts keeps such a face even
    // with no owners.
    if (!Document)
        Face->Permanent = true;
    else if (!Face->HasOwner(Document))
        Face->Owners.push_back(Document);
}

bool THtFontCollection::OwnedByCurrent(const THtFontFace* Face) const
{
    return Document ? Face->HasOwner(Document) : Face->Permanent;
}

void THtFontCollection::RemoveFace(THtFontFace*& Face)
{
    // An extra has the same key as its registered face, so the pointers are compared to tell which
    // of the two is meant.
    THtFontFace* Registered = FindFace(Face->Key);
    if (Registered == Face)
        delete Faces->ExtractObject(QStringView(Face->Key));
    else if (Registered)
        Registered->Extras.Remove(Face);
    Face = nullptr;
}

void THtFontCollection::UnregisterFaceWithExtras(THtFontFace* Face)
{
    // This only tells the back-end and frees nothing; the caller has to remove the faces
    // afterwards.
    for (THtFontFace* Extra : Face->Extras)
        UnregisterFace(Extra);
    UnregisterFace(Face);
}

void THtFontCollection::UnregisterAllFaces()
{
    if (!Faces)
        return;
    int Pos = 0;
    while (THtFontFace* Face = Faces->NextObject(Pos))
        UnregisterFaceWithExtras(Face);
    Faces->Clear(FaceSlots);
}

bool THtFontCollection::FontMatchesFamily(const THtFont& Font, const QString& Family) const
{
    const QStringView Key = Font.FontKey();
    // The name is the part of the key before the first "|"; a key without one gives an empty name.
    // Family must already be lower case, as the keys are.
    const QStringView Name = Key.left(std::max<qsizetype>(Key.indexOf(u'|'), 0));
    if (!Name.startsWith(Family))
        return false;
    if (Name.size() == Family.size())
        return true;
    // For "arial", the names "arial narrow" and "arial-bold" match at once, while a name that runs
    // on with a letter matches only if decoding it leaves exactly "arial".
    const QChar After = Name[Family.size()];
    if (After == u' ' || After == u',' || After == u'-')
        return true;
    QString Decoded;
    THtFontStyles Style;
    THtFontStretch Stretch;
    THtFont::DecodeFontName(Name.toString(), Decoded, Style, Stretch);
    return Decoded.toLower() == Family;
}

void THtFontCollection::DropFamilyFonts(const QString& Family)
{
    // This frees what earlier calls dropped, before the loop below adds more; the fonts dropped
    // now stay until a later ClearDropped.
    if (ClearDroppedWhenUnused && Users.load() <= 0)
        ClearDropped();
    const QString LowerFamily = Family.toLower();
    // The keys are collected first, because extracting fonts would change the dictionary while
    // NextObject walks through it.
    QStringList Keys;
    int Pos = 0;
    while (THtFont* Font = NextObject(Pos))
        if (FontMatchesFamily(*Font, LowerFamily))
            Keys.append(Font->FontKey());
    for (const QString& Key : Keys) {
        if (!Dropped)
            Dropped = std::make_unique<THtObjectList<THtFont>>(true);
        // ExtractObject takes the font out without freeing it, and Dropped becomes its owner.
        Dropped->Add(ExtractObject(QStringView(Key)));
    }
    ClearCaches();
}

void THtFontCollection::ClearDropped()
{
    Dropped.reset();
    FontsDropped();
}

void THtFontCollection::ReleaseDocumentFonts(THtFontDocument Doc)
{
    if (!Faces)
        return;
    auto RemoveOwner = [Doc](THtFontFace* Face) { std::erase(Face->Owners, Doc); };
    // Faces to remove are gathered first, so that Faces does not change during the walk.
    std::vector<THtFontFace*> Unused;
    int Pos = 0;
    while (THtFontFace* Face = Faces->NextObject(Pos)) {
        RemoveOwner(Face);
        for (THtFontFace* Extra : Face->Extras)
            RemoveOwner(Extra);
        if (Face->Owners.empty() && !Face->Permanent)
            Unused.push_back(Face);
    }
    for (THtFontFace* Face : Unused) {
        // The name is copied because RemoveFace frees the face that holds it, and DropFamilyFonts
        // needs it afterwards.
        const QString Family = Face->Family;
        UnregisterFaceWithExtras(Face);
        RemoveFace(Face);
        DropFamilyFonts(Family);
    }
}
