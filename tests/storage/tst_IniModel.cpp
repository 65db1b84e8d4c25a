// Random runs of operations checked against a plain reference that follows the written rules
// step by step with linear searches; the engine's indexes and line store must give the same results.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <random>

#include "IniDump.h"
#include "StorageTestFiles.h"
#include "uBigIni.h"
#include "uCaseFold.h"

namespace {

using Strings = std::vector<std::string>;

// Reference kept as a list of sections, each a list of key=value lines, searched linearly with
// EqualsIgnoringCase; its Dump is compared with the engine's Dump after every step, and modified
// is what the engine's Modified must report.
class TReferenceIni {
public:
    bool modified = false;

    std::string Dump() const
    {
        std::string dump;
        for (const Section& section : FSections) {
            // Sections are joined by '|' with their lines after them, e.g. [S]|a=1|[T].
            dump += (dump.empty() ? "[" : "|[") + section.name + "]";
            for (const std::string& line : section.lines)
                dump += "|" + line;
        }
        return dump;
    }

    std::string FileText() const
    {
        std::string text;
        for (const Section& section : FSections) {
            // Sections without lines are not written, which is also why Reopen drops them.
            if (section.lines.empty())
                continue;
            text += "[" + section.name + "]\r\n";
            for (const std::string& line : section.lines)
                text += line + "\r\n";
            // Each written section ends with a blank line.
            text += "\r\n";
        }
        return text;
    }

    // Models flushing and reading the file back: sections FileText skipped disappear and nothing
    // is pending.
    void Reopen()
    {
        std::erase_if(FSections, [](const Section& section) { return section.lines.empty(); });
        modified = false;
    }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def)
    {
        Section* s = Find(section);
        const int found = s ? FindKey(*s, key) : -1;
        if (found < 0)
            return def;
        const std::string& line = s->lines[size_t(found)];
        return line.substr(line.find('=') + 1);
    }

    void WriteString(const std::string& section, const std::string& key, const std::string& value)
    {
        // An empty key erases the whole section, except when both section and value are empty:
        // that only resets modified to false.
        if (key.empty()) {
            if (section.empty() && value.empty())
                modified = false;
            else
                EraseSection(section);
            return;
        }
        Section* s = Find(section);
        // Unknown sections are appended at the end, so the write always adds a line and sets
        // modified.
        if (!s)
            s = &FSections.emplace_back(Section{section, {}});
        const std::string line = key + "=" + value;
        const int found = FindKey(*s, key);
        if (found < 0) {
            s->lines.push_back(line);
            modified = true;
        } else if (s->lines[size_t(found)] != line) {
            s->lines[size_t(found)] = line;
            modified = true;
        }
    }

    void DeleteKey(const std::string& section, const std::string& key)
    {
        Section* s = Find(section);
        const int found = s ? FindKey(*s, key) : -1;
        if (found >= 0) {
            s->lines.erase(s->lines.begin() + found);
            modified = true;
        }
    }

    void EraseSection(const std::string& section)
    {
        for (auto s = FSections.begin(); s != FSections.end(); ++s) {
            // Removes the first section matching in any case; no match leaves modified alone.
            if (EqualsIgnoringCase(s->name, section)) {
                FSections.erase(s);
                modified = true;
                return;
            }
        }
    }

    void WriteNumberedList(const std::string& section, const Strings& list)
    {
        const Strings before = Lines(section);
        // A missing or non-numeric Count reads as 0, so no old entries are deleted.
        const int oldCount = Integer(ReadString(section, "Count", ""));
        WriteString(section, "Count", std::to_string(list.size()));
        const bool wasModified = modified;
        for (int k = 1; k <= oldCount; ++k)
            DeleteKey(section, std::to_string(k));
        for (size_t i = 0; i < list.size(); ++i)
            WriteString(section, std::to_string(i + 1), list[i]);
        // When nothing was pending and Count kept its value, modified says only whether the
        // section's lines differ; entries are deleted and appended again, so an identical list
        // still counts as a change if its lines sat before other keys.
        if (!wasModified)
            modified = before != Lines(section);
    }

    Strings ReadNumberedList(const std::string& section)
    {
        // The count is capped by sections plus lines in the model, e.g. Count=1000 with 3 sections
        // and 20 lines reads 23 entries, the missing ones as "?".
        size_t fileLines = FSections.size();
        for (const Section& s : FSections)
            fileLines += s.lines.size();
        // A negative Count reads as an empty list.
        const size_t count = size_t(std::max(Integer(ReadString(section, "Count", "")), 0));
        Strings list;
        for (size_t i = 1; i <= std::min(count, fileLines); ++i)
            list.push_back(ReadString(section, std::to_string(i), "?"));
        return list;
    }

private:
    struct Section {
        std::string name;
        Strings lines;
    };

    // Only plain decimal numbers are generated for Count.
    static int Integer(const std::string& text)
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    }

    Section* Find(const std::string& name)
    {
        for (Section& section : FSections) {
            if (EqualsIgnoringCase(section.name, name))
                return &section;
        }
        return nullptr;
    }

    static int FindKey(const Section& section, const std::string& key)
    {
        for (size_t i = 0; i < section.lines.size(); ++i) {
            // Only the text before the first '=' is the key, so a line written for key x=y never
            // matches that key again and another write appends a new line.
            const size_t equals = section.lines[i].find('=');
            if (equals != std::string::npos && EqualsIgnoringCase(section.lines[i].substr(0, equals), key))
                return int(i);
        }
        return -1;
    }

    Strings Lines(const std::string& section)
    {
        Section* s = Find(section);
        return s ? s->lines : Strings{};
    }

    std::vector<Section> FSections;
};

class TRandomOps {
public:
    // The same seed gives the same run, so a failing seed from the Range below can be replayed
    // alone.
    explicit TRandomOps(unsigned seed) : FRandom(seed)
    {
        // Adds k0 to k29 to the 16 listed keys, 46 in all.
        for (int i = 0; i < 30; ++i)
            FKeys.push_back("k" + std::to_string(i));
    }

    const std::string& Section() { return Pick(FSections); }
    const std::string& Key() { return Pick(FKeys); }
    const std::string& Value() { return Pick(FValues); }
    int Percent() { return Below(100); }

    Strings List()
    {
        // 0 to 45 entries, so new lists both shrink and grow against the Count they replace.
        Strings list(size_t(Below(46)));
        for (std::string& entry : list)
            entry = Value();
        return list;
    }

private:
    // Uniform in 0 to limit-1; limit must be at least 1.
    int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(FRandom); }
    const std::string& Pick(const Strings& from) { return from[size_t(Below(int(from.size())))]; }

    std::mt19937 FRandom;
    // Names that differ only in letter case, plus the empty name.
    Strings FSections{"S", "s", "T", "Content", "\xC3\x84", "\xC3\xA4", ""};
    Strings FKeys{"a", "A", "b", "Count", "count", "1", "2", "3", "10", "01", "x=y", "\xC3\x84", "\xC3\xA4",
                  "\xE2\x84\xAA", "k", "\xFF"};
    Strings FValues{"", "v", "V", "1", "3", "40", "x=y", " sp ", "\xC3\xA4", "\xFF"};
};

constexpr size_t kLargeValue = 1200 * 1024;

class ModelRuns : public StorageTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ModelRuns, EngineMatchesTheReference)
{
    const std::string path = folder.File("model.ini");
    TBigIniFile ini(path);
    TReferenceIni model;
    TRandomOps ops(GetParam());
    for (int step = 0; step < 400; ++step) {
        // The thresholds set the mix: 40% writes, 12% deletes, 2% erases, 12% list writes, 16%
        // reads, 2% large values, 8% list reads, 4% flushes and 4% reopens.
        const int roll = ops.Percent();
        std::string op;
        if (roll < 40) {
            const std::string section = ops.Section(), key = ops.Key(), value = ops.Value();
            op = "WriteString " + section + "/" + key + "=" + value;
            ini.WriteString(section, key, value);
            model.WriteString(section, key, value);
        } else if (roll < 52) {
            const std::string section = ops.Section(), key = ops.Key();
            op = "DeleteKey " + section + "/" + key;
            ini.DeleteKey(section, key);
            model.DeleteKey(section, key);
        } else if (roll < 54) {
            const std::string section = ops.Section();
            op = "EraseSection " + section;
            ini.EraseSection(section);
            model.EraseSection(section);
        } else if (roll < 66) {
            const std::string section = ops.Section();
            const Strings list = ops.List();
            op = "WriteNumberedList " + section + " of " + std::to_string(list.size());
            ini.WriteNumberedList(section, list);
            model.WriteNumberedList(section, list);
        } else if (roll < 82) {
            const std::string section = ops.Section(), key = ops.Key();
            op = "ReadString " + section + "/" + key;
            const std::string expected = model.ReadString(section, key, "?");
            ASSERT_EQ(ini.ReadString(section, key, "?"), expected) << op;
            // ReadValues must agree with the same expectation as ReadString.
            const std::string_view keys[] = {key};
            std::optional<std::string_view> values[1];
            ini.ReadValues(section, keys, values);
            ASSERT_EQ(values[0].value_or("?"), expected) << "ReadValues " << section << "/" << key;
        } else if (roll < 84) {
            // A large value replaced at once leaves garbage enough for the next flush to compact.
            const std::string section = ops.Section(), key = ops.Key(), value = ops.Value();
            op = "WriteString " + section + "/" + key + "=<large>, then =" + value;
            // Both get the large value and then the small one, so garbage builds up in the engine
            // while the model just ends with the small value.
            for (const std::string& text : {std::string(kLargeValue, 'L'), value}) {
                ini.WriteString(section, key, text);
                model.WriteString(section, key, text);
            }
        } else if (roll < 92) {
            const std::string section = ops.Section();
            op = "ReadNumberedList " + section;
            Strings list;
            ini.ReadNumberedList(section, list, "?");
            ASSERT_EQ(list, model.ReadNumberedList(section)) << op;
            std::vector<std::string_view> views;
            // The string_view overload must give the same list as the string one.
            ini.ReadNumberedList(std::string_view(section), views, std::string_view("?"));
            ASSERT_EQ(Strings(views.begin(), views.end()), list) << op << " as views";
        } else if (roll < 96) {
            op = "UpdateFile";
            // The file text is compared only when the engine had pending changes before the flush.
            const bool written = ini.Modified();
            ini.UpdateFile();
            // The model has no file, so a flush only clears modified.
            model.modified = false;
            if (written) {
                ASSERT_EQ(ReadBytes(path), model.FileText()) << op;
            }
            // Garbage kept after a flush stays within a quarter of the live text plus 1 MiB; the live text is
            // the file's text less its layout, plus the names of sections left empty (a few bytes here).
            const size_t file = model.FileText().size();
            // The extra 64 bytes cover the names of empty sections that FileText leaves out; e.g.
            // a 400 KiB file allows 500 KiB plus 1 MiB and 64 bytes.
            ASSERT_LE(ini.HeldTextBytes(), file + file / 4 + 1024 * 1024 + 64) << op;
        } else {
            op = "Reopen";
            ini.UpdateFile();
            // Setting the same file name is expected to read the file again, dropping empty
            // sections as Reopen does in the model.
            ini.SetFileName(path);
            model.Reopen();
        }
        // Content and Modified are compared after every step, so a failure names the first step
        // where engine and model part.
        ASSERT_EQ(Dump(ini), model.Dump()) << "step " << step << ": " << op;
        ASSERT_EQ(ini.Modified(), model.modified) << "step " << step << ": " << op;
    }
}

// Seeds 1 to 40; the end of the Range is exclusive.
INSTANTIATE_TEST_SUITE_P(Seeds, ModelRuns, ::testing::Range(1u, 41u));

} // namespace
