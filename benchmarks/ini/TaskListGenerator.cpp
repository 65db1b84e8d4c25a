/*
 * Builds a task-list file in memory from a seeded Mersenne Twister, so the same task count and
 * seed always give the same bytes. A TTaskTexts object owns the generator and hands out sentences,
 * GUID-shaped names and small random numbers. GenerateTaskList draws every name first, writes the
 * Content index from them, then writes each task's section in that same order. All values come
 * from the one generator in a fixed sequence, so moving any call changes every value drawn after
 * it.
 */
#include "TaskListGenerator.h"

#include <random>
#include <vector>

namespace {

const std::vector<std::string> kWords = {
    "Einkauf",  "M\xC3\xBCller", "caf\xC3\xA9",  "na\xC3\xAFve", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x98\x80",
    "milk;",    "bread,",        "\"quoted\"",   "C:\\Users\\Anna\\Documents\\plan.docx",     "D:\\Work\\a b\\x.txt",
    "call Bob", "review",        "\xC3\x84rger", "release 1.2",                               "fix #42",
};

class TTaskTexts {
public:
    explicit TTaskTexts(unsigned seed) : FRandom(seed) {}

    // Each call draws from the shared FRandom and returns a value from 0 to limit - 1.
    int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(FRandom); }

    // 20 to 80 bytes of words.
    std::string Sentence()
    {
        // Below(61) gives 0 to 60, so the target length is 20 to 80 bytes.
        const size_t length = size_t(20 + Below(61));
        std::string text;
        // Whole words are added until the target is reached, which can overshoot by one word and a
        // space; e.g. a target of 20 with 18 bytes so far and a 34-byte path word gives 53 bytes.
        while (text.size() < length)
            text += (text.empty() ? "" : " ") + kWords[size_t(Below(int(kWords.size())))];
        // Cuts any overshoot back so no sentence exceeds 80 bytes.
        while (text.size() > 80)
            text.pop_back();
        return text;
    }

    std::string Guid()
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string guid = "{";
        // The groups hold 32 hex digits; with four dashes and the braces a name is 38 characters.
        for (const int group : {8, 4, 4, 4, 12}) {
            // Before the first group the string holds only the opening brace, so dashes go in from
            // the second group on.
            if (guid.size() > 1)
                guid += '-';
            for (int i = 0; i < group; ++i)
                guid += kHex[Below(16)];
        }
        return guid + "}";
    }

private:
    std::mt19937 FRandom;
};

} // namespace

std::string GenerateTaskList(int tasks, unsigned seed)
{
    TTaskTexts texts(seed);
    // All names are drawn before any section text, because the index is written ahead of the
    // sections.
    std::vector<std::string> names;
    for (int i = 0; i < tasks; ++i)
        names.push_back(texts.Guid());
    std::string file = "[Content]\r\nCount=" + std::to_string(tasks) + "\r\n";
    for (int i = 0; i < tasks; ++i)
        file += std::to_string(i + 1) + "=" + names[size_t(i)] + "\r\n";
    file += "\r\n";
    for (const std::string& name : names) {
        file += "[" + name + "]\r\n";
        file += "Title=" + texts.Sentence() + "\r\n";
        file += "Complete=" + std::to_string(texts.Below(2)) + "\r\n";
        file += "Notes=" + texts.Sentence() + "\r\n";
        file += "Progress=" + std::to_string(texts.Below(101)) + "\r\n";
        file += "Priority=" + std::to_string(texts.Below(6)) + "\r\n";
        file += "AssociatedURL=http://www.example.com/task/" + std::to_string(texts.Below(100000)) + "\r\n";
        file += "AssociatedFile=C:\\Users\\Anna\\Documents\\file" + std::to_string(texts.Below(1000)) + ".txt\r\n";
        file += "\r\n";
    }
    return file;
}
