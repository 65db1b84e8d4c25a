#include "uSectionList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>

namespace {

constexpr size_t kArenaBlockSize = 64 * 1024;
// Sections up to this many lines are searched directly; larger ones get a key index.
constexpr size_t kKeyIndexThreshold = 16;
// Deleted lines are squeezed out once there are this many and they outnumber the live ones.
constexpr uint32_t kSqueezeThreshold = 32;
// Text no line views is let grow to a quarter of the live text, plus this much so that small files
// are never copied for it. Between compactions the held text then stays within 1.25 times the live
// text (plus the allowance), a compaction's own peak (old storage and the new buffer) within 2.25 times,
// and since every flush writes all the live text anyway, copying it once per quarter file of garbage is cheap.
constexpr size_t kGarbageAllowance = 1024 * 1024;
constexpr std::string_view kLineBreak = "\r\n";

} // namespace

char* TTextArena::Allocate(size_t size)
{
    if (size > FLeft) {
        if (size > kArenaBlockSize / 4) {
            FBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            FHeld += size;
            return FBlocks.back().get();
        }
        FBlocks.push_back(std::make_unique_for_overwrite<char[]>(kArenaBlockSize));
        FHeld += kArenaBlockSize;
        FNext = FBlocks.back().get();
        FLeft = kArenaBlockSize;
    }
    char* result = FNext;
    FNext += size;
    FLeft -= size;
    return result;
}

std::string_view TTextArena::Copy(std::string_view text)
{
    if (text.empty())
        return {};
    char* copy = Allocate(text.size());
    std::memcpy(copy, text.data(), text.size());
    return {copy, text.size()};
}

void TTextArena::Clear()
{
    FBlocks.clear();
    FNext = nullptr;
    FLeft = 0;
    FHeld = 0;
}

struct TSectionList::TKeyIndex {
    TFoldedIndex index;   // first live line of every key
    bool duplicates = false; // some key has more than one line
};

// Kept small: a large file has one per task. Few sections ever get lines of their own or a key index.
struct TSectionList::TSection {
    std::string_view name;
    uint32_t nameHash = 0; // the name index looks at these bits only
    uint32_t first = 0;    // start of the range in FLines while not detached
    uint32_t count = 0;    // lines, deleted ones included
    uint32_t deleted = 0;
    std::unique_ptr<std::vector<TIniLine>> own; // the lines, once detached from FLines
    std::unique_ptr<TKeyIndex> keys;
};

TSectionList::TSectionList() = default;
TSectionList::~TSectionList() = default;

void TSectionList::Clear()
{
    FSections.clear();
    FLines.clear();
    FNames.Clear();
    FBuffers.clear();
    FArena.Clear();
    FLastFound = npos;
    FLiveLines = 0;
}

uint32_t TSectionList::Count() const
{
    return uint32_t(FSections.size());
}

std::string_view TSectionList::Name(uint32_t section) const
{
    return FSections[section].name;
}

uint32_t TSectionList::IndexOf(std::string_view name) const
{
    // Callers mostly stay on one section or go on to the next one in file order; both are checked
    // before the hash index, whose slots are scattered over memory. Their stored hashes turn most
    // misses away without reading the names.
    const uint64_t hash = HashIgnoringCase(name);
    for (const uint32_t candidate : {FLastFound, FLastFound + 1}) {
        if (candidate < FSections.size() && FSections[candidate].nameHash == uint32_t(hash)
            && EqualsIgnoringCase(FSections[candidate].name, name)) {
            FLastFound = candidate;
            return candidate;
        }
    }
    const uint32_t found = FindName(name, hash);
    if (found != npos)
        FLastFound = found;
    return found;
}

// Names in file order, as a list saved by this program has them, are each compared with the section
// after the one found before: no hashing, and memory is read front to back. A name out of that order
// is looked up by hash. Once many are, the rest go through the pipelined lookup.
void TSectionList::IndexOfEach(std::span<const std::string_view> names,
                               const std::function<void(size_t, uint32_t)>& visit) const
{
    constexpr size_t kMissesAllowed = 64;
    size_t misses = 0;
    uint32_t next = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (next < FSections.size() && EqualsIgnoringCase(FSections[next].name, names[i])) {
            visit(i, next++);
            continue;
        }
        if (++misses > kMissesAllowed && misses * 4 > i) {
            IndexOfEachHashed(names.subspan(i), i, visit);
            return;
        }
        const uint32_t found = FindName(names[i], HashIgnoringCase(names[i]));
        visit(i, found);
        if (found != npos)
            next = found + 1;
    }
}

// Four stages a few names apart: hash the name and fetch its index slot; fetch the section the slot
// points at; fetch the section's name and lines; find it for real. By the time a name reaches a
// stage, the memory the previous stage asked for has mostly arrived. `names[j]` is visited as `first + j`.
void TSectionList::IndexOfEachHashed(std::span<const std::string_view> names, size_t first,
                                     const std::function<void(size_t, uint32_t)>& visit) const
{
    constexpr size_t kStage = 4;
    constexpr size_t kRing = 4 * kStage;  // hashes and guesses of the names in flight
    uint64_t hashes[kRing];
    uint32_t guesses[kRing];
    const size_t count = names.size();
    for (size_t step = 0; step < count + 3 * kStage; ++step) {
        if (step < count) {
            hashes[step % kRing] = HashIgnoringCase(names[step]);
            FNames.Prefetch(hashes[step % kRing]);
        }
        if (step >= kStage && step - kStage < count) {
            const size_t i = step - kStage;
            guesses[i % kRing] = FNames.Candidate(hashes[i % kRing]);
            if (guesses[i % kRing] != npos)
                __builtin_prefetch(&FSections[guesses[i % kRing]]);
        }
        if (step >= 2 * kStage && step - 2 * kStage < count) {
            const uint32_t guess = guesses[(step - 2 * kStage) % kRing];
            if (guess != npos)
                PrefetchSection(guess);
        }
        if (step >= 3 * kStage) {
            const size_t i = step - 3 * kStage;
            visit(first + i, FindName(names[i], hashes[i % kRing]));
        }
    }
}

uint32_t TSectionList::FindName(std::string_view name, uint64_t hash) const
{
    return FNames.Find(name, hash, [this](uint32_t s) { return FSections[s].name; });
}

uint32_t TSectionList::Add(std::string_view name)
{
    const std::string_view copy = FArena.Copy(name);
    const uint64_t hash = HashIgnoringCase(copy);
    const uint32_t index = NewSection(copy, hash);
    FNames.Insert(hash, index);
    return index;
}

uint32_t TSectionList::NewSection(std::string_view name, uint64_t hash)
{
    if (FSections.size() >= npos - 1)
        throw std::length_error("Too many sections");
    TSection& section = FSections.emplace_back();
    section.name = name;
    section.nameHash = uint32_t(hash);
    section.first = uint32_t(FLines.size());
    return uint32_t(FSections.size() - 1);
}

TSectionList::TParseMark TSectionList::StartParse(std::unique_ptr<char[]> buffer, size_t bufferBytes)
{
    FBuffers.push_back({std::move(buffer), bufferBytes});
    // Guesses from task lists (about 35 bytes a line, 350 a section); unused capacity stays untouched.
    FLines.reserve(FLines.size() + bufferBytes / 32 + 16);
    FSections.reserve(FSections.size() + bufferBytes / 320 + 4);
    return {Count(), FLines.size()};
}

uint32_t TSectionList::BeginParsed(std::string_view name)
{
    return NewSection(name, HashIgnoringCase(name));
}

void TSectionList::EndParsed(uint32_t section)
{
    TSection& s = FSections[section];
    if (FLines.size() - s.first >= npos - 1)
        throw std::length_error("Too many lines in one section");
    s.count = uint32_t(FLines.size() - s.first);
}

bool TSectionList::FinishParse(const TParseMark& mark)
{
    // Index slots are fetched a few sections ahead, which hides most of the cache misses on large files.
    constexpr uint32_t kAhead = 8;
    FNames.Reserve(FSections.size());
    uint32_t kept = mark.sections;
    for (uint32_t s = mark.sections; s < FSections.size(); ++s) {
        if (s + kAhead < FSections.size())
            FNames.Prefetch(FSections[s + kAhead].nameHash);
        if (FindName(FSections[s].name, FSections[s].nameHash) != npos)
            continue;
        if (kept != s)
            FSections[kept] = std::move(FSections[s]);
        FNames.Insert(FSections[kept].nameHash, kept);
        FLiveLines += FSections[kept].count;
        ++kept;
    }
    const bool dropped = kept != FSections.size();
    FSections.erase(FSections.begin() + kept, FSections.end());
    return dropped;
}

void TSectionList::AbandonParse(const TParseMark& mark)
{
    FSections.erase(FSections.begin() + mark.sections, FSections.end());
    FLines.resize(mark.lines);
}

void TSectionList::Erase(uint32_t section)
{
    FLiveLines -= LiveLineCount(section);
    FSections.erase(FSections.begin() + section);
    RebuildNameIndex();
}

bool TSectionList::Arrange(std::span<const uint32_t> sections)
{
    if (std::is_sorted(sections.begin(), sections.end()))
        return false;
    std::vector<uint32_t> places(sections.begin(), sections.end());
    std::sort(places.begin(), places.end());
    std::vector<uint32_t> sourceOf(FSections.size());
    std::iota(sourceOf.begin(), sourceOf.end(), 0);
    for (size_t k = 0; k < places.size(); ++k)
        sourceOf[places[k]] = sections[k];
    std::vector<TSection> arranged;
    arranged.reserve(FSections.size());
    for (const uint32_t source : sourceOf)
        arranged.push_back(std::move(FSections[source]));
    FSections = std::move(arranged);
    RelayLines();
    RebuildNameIndex();
    return true;
}

// Lays the attached line ranges out again in section order, which appending and compaction rely on.
void TSectionList::RelayLines()
{
    std::vector<TIniLine> lines;
    lines.reserve(FLines.size());
    for (TSection& section : FSections) {
        if (section.own)
            continue;
        const auto range = FLines.begin() + section.first;
        section.first = uint32_t(lines.size());
        lines.insert(lines.end(), range, range + section.count);
    }
    FLines = std::move(lines);
}

void TSectionList::RebuildNameIndex()
{
    FLastFound = npos;
    FNames.Clear();
    FNames.Reserve(FSections.size());
    for (uint32_t s = 0; s < FSections.size(); ++s)
        FNames.Insert(FSections[s].nameHash, s);
}

std::span<const TIniLine> TSectionList::Lines(uint32_t section) const
{
    const TSection& s = FSections[section];
    if (s.own)
        return *s.own;
    return {FLines.data() + s.first, s.count};
}

std::span<TIniLine> TSectionList::MutableLines(TSection& section)
{
    if (section.own)
        return *section.own;
    return {FLines.data() + section.first, section.count};
}

size_t TSectionList::LiveLineCount(uint32_t section) const
{
    return FSections[section].count - FSections[section].deleted;
}

// Fetches what reading a few keys of the section touches first: its line views and the start of
// its text, which follows the name in a file just read.
void TSectionList::PrefetchSection(uint32_t section) const
{
    __builtin_prefetch(Lines(section).data());
    __builtin_prefetch(FSections[section].name.data());
}

uint32_t TSectionList::FindKey(uint32_t section, std::string_view key)
{
    TSection& s = FSections[section];
    const std::span<const TIniLine> lines = Lines(section);
    const bool large = s.count - s.deleted > kKeyIndexThreshold;
    // Small sections are searched directly. So are the top lines of a large one that has no index
    // yet: a key found there (a list's Count) never needs one.
    const size_t searched = !large ? lines.size() : s.keys ? 0 : std::min<size_t>(lines.size(), kKeyIndexThreshold);
    for (uint32_t p = 0; p < searched; ++p) {
        if (lines[p].KeyIs(key))
            return p;
    }
    if (!large)
        return npos;
    if (!s.keys)
        BuildKeyIndex(s);
    return s.keys->index.Find(key, HashIgnoringCase(key), [&lines](uint32_t p) { return lines[p].Key(); });
}

void TSectionList::FindKeys(uint32_t section, std::span<const std::string_view> keys, std::span<uint32_t> positions)
{
    std::fill(positions.begin(), positions.end(), npos);
    const TSection& s = FSections[section];
    if (s.count - s.deleted > kKeyIndexThreshold) {
        for (size_t k = 0; k < keys.size(); ++k)
            positions[k] = FindKey(section, keys[k]);
        return;
    }
    const std::span<const TIniLine> lines = Lines(section);
    size_t missing = keys.size();
    for (uint32_t p = 0; p < lines.size() && missing > 0; ++p) {
        for (size_t k = 0; k < keys.size(); ++k) {
            if (positions[k] == npos && lines[p].KeyIs(keys[k])) {
                positions[k] = p;
                --missing;
            }
        }
    }
}

const TIniLine* TSectionList::FindLine(std::string_view section, std::string_view key)
{
    const uint32_t s = IndexOf(section);
    if (s == npos)
        return nullptr;
    const uint32_t p = FindKey(s, key);
    return p == npos ? nullptr : &Lines(s)[p];
}

void TSectionList::BuildKeyIndex(TSection& section)
{
    auto keys = std::make_unique<TKeyIndex>();
    const std::span<const TIniLine> lines = MutableLines(section);
    keys->index.Reserve(section.count);
    const auto keyAt = [&lines](uint32_t p) { return lines[p].Key(); };
    for (uint32_t p = 0; p < lines.size(); ++p) {
        const TIniLine& line = lines[p];
        if (line.Deleted() || !line.HasKey())
            continue;
        const uint64_t hash = HashIgnoringCase(line.Key());
        if (keys->index.Find(line.Key(), hash, keyAt) == npos)
            keys->index.Insert(hash, p);
        else
            keys->duplicates = true;
    }
    section.keys = std::move(keys);
}

TIniLine TSectionList::MakeLine(std::string_view key, std::string_view value)
{
    const size_t size = key.size() + 1 + value.size();
    if (size > TIniLine::kMaxSize)
        throw std::length_error("A line of more than 4 GiB cannot be stored");
    char* text = FArena.Allocate(size);
    std::memcpy(text, key.data(), key.size());
    text[key.size()] = '=';
    std::memcpy(text + key.size() + 1, value.data(), value.size());
    // A key that itself holds '=' ends there, as it will when the file is read again.
    const auto equals = static_cast<const char*>(std::memchr(text, '=', size));
    return {text, uint32_t(size), uint32_t(equals - text)};
}

TSectionList::TSection& TSectionList::Detach(TSection& section)
{
    if (!section.own) {
        const std::span<const TIniLine> lines = MutableLines(section);
        section.own = std::make_unique<std::vector<TIniLine>>(lines.begin(), lines.end());
    }
    return section;
}

void TSectionList::AppendLine(uint32_t section, const TIniLine& line)
{
    TSection& s = FSections[section];
    if (s.count >= npos - 1)
        throw std::length_error("Too many lines in one section");
    if (s.keys && line.HasKey()) {
        const uint64_t hash = HashIgnoringCase(line.Key());
        const std::span<const TIniLine> lines = Lines(section);
        if (s.keys->index.Find(line.Key(), hash, [&lines](uint32_t p) { return lines[p].Key(); }) == npos)
            s.keys->index.Insert(hash, s.count);
        else
            s.keys->duplicates = true;
    }
    // A section whose range ends the shared store grows in place; any other one moves out.
    if (!s.own && s.first + s.count == FLines.size())
        FLines.push_back(line);
    else
        Detach(s).own->push_back(line);
    ++s.count;
    ++FLiveLines;
}

void TSectionList::ReplaceLine(uint32_t section, uint32_t position, const TIniLine& line)
{
    MutableLines(FSections[section])[position] = line;
}

void TSectionList::DeleteLine(uint32_t section, uint32_t position)
{
    TSection& s = FSections[section];
    TIniLine& line = MutableLines(s)[position];
    if (s.keys && line.HasKey()) {
        // With duplicates the key's next line would have to be searched for; rebuild later instead.
        if (s.keys->duplicates)
            s.keys.reset();
        else
            s.keys->index.Erase(HashIgnoringCase(line.Key()), position);
    }
    line = TIniLine{};
    ++s.deleted;
    --FLiveLines;
    if (s.deleted >= kSqueezeThreshold && s.deleted * 2 > s.count)
        SqueezeDeleted(s);
}

void TSectionList::SqueezeDeleted(TSection& section)
{
    Detach(section);
    std::erase_if(*section.own, [](const TIniLine& line) { return line.Deleted(); });
    section.count = uint32_t(section.own->size());
    section.deleted = 0;
    section.keys.reset();
}

void TSectionList::ReplaceLines(uint32_t section, std::vector<TIniLine> lines)
{
    TSection& s = FSections[section];
    FLiveLines -= s.count - s.deleted;
    s.own = std::make_unique<std::vector<TIniLine>>(std::move(lines));
    s.count = uint32_t(s.own->size());
    s.deleted = 0;
    s.keys.reset();
    FLiveLines += s.count;
}

void TSectionList::Serialize(TCommitSink& sink) const
{
    for (uint32_t s = 0; s < Count(); ++s) {
        if (LiveLineCount(s) == 0)
            continue;
        sink.Write("[");
        sink.Write(FSections[s].name);
        sink.Write("]");
        sink.Write(kLineBreak);
        for (const TIniLine& line : Lines(s)) {
            if (line.Deleted())
                continue;
            sink.Write(line.Text());
            sink.Write(kLineBreak);
        }
        sink.Write(kLineBreak);
    }
}

size_t TSectionList::HeldTextBytes() const
{
    size_t held = FArena.HeldBytes();
    for (const TTextBuffer& buffer : FBuffers)
        held += buffer.size;
    return held;
}

size_t TSectionList::LiveTextBytes() const
{
    size_t live = 0;
    for (uint32_t s = 0; s < Count(); ++s) {
        live += FSections[s].name.size();
        for (const TIniLine& line : Lines(s))
            live += line.size;
    }
    return live;
}

void TSectionList::CompactIfWasteful()
{
    const size_t held = HeldTextBytes();
    if (held <= kGarbageAllowance)
        return;
    const size_t live = LiveTextBytes();
    if (held > live + live / 4 + kGarbageAllowance)
        Compact();
}

void TSectionList::Compact()
{
    const size_t size = LiveTextBytes();
    std::vector<TTextBuffer> storage;
    try {
        storage.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    } catch (const std::bad_alloc&) {
        return; // only an economy: without the memory for it everything stays as it is
    }
    char* out = storage.front().data.get();
    const auto moveText = [&out](std::string_view old) {
        if (old.empty())
            return std::string_view();
        std::memcpy(out, old.data(), old.size());
        out += old.size();
        return std::string_view(out - old.size(), old.size());
    };
    // Attached ranges move down in FLines, never past a range not yet moved: they lie in section order.
    uint32_t nextFirst = 0;
    for (TSection& section : FSections) {
        section.name = moveText(section.name);
        const std::span<TIniLine> lines = MutableLines(section);
        TIniLine* const target = section.own ? section.own->data() : FLines.data() + nextFirst;
        uint32_t kept = 0;
        for (const TIniLine& line : lines) {
            if (line.Deleted())
                continue;
            TIniLine moved = line;
            moved.data = moveText(line.Text()).data();
            target[kept++] = moved;
        }
        // Line positions only move when deleted lines are squeezed out.
        if (section.deleted != 0)
            section.keys.reset();
        if (section.own) {
            section.own->resize(kept);
        } else {
            section.first = nextFirst;
            nextFirst += kept;
        }
        section.count = kept;
        section.deleted = 0;
    }
    FLines.resize(nextFirst);
    FBuffers = std::move(storage);
    FArena.Clear();
}
