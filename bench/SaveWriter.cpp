// A forced second writer of a saved state: writes "ForcedWriter" = 1, 2, 3... to the store as fast as it can,
// past the folder's lock, until it is killed. tools/save_kill_trial.py --second-writer runs it beside the game to
// show that two writers of one file never damage it (the game itself refuses a second game on its folder).
//
//     leapling_save_writer FILE

#include "engine/save/PreferenceStore.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: leapling_save_writer FILE\n");
        return 2;
    }
    leapling::PreferenceStore store(
        argv[1], [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
        leapling::PreferenceStore::Writers::Shared);
    for (int count = 1;; count = count % 1000000 + 1) store.SetInt("ForcedWriter", count);
}
