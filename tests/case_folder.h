// The folder a table case of a DOS program runs in, the same for the host
// build and for DOSBox: text files, subfolders, and files whose writes fail
// as on a full disk.
#ifndef VIDPROBE_TESTS_CASE_FOLDER_H
#define VIDPROBE_TESTS_CASE_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct FolderEntry {
    enum Kind { TEXT, SUBFOLDER, FULL_DISK } kind;
    std::string name;
    std::string text; // TEXT: the file's bytes
};

inline FolderEntry text_file(std::string name, std::string text) { return {FolderEntry::TEXT, name, text}; }

// A file whose writes fail as on a full disk: a link to /dev/full, which
// DOSBox and the simulated DOS both write through.
inline FolderEntry full_disk_file(std::string name) { return {FolderEntry::FULL_DISK, name, ""}; }
inline FolderEntry subfolder(std::string name) { return {FolderEntry::SUBFOLDER, name, ""}; }

// The folder's entries, made in `folder`.
template <typename Case>
inline void set_up_folder(const Case& c, const std::filesystem::path& folder)
{
    for (const FolderEntry& e : c.entries) {
        std::filesystem::path path = folder / e.name;
        if (e.kind == FolderEntry::SUBFOLDER) {
            std::filesystem::create_directories(path);
        } else if (e.kind == FolderEntry::FULL_DISK) {
            std::filesystem::create_symlink("/dev/full", path);
        } else {
            std::ofstream out(path, std::ios::binary);
            out << e.text;
        }
    }
}

// The text an entry of the case was made with ("" when none is named so).
template <typename Case>
inline std::string entry_text(const Case& c, const std::string& name)
{
    for (const FolderEntry& e : c.entries) {
        if (e.name == name)
            return e.text;
    }
    return "";
}

// A case's name as its test's.
template <typename Case>
inline std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace testing_support

#endif
