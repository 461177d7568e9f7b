// The folder a table case of a DOS program runs in, the same for the host
// build and for DOSBox: text files, read-only files, subfolders, links, and
// a disk with little room; the check that afterwards every one of them is
// as it was made, but the file the program was asked to write; a fresh
// folder for a test's DOS files; and a file's bytes, as every test reads
// them.
#ifndef VIDPROBE_TESTS_CASE_FOLDER_H
#define VIDPROBE_TESTS_CASE_FOLDER_H

#include "screen/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A fresh folder for DOS's files, named for the process and `name`, and
// removed afterwards; with `kept_on_failure`, kept for a look when the test
// has failed.
class DosFolder {
public:
    explicit DosFolder(const std::string& name, bool kept_on_failure = false)
        : path_(std::filesystem::temp_directory_path() / ("vidprobe-" + std::to_string(::getpid()) + "-" + name)),
          kept_on_failure_(kept_on_failure)
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DosFolder()
    {
        if (!(kept_on_failure_ && ::testing::Test::HasFailure()))
            std::filesystem::remove_all(path_);
    }
    DosFolder(const DosFolder&) = delete;
    DosFolder& operator=(const DosFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return std::filesystem::is_empty(path_); }

private:
    std::filesystem::path path_;
    bool kept_on_failure_;
};

struct FolderEntry {
    enum Kind { TEXT, READ_ONLY, SUBFOLDER, LINK, ROOM } kind;
    std::string name;
    std::string text; // TEXT, READ_ONLY: the file's bytes; LINK: the entry it points to
    size_t room = 0;  // ROOM: the bytes a file of the folder may reach
};

inline FolderEntry text_file(std::string name, std::string text) { return {FolderEntry::TEXT, name, text}; }
// Without write permission: the read-only attribute on DOS.
inline FolderEntry read_only_file(std::string name, std::string text) { return {FolderEntry::READ_ONLY, name, text}; }
inline FolderEntry subfolder(std::string name) { return {FolderEntry::SUBFOLDER, name, ""}; }
// A symbolic link to another entry of the folder.
inline FolderEntry link(std::string name, std::string to) { return {FolderEntry::LINK, name, to}; }
// A disk on which no file grows past `bytes`: a write there takes fewer
// bytes than asked, as on a full disk (the host's file size limit, which
// the case's runner sets for the program alone).
inline FolderEntry disk_room(size_t bytes) { return {FolderEntry::ROOM, "", "", bytes}; }

// The folder's entries, made in `folder`.
template <typename Case>
inline void set_up_folder(const Case& c, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    for (const FolderEntry& e : c.entries) {
        fs::path path = folder / e.name;
        if (e.kind == FolderEntry::SUBFOLDER) {
            fs::create_directories(path);
        } else if (e.kind == FolderEntry::LINK) {
            fs::create_symlink(e.text, path);
        } else if (e.kind != FolderEntry::ROOM) {
            std::ofstream(path, std::ios::binary) << e.text;
            if (e.kind == FolderEntry::READ_ONLY)
                fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
        }
    }
}

// The entry of the case of that name, or nullptr.
template <typename Case>
inline const FolderEntry* find_entry(const Case& c, const std::string& name)
{
    for (const FolderEntry& e : c.entries) {
        if (e.kind != FolderEntry::ROOM && e.name == name)
            return &e;
    }
    return nullptr;
}

// The text an entry of the case was made with ("" when none is named so).
template <typename Case>
inline std::string entry_text(const Case& c, const std::string& name)
{
    const FolderEntry* e = find_entry(c, name);
    return e != nullptr ? e->text : "";
}

// The bytes a file of the case's folder may reach; 0: no limit.
template <typename Case>
inline size_t file_room(const Case& c)
{
    for (const FolderEntry& e : c.entries) {
        if (e.kind == FolderEntry::ROOM)
            return e.room;
    }
    return 0;
}

// DOSBox's folder drive shows no attributes (every file is writable there)
// and has no full disk: the cases that need them run on a FAT image in
// DOSBox instead (tests/support/fat_disk.h).
template <typename Case>
inline std::vector<Case> folder_drive_cases(const std::vector<Case>& cases)
{
    std::vector<Case> kept;
    for (const Case& c : cases) {
        bool shown = true;
        for (const FolderEntry& e : c.entries)
            shown = shown && e.kind != FolderEntry::READ_ONLY && e.kind != FolderEntry::ROOM;
        if (shown)
            kept.push_back(c);
    }
    return kept;
}

// A DOS name of the case's folder as the host names it: \ parts folders.
inline std::string with_host_slashes(std::string text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

// Every line a DOS program writes fits the 80-column screen: a line that
// reaches column 80 wraps there, and its CR LF leaves an empty line.
inline void expect_lines_fit_the_screen(const std::string& text)
{
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find("\r\n", start), text.size());
        EXPECT_LT(end - start, size_t(SCREEN_COLS)) << "a line of " << end - start << " columns: " << text.substr(start, end - start);
        start = end + 2;
    }
}

// A file's bytes, or "" when it is missing.
inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every entry of the case but `written` is as it was made, a read-only one
// still read-only and a link still the same link; and no temporary file
// (an extension that begins with $) is left that the case did not make.
template <typename Case>
inline void expect_entries_kept(const Case& c, const std::filesystem::path& folder, const std::string& written)
{
    namespace fs = std::filesystem;
    for (const FolderEntry& e : c.entries) {
        fs::path path = folder / e.name;
        if (e.kind == FolderEntry::ROOM || e.name == written)
            continue;
        fs::file_status status = fs::symlink_status(path);
        if (e.kind == FolderEntry::SUBFOLDER) {
            EXPECT_TRUE(fs::is_directory(status)) << e.name << " is no longer a folder";
        } else if (e.kind == FolderEntry::LINK) {
            EXPECT_TRUE(fs::is_symlink(status) && fs::read_symlink(path) == e.text) << e.name << " is no longer the link";
        } else {
            EXPECT_TRUE(fs::is_regular_file(status)) << e.name << " is gone";
            EXPECT_EQ(read_file(path), e.text) << e.name << " changed";
            bool writable = (status.permissions() & fs::perms::owner_write) != fs::perms::none;
            EXPECT_EQ(writable, e.kind == FolderEntry::TEXT) << e.name << "'s permissions changed";
        }
    }
    for (const fs::directory_entry& f : fs::directory_iterator(folder)) {
        std::string name = f.path().filename().string();
        bool temporary = f.path().extension().string().rfind(".$", 0) == 0;
        EXPECT_FALSE(temporary && name != written && find_entry(c, name) == nullptr) << name << " left behind";
    }
}

// A case's name as its test's.
template <typename Case>
inline std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace testing_support

#endif
