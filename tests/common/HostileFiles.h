// Hostile variants of a valid file, for the import tests: cut short, huge, a million lines,
// wrong or missing byte-order marks, binary junk, NULs, line ends of another system, and files
// that are no regular file at all. Each variant is named, so a failing case says which.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/Text.h"
#include "settings/TestFiles.h"

namespace vexmo::test {

// A file to hand an import: its bytes, or a path that is not a regular file.
struct HostileFile {
    std::string name;
    std::string bytes;
    enum class Kind { Bytes, Directory, Fifo, Missing } kind = Kind::Bytes;
};

// The text of a file the program wrote (mark FF FE, UTF-16LE), as UTF-8.
inline std::string TextOfMarkedFile(const std::string& bytes) {
    Text text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                             (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return toUtf8(text);
}

// UTF-16LE of a text given as UTF-16 code units (so that lone surrogates and NULs can be made).
inline std::string MarkedUnits(const Text& units) {
    std::string out = "\xFF\xFE";
    for (char16_t unit : units) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

// The text with the first line whose key (after its tabs) starts with `key` replaced by `line`
// (tabs kept); the text unchanged when there is none.
inline std::string ReplaceLine(const std::string& text, const std::string& key,
                               const std::string& line) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const size_t keyAt = text.find_first_not_of('\t', at);
        if (keyAt < end && text.compare(keyAt, key.size(), key) == 0) {
            return text.substr(0, keyAt) + line + text.substr(end);
        }
        at = end + 1;
    }
    return text;
}

// Junk from a fixed random start, the same on every run.
inline std::string Junk(size_t size, uint32_t start) {
    std::mt19937 random(start);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xFF);
    return out;
}

// The variants every file kind shares, made from a valid file's text (UTF-8, line feeds).
inline std::vector<HostileFile> CommonHostileFiles(const std::string& text) {
    using Kind = HostileFile::Kind;
    const std::string good = markedUtf16(text);
    std::string bigEndian = "\xFE\xFF";
    for (size_t i = 2; i + 1 < good.size(); i += 2) {
        bigEndian.push_back(good[i + 1]);
        bigEndian.push_back(good[i]);
    }
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // A million short lines (8 MB): after the content, and in place of it.
    std::string millionLines;
    millionLines.reserve(1000000 * 4);
    for (int i = 0; i < 1000000; ++i)
        millionLines += "x=1\n";
    // Past the 16 MB limit of any file the program reads.
    std::string huge = good;
    huge += utf16le(std::string(9 * 1024 * 1024, 'A'));

    return {
        {"empty file", ""},
        {"only the mark", "\xFF\xFE"},
        {"half of the mark", "\xFF"},
        {"cut inside a code unit", good.substr(0, good.size() / 2 + 1)},
        {"cut inside a line", good.substr(0, good.size() / 2 - (good.size() / 2) % 2)},
        {"last line feed missing", good.substr(0, good.size() - 2)},
        {"huge", huge},
        {"a million lines instead", markedUtf16(millionLines)},
        {"no byte-order mark", good.substr(2)},
        {"UTF-8 without a mark", text},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
        {"big-endian", bigEndian},
        {"carriage returns", markedUtf16(crlf)},
        {"binary junk", Junk(64 * 1024, 1)},
        {"junk after the mark", "\xFF\xFE" + Junk(64 * 1024, 2)},
        {"only NULs", std::string(4096, '\0')},
        {"a line over the line limit",
         good.substr(0, good.size() - 2) + utf16le(std::string(70 * 1024, 'B')) + utf16le("\n")},
        {"a directory", "", Kind::Directory},
        {"a FIFO", "", Kind::Fifo},
        {"missing", "", Kind::Missing},
    };
}

// Puts the variant at path (a fresh path per case).
inline void MakeHostileFile(const HostileFile& file, const std::string& path) {
    switch (file.kind) {
        case HostileFile::Kind::Bytes:
            writeBytes(path, file.bytes);
            break;
        case HostileFile::Kind::Directory:
            std::filesystem::create_directories(path);
            break;
        case HostileFile::Kind::Fifo:
            ::mkfifo(path.c_str(), 0600);
            break;
        case HostileFile::Kind::Missing:
            break;
    }
}

}  // namespace vexmo::test
