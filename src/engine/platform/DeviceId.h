#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace leapling {

// The installation's own identifier: a random UUID made on first use and kept in the data folder, so it is
// stable per installation and says nothing about the machine or its user. With no data folder (headless runs,
// tests) the id lives for the run only.
class DeviceId {
public:
    static constexpr const char* kFileName = "device-id";

    // Reads the kept id, or makes and keeps a new one. A damaged file is set aside under a new name and reported
    // through `log`; an id that cannot be kept is still returned for this run.
    static std::string LoadOrCreate(const std::filesystem::path& dataFolder,
                                    const std::function<void(const std::string&)>& log);
    // A random version-4 UUID from the system's entropy source (never the game's seeded generator).
    static std::string MakeRandom();
    static bool IsValid(const std::string& id);
};

}  // namespace leapling
