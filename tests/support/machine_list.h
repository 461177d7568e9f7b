// A runner's list of machine types (scripts/dosbox_machines.txt,
// scripts/dosboxx/machines.txt): one type a line, "#" lines comments, and
// after the type, in DOSBox's list, the exit status VIDPROBE gives there
// on the types the tests run on.
#ifndef VIDPROBE_TESTS_MACHINE_LIST_H
#define VIDPROBE_TESTS_MACHINE_LIST_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ListedMachine {
    std::string type;
    int status = -1; // -1: none given
};

// The list in VIDPROBE_SOURCE_DIR/`file`, in its order.
inline std::vector<ListedMachine> machine_list(const std::string& file)
{
    std::vector<ListedMachine> all;
    std::ifstream list(std::string(VIDPROBE_SOURCE_DIR) + "/" + file);
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        ListedMachine m;
        if (!(words >> m.type) || m.type[0] == '#')
            continue;
        int status = -1;
        if (words >> status)
            m.status = status;
        all.push_back(m);
    }
    return all;
}

// The DOSBox machine types the tests run on, which tests/machines/ keeps.
inline std::vector<std::string> tested_dosbox_types()
{
    std::vector<std::string> types;
    for (const ListedMachine& m : machine_list("scripts/dosbox_machines.txt"))
        if (m.status >= 0)
            types.push_back(m.type);
    return types;
}

} // namespace testing_support

#endif
